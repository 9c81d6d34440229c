#include "shell/task_pool.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>

namespace stepwright::shell {
namespace {

using namespace std::chrono_literals;

// Two signing requests in flight must not wait for each other.
TEST(TaskPool, RunsTasksOffTheCallerAndSideBySide) {
  TaskPool pool(2);
  std::latch both_running(2);
  std::promise<std::thread::id> first, second;
  for (auto* done : {&first, &second}) {
    pool.post([&both_running, done] {
      both_running.arrive_and_wait();
      done->set_value(std::this_thread::get_id());
    });
  }
  auto a = first.get_future();
  auto b = second.get_future();
  ASSERT_EQ(a.wait_for(10s), std::future_status::ready);
  ASSERT_EQ(b.wait_for(10s), std::future_status::ready);
  EXPECT_NE(a.get(), std::this_thread::get_id());
}

TEST(TaskPool, LetsARunningTaskFinishWhenDestroyed) {
  std::atomic<bool> finished = false;
  std::promise<void> started;
  {
    TaskPool pool(1);
    pool.post([&] {
      started.set_value();
      std::this_thread::sleep_for(50ms);
      finished = true;
    });
    started.get_future().wait();
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace stepwright::shell
