// Where the page's draft lives: a file in the application's profile folder,
// written atomically and flushed to the disk, so that it survives the
// application being killed or the machine losing power right after a save.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

namespace stepwright {

// A draft holds one project as compact JSON; twice the largest project file
// leaves room for the name field's text and the cloud row link.
inline constexpr std::size_t kDraftSizeLimit = 4'000'000;

inline constexpr std::string_view kDraftFileName = "draft.json";

// The first draft kept aside is "draft-unreadable.json", later ones
// "draft-unreadable-2.json" and on.
inline constexpr std::string_view kKeptAsideStem = "draft-unreadable";

// The application's profile folder: the user's data directory
// (platform::user_data_directory) followed by the application's identifier.
std::expected<std::filesystem::path, std::string> profile_folder();

}  // namespace stepwright
