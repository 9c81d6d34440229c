// The system's own text for an error code, as FormatMessageW gives it.
#pragma once

#include <string>

#include "platform/windows/windows_api.hpp"

namespace stepwright::platform::windows {

// "<message, trailing white space removed> (os error N)". module names the
// library whose message table holds the code (WinHTTP's codes live in
// winhttp.dll); nullptr for the system's own codes.
std::string describe_error(DWORD error_code, HMODULE module = nullptr);

}  // namespace stepwright::platform::windows
