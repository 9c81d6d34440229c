// The one platform difference of the commands: which directory holds the
// user's Downloads folder.
#pragma once

#include <filesystem>
#include <optional>

namespace stepwright {

// USERPROFILE on Windows, HOME elsewhere, taken as given. Nothing when unset or empty:
// an empty value would otherwise turn Downloads into a path relative to the working
// directory.
std::optional<std::filesystem::path> user_profile_directory();

}  // namespace stepwright
