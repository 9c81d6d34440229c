// The command table: decodes an invocation's arguments, runs the command body on
// the right thread and hands the answer to a callback. No GUI code here.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stop_token>
#include <string_view>

#include "commands/commands.hpp"
#include "commands/records.hpp"

namespace stepwright {

// Supplied by the shell: the background pool and a way back to the main loop.
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;
  // The task is asked to stop, through its token, when the runner shuts down
  // (the window closed); it should then end without delay.
  virtual void run_in_background(std::function<void(std::stop_token)> task) = 0;
  // Never runs the task on the calling thread: it always waits for the main loop.
  virtual void post_to_main(std::function<void()> task) = 0;
};

// Called exactly once per invocation, on the main thread.
using ReplyCallback = std::function<void(CommandResult)>;

class Dispatcher {
 public:
  explicit Dispatcher(SigningService signing);

  // Synchronous commands reply before this returns; sign_and_stage_shortcut is
  // decoded and run on the pool and replies later through runner.post_to_main.
  // Unknown names (matched exactly, case-sensitive) reply with an error naming them.
  void invoke(std::string_view command, const nlohmann::json& args, TaskRunner& runner,
              ReplyCallback reply) const;

 private:
  SigningService signing_;
};

}  // namespace stepwright
