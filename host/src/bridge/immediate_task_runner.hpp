// A TaskRunner without threads or a main loop: every task runs at once on the
// caller's thread, and is never asked to stop. For tools and benchmarks that run
// one command to its end.
#pragma once

#include "bridge/dispatcher.hpp"

namespace stepwright {

class ImmediateTaskRunner final : public TaskRunner {
 public:
  void run_in_background(std::function<void(std::stop_token)> task) override { task({}); }
  void post_to_main(std::function<void()> task) override { task(); }
};

}  // namespace stepwright
