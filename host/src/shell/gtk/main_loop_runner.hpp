// The shell's TaskRunner: a small background pool, and the GLib main loop as
// the way back to the main thread.
#pragma once

#include "bridge/dispatcher.hpp"
#include "shell/task_pool.hpp"

namespace stepwright::shell::gtk {

class MainLoopRunner final : public TaskRunner {
 public:
  void run_in_background(std::function<void(std::stop_token)> task) override;
  void post_to_main(std::function<void()> task) override;

 private:
  TaskPool pool_{2};
};

}  // namespace stepwright::shell::gtk
