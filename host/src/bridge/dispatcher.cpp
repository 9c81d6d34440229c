#include "bridge/dispatcher.hpp"

#include <exception>
#include <utility>

#include "bridge/argument_decoding.hpp"

namespace stepwright {
namespace {

using nlohmann::json;

// Decodes the command's argument and runs its body; the token asks a background
// command to stop early.
using Handler = CommandResult (*)(const json& args, const SigningService& signing,
                                  std::stop_token stop);

struct Command {
  std::string_view name;
  bool in_background;
  Handler run;
};

constexpr Command kCommands[] = {
    {"save_unsigned_shortcut", false,
     [](const json& args, const SigningService&, std::stop_token) -> CommandResult {
       const auto request =
           decode_unsigned_shortcut_request(args, "save_unsigned_shortcut", "request");
       if (!request) return std::unexpected(request.error());
       return save_unsigned_shortcut(*request);
     }},
    {"sign_and_stage_shortcut", true,
     [](const json& args, const SigningService& signing, std::stop_token stop) -> CommandResult {
       const auto request =
           decode_unsigned_shortcut_request(args, "sign_and_stage_shortcut", "request");
       if (!request) return std::unexpected(request.error());
       return sign_and_stage_shortcut(*request, signing, stop);
     }},
    {"save_project", false,
     [](const json& args, const SigningService&, std::stop_token) -> CommandResult {
       const auto request = decode_project_request(args, "save_project", "request");
       if (!request) return std::unexpected(request.error());
       return save_project(*request);
     }},
    {"read_project", false,
     [](const json& args, const SigningService&, std::stop_token) -> CommandResult {
       const auto path = decode_text(args, "read_project", "path");
       if (!path) return std::unexpected(path.error());
       return read_project(*path);
     }},
    {"read_file_bytes", false,
     [](const json& args, const SigningService&, std::stop_token) -> CommandResult {
       const auto path = decode_text(args, "read_file_bytes", "path");
       if (!path) return std::unexpected(path.error());
       return read_file_bytes(*path);
     }},
    // In the background: flushing to the disk must not hold the window's thread.
    // The page sends one draft at a time, so writes never overtake each other.
    {"save_draft", true,
     [](const json& args, const SigningService&, std::stop_token) -> CommandResult {
       const auto text = decode_text(args, "save_draft", "text");
       if (!text) return std::unexpected(text.error());
       return save_draft(*text);
     }},
    {"read_draft", false,
     [](const json&, const SigningService&, std::stop_token) -> CommandResult {
       return read_draft();
     }},
    {"keep_draft_aside", false,
     [](const json&, const SigningService&, std::stop_token) -> CommandResult {
       return keep_draft_aside();
     }},
};

const Command* find_command(std::string_view name) {
  for (const auto& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// No exception may reach the shell: whatever escapes a body becomes its answer.
CommandResult run_guarded(const Command& command, const json& args, const SigningService& signing,
                          std::stop_token stop = {}) {
  const auto failed = [&](std::string_view reason) {
    return std::unexpected("The command `" + std::string(command.name) +
                           "` failed unexpectedly: " + std::string(reason) + ".");
  };
  try {
    return command.run(args, signing, stop);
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
  auto task = [command, args, signing = signing_, &runner, reply](std::stop_token stop) mutable {
    CommandResult result = run_guarded(*command, args, signing, stop);
    // Moved, not copied: a signed file's bytes may be megabytes. The reply goes
    // along too, so that what it holds is released on the main thread only.
    runner.post_to_main([reply = std::move(reply), result = std::move(result)]() mutable {
      reply(std::move(result));
    });
  };
  try {
    runner.run_in_background(std::move(task));
  } catch (const std::exception& error) {
    reply(std::unexpected("The command `" + std::string(command->name) +
                          "` could not be started: " + error.what() + "."));
  }
}

}  // namespace stepwright
