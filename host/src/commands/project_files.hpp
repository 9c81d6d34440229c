// Pieces of the project file commands that are worth testing on their own.
#pragma once

#include <cstddef>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright {

// Decimal, not 2 MiB; a project of exactly this many bytes is allowed both ways.
inline constexpr std::size_t kProjectSizeLimit = 2'000'000;

// The text must be one JSON value, white space around it and nothing else, and
// an object whose "format" member is the project format tag.
Status check_project_json(std::string_view json);

// True when the path's last component has the extension (given in lower case) in
// any letter case: the text after its last dot, when that dot is not the first
// character.
bool has_extension(std::string_view path, std::string_view extension);

bool has_json_extension(std::string_view path);

// True for the extensions the import dialog offers: json, shortcut and plist.
bool is_importable_file(std::string_view path);

}  // namespace stepwright
