// Checks and file helpers shared by the writing commands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright {

// Trimmed length 1..100 code points, none of the nine characters Windows refuses.
Status check_shortcut_name(std::string_view name);

// Byte tests only: the text is not parsed.
Status check_property_list(std::string_view xml);

// $HOME/Downloads (USERPROFILE on Windows); must be an existing directory.
std::expected<std::filesystem::path, std::string> downloads_folder();

// "<system message> (os error N)" for an errno value.
std::string describe_os_error(int error_code);

// Writes bytes to path, replacing an existing file atomically: a temporary file
// in the same folder, then a rename. On failure the earlier file is intact, no
// temporary file is left, and the error is the file-system error description.
Status write_file_replacing(const std::filesystem::path& path, std::string_view bytes);

// The path as UTF-8 text for replies.
std::string path_text(const std::filesystem::path& path);

// The last steps of every writing command, after all its other checks: find the
// Downloads folder, then write bytes as name + suffix there (name untrimmed) with
// write_file_replacing. Gives the reply's path text, or the Downloads message, or
// failure_lead followed by the file-system error description.
std::expected<std::string, std::string> write_into_downloads(std::string_view name,
                                                             std::string_view suffix,
                                                             std::string_view bytes,
                                                             std::string_view failure_lead);

}  // namespace stepwright
