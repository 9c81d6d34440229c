#include "shell/task_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

// These tests wait with mutexes, condition variables, futures and polling only:
// std::latch and stop callbacks rest on std::atomic::wait, which loses wake-ups
// in the Windows build's libstdc++ and would hang the tests themselves there.
namespace stepwright::shell {
namespace {

using namespace std::chrono_literals;

// Two signing requests in flight must not wait for each other.
TEST(TaskPool, RunsTasksOffTheCallerAndSideBySide) {
  TaskPool pool(2);
  std::mutex mutex;
  std::condition_variable arrived;
  int running = 0;
  std::promise<std::thread::id> first, second;
  for (auto* done : {&first, &second}) {
    pool.post([&, done](std::stop_token) {
      std::unique_lock lock(mutex);
      ++running;
      arrived.notify_all();
      // Each finishes only once the other has started too.
      if (arrived.wait_for(lock, 10s, [&] { return running == 2; }))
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
// watching its token is released as soon as the pool goes.
TEST(TaskPool, AsksRunningTasksToStopWhenDestroyed) {
  std::promise<void> started;
  std::atomic<bool> saw_stop = false;
  {
    TaskPool pool(2);
    pool.post([&](std::stop_token stop) {
      started.set_value();
      // Without a stop request this gives up after half a minute, and fails.
      const auto give_up = std::chrono::steady_clock::now() + 30s;
      while (!stop.stop_requested() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(5ms);
      saw_stop = stop.stop_requested();
    });
    started.get_future().wait();
  }
  EXPECT_TRUE(saw_stop);
}

// Opening and closing windows in a row: every close returns, whether its
// threads are idle, busy or just starting. A lost wake-up hangs this loop.
TEST(TaskPool, EveryCloseReturns) {
  std::atomic<int> ran = 0;
  for (int round = 0; round < 200; ++round) {
    TaskPool pool(2);
    if (round % 2) pool.post([&](std::stop_token) { ++ran; });
  }
  EXPECT_LE(ran, 100);
}

// A start that runs out of threads fails instead of hanging: a thread that did
// start waits for work, and its join as the pool unwinds would wait forever.
TEST(TaskPool, AThreadThatCannotStartFailsTheStart) {
  auto outcome = std::make_shared<std::promise<std::string>>();
  auto answer = outcome->get_future();
  // On a thread of its own, so that a hang fails this test instead of holding the run.
  std::thread([outcome] {
    int started = 0;
    try {
      TaskPool pool(3, [&started](std::function<void(std::stop_token)> work) {
        if (started++ == 1) {
          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return TaskPool::start_thread(std::move(work));
      });
      outcome->set_value("started");
    } catch (const TaskPool::StartFailure& failure) {
      outcome->set_value(failure.what());
    }
  }).detach();
  ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(answer.get(),
            "failed to start a background thread: " +
                std::make_error_code(std::errc::resource_unavailable_try_again).message());
}

}  // namespace
}  // namespace stepwright::shell
