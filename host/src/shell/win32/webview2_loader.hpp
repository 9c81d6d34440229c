// The calls of WebView2Loader.dll that the shell makes. The DLL ships beside
// the executable and is loaded at run time (the SDK's static loader is built
// for MSVC), so that a missing loader ends, as a missing runtime does, in the
// missing-runtime dialog. A test build hands the shell calls of its own, which
// make a stand-in of the web view.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include "shell/win32/webview2.hpp"

namespace stepwright::shell::win32 {

struct WebView2Loader {
  // CreateCoreWebView2EnvironmentWithOptions, for the installed runtime.
  std::function<HRESULT(PCWSTR user_data_folder, ICoreWebView2EnvironmentOptions* options,
                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created)>
      create_environment;
  // GetAvailableCoreWebView2BrowserVersionString: fails, or gives no version,
  // when no runtime is available to this user.
  std::function<HRESULT(LPWSTR* version)> browser_version;
};

// Loads WebView2Loader.dll from the executable's folder (never from the search
// path) for the life of the process. The error says why it could not.
std::expected<WebView2Loader, std::string> load_webview2_loader();

}  // namespace stepwright::shell::win32
