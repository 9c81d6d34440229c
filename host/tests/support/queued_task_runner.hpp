// A TaskRunner that only queues: a test decides when the "pool" and the "main
// loop" run, and so sees what happened on which side.
#pragma once

#include <deque>
#include <functional>

#include "bridge/dispatcher.hpp"

namespace stepwright::testing {

class QueuedTaskRunner final : public TaskRunner {
 public:
  void run_in_background(std::function<void(std::stop_token)> task) override {
    background.push_back([task = std::move(task)] { task({}); });
  }
  void post_to_main(std::function<void()> task) override { main.push_back(std::move(task)); }

  // Runs and removes the oldest task of a queue; false when it was empty.
  static bool run_next(std::deque<std::function<void()>>& queue) {
    if (queue.empty()) return false;
    auto task = std::move(queue.front());
    queue.pop_front();
    task();
    return true;
  }

  std::deque<std::function<void()>> background;
  std::deque<std::function<void()>> main;
};

}  // namespace stepwright::testing
