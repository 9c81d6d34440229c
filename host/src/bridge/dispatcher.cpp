#include "bridge/dispatcher.hpp"

#include <exception>
#include <utility>

#include "bridge/argument_decoding.hpp"

namespace stepwright {
namespace {

using nlohmann::json;

// Decodes the command's argument and runs its body.
using Handler = CommandResult (*)(const json& args, const SigningService& signing);

struct Command {
  std::string_view name;
  bool in_background;
  Handler run;
};

constexpr Command kCommands[] = {
    {"save_unsigned_shortcut", false,
     [](const json& args, const SigningService&) -> CommandResult {
       const auto request =
           decode_unsigned_shortcut_request(args, "save_unsigned_shortcut", "request");
       if (!request) return std::unexpected(request.error());
       return save_unsigned_shortcut(*request);
     }},
    {"sign_and_stage_shortcut", true,
     [](const json& args, const SigningService& signing) -> CommandResult {
       const auto request =
           decode_unsigned_shortcut_request(args, "sign_and_stage_shortcut", "request");
       if (!request) return std::unexpected(request.error());
       return sign_and_stage_shortcut(*request, signing);
     }},
    {"save_project", false,
     [](const json& args, const SigningService&) -> CommandResult {
       const auto request = decode_project_request(args, "save_project", "request");
       if (!request) return std::unexpected(request.error());
       return save_project(*request);
     }},
    {"read_project", false,
     [](const json& args, const SigningService&) -> CommandResult {
       const auto path = decode_text(args, "read_project", "path");
       if (!path) return std::unexpected(path.error());
       return read_project(*path);
     }},
};

const Command* find_command(std::string_view name) {
  for (const auto& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// No exception may reach the shell: whatever escapes a body becomes its answer.
CommandResult run_guarded(const Command& command, const json& args, const SigningService& signing) {
  const auto failed = [&](std::string_view reason) {
    return std::unexpected("The command `" + std::string(command.name) +
                           "` failed unexpectedly: " + std::string(reason) + ".");
  };
  try {
    return command.run(args, signing);
  } catch (const std::exception& error) {
    return failed(error.what());
  } catch (...) {
    return failed("unknown error");
  }
}

}  // namespace

Dispatcher::Dispatcher(SigningService signing) : signing_(std::move(signing)) {}

void Dispatcher::invoke(std::string_view command_name, const json& args, TaskRunner& runner,
                        ReplyCallback reply) const {
  const Command* command = find_command(command_name);
  if (command == nullptr) {
    reply(std::unexpected("Unknown command `" + std::string(command_name) + "`."));
    return;
  }
  if (!command->in_background) {
    // Computed first, so that a throwing reply cannot lead to a second answer.
    CommandResult result = run_guarded(*command, args, signing_);
    reply(std::move(result));
    return;
  }
  // The task copies what it needs, as this dispatcher may be gone when it runs; the
  // runner itself outlives its tasks.
  auto task = [command, args, signing = signing_, &runner, reply]() {
    CommandResult result = run_guarded(*command, args, signing);
    // Moved, not copied: a signed file's bytes may be megabytes.
    runner.post_to_main(
        [reply, result = std::move(result)]() mutable { reply(std::move(result)); });
  };
  try {
    runner.run_in_background(std::move(task));
  } catch (const std::exception& error) {
    reply(std::unexpected("The command `" + std::string(command->name) +
                          "` could not be started: " + error.what() + "."));
  }
}

}  // namespace stepwright
