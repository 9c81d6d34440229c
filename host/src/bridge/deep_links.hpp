// Capture of the start deep link: the address the process was started with when
// the user followed a "stepwright:" link (the sign-in callback).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace stepwright {

// The process's arguments as UTF-8 text, the program first
// (platform::command_line_arguments). Only when there is exactly one
// further argument and it parses as an absolute URL of the "stepwright" scheme, in
// any letter case, the answer is the list holding that URL (scheme in lower case).
// Otherwise there are none: no list at all, not an empty one.
std::optional<std::vector<std::string>> start_deep_links(std::span<const std::string> arguments);

}  // namespace stepwright
