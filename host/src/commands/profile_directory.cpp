#include "commands/profile_directory.hpp"

#include <cstdlib>

#ifdef _WIN32
#include <cwchar>
#endif

namespace stepwright {

std::optional<std::filesystem::path> user_profile_directory() {
#ifdef _WIN32
  // The native wide string, without any conversion.
  const wchar_t* value = _wgetenv(L"USERPROFILE");
  if (value == nullptr || *value == L'\0') return std::nullopt;
#else
  const char* value = std::getenv("HOME");
  if (value == nullptr || *value == '\0') return std::nullopt;
#endif
  return std::filesystem::path(value);
}

}  // namespace stepwright
