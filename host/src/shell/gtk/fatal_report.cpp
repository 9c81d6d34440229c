#include "shell/shell.hpp"

namespace stepwright::shell {

// Standard error, where the caller wrote the line, is where a GTK program's
// failures go: the terminal it was started from, or the session's log.
void report_fatal(std::string_view) {}

}  // namespace stepwright::shell
