#include "shell/task_pool.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>

namespace stepwright::shell {
namespace {

using namespace std::chrono_literals;

// Two signing requests in flight must not wait for each other.
TEST(TaskPool, RunsTasksOffTheCallerAndSideBySide) {
  TaskPool pool(2);
  std::latch both_running(2);
  std::promise<std::thread::id> first, second;
  for (auto* done : {&first, &second}) {
    pool.post([&both_running, done](std::stop_token) {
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
    pool.post([&](std::stop_token) {
      started.set_value();
      std::this_thread::sleep_for(50ms);
      finished = true;
    });
    started.get_future().wait();
  }
  EXPECT_TRUE(finished);
}

// Closing the window must not wait on a request that may never answer: a task
// waiting on its token is released as soon as the pool goes.
TEST(TaskPool, AsksRunningTasksToStopWhenDestroyed) {
  std::promise<void> started;
  std::atomic<bool> saw_stop = false;
  {
    TaskPool pool(2);
    pool.post([&](std::stop_token stop) {
      started.set_value();
      std::mutex mutex;
      std::condition_variable_any woken;
      std::unique_lock lock(mutex);
      // Without a stop request this gives up after half a minute, and fails.
      woken.wait_for(lock, stop, 30s, [] { return false; });
      saw_stop = stop.stop_requested();
    });
    started.get_future().wait();
  }
  EXPECT_TRUE(saw_stop);
}

}  // namespace
}  // namespace stepwright::shell
