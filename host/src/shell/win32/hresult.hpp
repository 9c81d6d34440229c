// An HRESULT of COM or WebView2 as a person can read it.
#pragma once

#include <string>

#include "platform/windows/windows_api.hpp"

namespace stepwright::shell::win32 {

// "<message> (os error N)" for the system's own codes; other results as the
// system words them, with their hexadecimal value.
std::string describe_hresult(HRESULT result);

}  // namespace stepwright::shell::win32
