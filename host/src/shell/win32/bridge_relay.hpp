// The WebView2 half of the bridge: a relay script injected into every document
// (AddScriptToExecuteOnDocumentCreated). WebView2 has no isolated script worlds,
// so the relay keeps its handle to window.chrome.webview in a closure and runs
// only in the top frame of the origin; the host checks each message's Source
// against the origin as well.
#pragma once

#include <string>

#include "shell/app_origin.hpp"

namespace stepwright::shell::win32 {

// The script's exact text for the origin; its hash goes into the
// Content-Security-Policy.
std::string relay_script(const AppOrigin& origin);

}  // namespace stepwright::shell::win32
