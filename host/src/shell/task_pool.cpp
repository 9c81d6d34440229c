#include "shell/task_pool.hpp"

#include <system_error>
#include <utility>

namespace stepwright::shell {

std::jthread TaskPool::start_thread(std::function<void(std::stop_token)> work) {
  return std::jthread(std::move(work));
}

TaskPool::TaskPool(unsigned threads, const ThreadStarter& start) {
  threads_.reserve(threads);  // so that keeping a started thread cannot throw
  try {
    for (unsigned i = 0; i < threads; ++i) {
      threads_.push_back(start([this](std::stop_token stop) { work(stop); }));
    }
  } catch (const std::system_error& error) {
    // The threads already running wait for work until told to close; joined
    // without that, as the members are unwound, they would never return.
    close();
    throw StartFailure("failed to start a background thread: " + error.code().message());
  } catch (...) {
    close();
    throw;
  }
}

TaskPool::~TaskPool() { close(); }

void TaskPool::close() {
  for (auto& thread : threads_) thread.request_stop();
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  threads_.clear();  // joins
}

void TaskPool::post(std::function<void(std::stop_token)> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskPool::work(std::stop_token stop) {
  while (true) {
    std::function<void(std::stop_token)> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
      if (closing_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task(stop);
  }
}

}  // namespace stepwright::shell
