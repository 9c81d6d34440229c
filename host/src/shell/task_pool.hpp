// A small pool of background threads for commands that must not block the
// main loop. Tasks run in the order they were posted, several at a time.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace stepwright::shell {

class TaskPool {
 public:
  explicit TaskPool(unsigned threads);
  // Lets running tasks finish; tasks not yet started are dropped.
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void post(std::function<void()> task);

 private:
  void work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::jthread> threads_;
};

}  // namespace stepwright::shell
