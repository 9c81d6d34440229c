// Between the UTF-16 of Windows (wchar_t) and UTF-8, for the Windows platform files.
#pragma once

#include <string>
#include <string_view>

#include "commands/utf8.hpp"

namespace stepwright::platform::windows {

inline std::wstring wide_from_utf8(std::string_view text) {
  const std::u16string units = utf16_from_utf8(text);
  return {units.begin(), units.end()};
}

// Unpaired surrogates become U+FFFD.
inline std::string utf8_from_wide(std::wstring_view text) {
  return utf8_from_utf16(std::u16string(text.begin(), text.end()));
}

}  // namespace stepwright::platform::windows
