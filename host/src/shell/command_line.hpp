// What one start of the application asks for on its command line: an answer
// printed at once, before any window exists, or a run with its start link.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "shell/shell.hpp"

namespace stepwright::shell {

// Printed instead of running: the texts for standard output and standard
// error, and the process's exit status.
struct CommandLineAnswer {
  int exit_status = 0;
  std::string standard_output;
  std::string standard_error;

  bool operator==(const CommandLineAnswer&) const = default;
};

// The usage, naming the executable of `identity`.
std::string usage(const AppIdentity& identity);

// `arguments`: the process's, program first, as UTF-8 text. An argument of
// more than one character that starts with "-" is an option, and the first
// option decides: "--version" answers "<product> <version>", "--help" the
// usage, both with status 0; any other prints "Unknown option: <option>" and
// the usage on standard error, with status 2. Without an option the
// application runs with the start links of the arguments (start_deep_links).
std::variant<CommandLineAnswer, StartDeepLinks> read_command_line(
    std::span<const std::string> arguments, const AppIdentity& identity);

}  // namespace stepwright::shell
