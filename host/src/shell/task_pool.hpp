// A small pool of background threads for commands that must not block the
// main loop. Tasks run in the order they were posted, several at a time; each
// gets its thread's stop token, which is set when the pool is destroyed.
//
// The pool waits with a plain condition variable and a flag, not with a stop
// token's wait: that one registers a stop callback, and in mingw-w64's
// libstdc++ (GCC 12) a callback that runs while its owner leaves waits on
// std::atomic::wait, which loses wake-ups there and hangs the close.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

namespace stepwright::shell {

class TaskPool {
 public:
  // Starts one thread: std::jthread's constructor, which throws
  // std::system_error when the system gives no more threads.
  using ThreadStarter = std::function<std::jthread(std::function<void(std::stop_token)>)>;
  static std::jthread start_thread(std::function<void(std::stop_token)> work);

  // Thrown, after the threads already started were closed, when the system
  // gave no more; what() is the sentence for the shell's start-up error.
  class StartFailure : public std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Throws StartFailure when a thread could not be started.
  explicit TaskPool(unsigned threads, const ThreadStarter& start = start_thread);
  // Asks running tasks to stop and waits for them to return; tasks not yet
  // started are dropped. A task that heeds its token ends the wait at once.
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void post(std::function<void(std::stop_token)> task);

 private:
  void work(std::stop_token stop);
  void close();

  std::mutex mutex_;
  std::condition_variable wake_;
  bool closing_ = false;
  std::deque<std::function<void(std::stop_token)>> tasks_;
  std::vector<std::jthread> threads_;
};

}  // namespace stepwright::shell
