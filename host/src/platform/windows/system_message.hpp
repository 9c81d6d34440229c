// The system's own text for an error code, as FormatMessageW gives it.
#pragma once

#include <string>
#include <string_view>

#include "platform/windows/windows_api.hpp"

namespace stepwright::platform::windows {

// "<message, trailing white space removed> (os error N)". module names the
// library whose message table holds the code (WinHTTP's codes live in
// winhttp.dll); nullptr for the system's own codes. fallback stands in for the
// message where the system has none (Wine's WinHTTP has no message table).
std::string describe_error(DWORD error_code, HMODULE module = nullptr,
                           std::string_view fallback = "Unknown error");

}  // namespace stepwright::platform::windows
