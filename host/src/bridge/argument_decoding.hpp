// Turns one argument of an invocation into its record or text. Failures are the
// full bridge error: "invalid args `KEY` for command `COMMAND`: DETAIL", where the
// detail follows the wording style of serde, the JSON reader of the original host.
#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright {

template <typename T>
using Decoded = std::expected<T, std::string>;

// `args` is the invocation's arguments object; `key` the argument's name.
Decoded<UnsignedShortcutRequest> decode_unsigned_shortcut_request(const nlohmann::json& args,
                                                                  std::string_view command,
                                                                  std::string_view key);
Decoded<ProjectRequest> decode_project_request(const nlohmann::json& args, std::string_view command,
                                               std::string_view key);
Decoded<std::string> decode_text(const nlohmann::json& args, std::string_view command,
                                 std::string_view key);

}  // namespace stepwright
