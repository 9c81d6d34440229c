// The error codes that the same fault gives on each platform, for tests that
// run on both and expect the system's own description of it.
#pragma once

#ifdef _WIN32
#include "platform/windows/windows_api.hpp"
#else
#include <cerrno>
#endif

namespace stepwright::testing {

#ifdef _WIN32
// Windows opens no directory as a file, and renames no file over one.
inline constexpr int kDirectoryInTheWay = ERROR_ACCESS_DENIED;
inline constexpr int kNulInName = ERROR_INVALID_NAME;
#else
inline constexpr int kDirectoryInTheWay = EISDIR;
inline constexpr int kNulInName = EINVAL;
#endif

}  // namespace stepwright::testing
