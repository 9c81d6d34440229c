// Checks and file helpers shared by the writing commands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright {

// Trimmed length 1..100 code points, none of the nine characters Windows
// refuses, and no name the platform keeps for itself
// (platform::is_reserved_file_name), all with the same sentence.
Status check_shortcut_name(std::string_view name);

// Byte tests only: the text is not parsed.
Status check_property_list(std::string_view xml);

// "Downloads" inside the user's profile directory (platform/file_system.hpp);
// must be an existing directory.
std::expected<std::filesystem::path, std::string> downloads_folder();

// The last steps of every writing command, after all its other checks: find the
// Downloads folder, then write bytes as name + suffix there (name untrimmed) with
// platform::replace_file. Gives the reply's path text, or the Downloads message, or
// failure_lead followed by the file-system error description.
std::expected<std::string, std::string> write_into_downloads(std::string_view name,
                                                             std::string_view suffix,
                                                             std::string_view bytes,
                                                             std::string_view failure_lead);

}  // namespace stepwright
