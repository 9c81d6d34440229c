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

// The one sentence for a Downloads folder that cannot be found. Only the Windows
// build names Windows; elsewhere that would be untrue.
#ifdef _WIN32
inline constexpr const char* kDownloadsMissing = "Windows could not locate the Downloads folder.";
#else
inline constexpr const char* kDownloadsMissing =
    "The system could not locate the Downloads folder.";
#endif

}  // namespace stepwright
