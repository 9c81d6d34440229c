// The environment options the shell hands to WebView2 (the SDK's own class
// rests on WRL): the oldest runtime that has every interface the shell calls,
// no extra browser arguments, the system's language, and no single sign-on
// with the system's account.
#pragma once

#include "shell/win32/com_object.hpp"

namespace stepwright::shell::win32 {

// Everything the shell calls is in ICoreWebView2 as WebView2 first shipped it
// (SDK 1.0.622); newer interfaces are asked for and done without when absent.
inline constexpr const wchar_t* kOldestRuntime = L"86.0.622.0";

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options();

}  // namespace stepwright::shell::win32
