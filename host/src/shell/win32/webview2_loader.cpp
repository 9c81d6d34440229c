#include "shell/win32/webview2_loader.hpp"

#include <filesystem>

#include "platform/windows/system_message.hpp"

namespace stepwright::shell::win32 {
namespace {

using platform::windows::describe_error;

constexpr const wchar_t* kLoaderName = L"WebView2Loader.dll";

std::filesystem::path executable_folder() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::expected<WebView2Loader, std::string> load_webview2_loader() {
  const std::filesystem::path path = executable_folder() / kLoaderName;
  // Kept for the life of the process: the web view's objects live in it.
  HMODULE loader = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (loader == nullptr) {
    return std::unexpected("WebView2Loader.dll could not be loaded: " +
                           describe_error(::GetLastError()));
  }
  using Create = decltype(&CreateCoreWebView2EnvironmentWithOptions);
  using Version = decltype(&GetAvailableCoreWebView2BrowserVersionString);
  // GetProcAddress answers a plain function pointer.
  const auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(
      ::GetProcAddress(loader, "CreateCoreWebView2EnvironmentWithOptions")));
  const auto version = reinterpret_cast<Version>(reinterpret_cast<void*>(
      ::GetProcAddress(loader, "GetAvailableCoreWebView2BrowserVersionString")));
  if (create == nullptr || version == nullptr) {
    return std::unexpected("WebView2Loader.dll lacks the calls the application needs");
  }
  return WebView2Loader{
      .create_environment =
          [create](PCWSTR folder, ICoreWebView2EnvironmentOptions* options,
                   ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created) {
            return create(nullptr, folder, options, created);
          },
      .browser_version = [version](LPWSTR* found) { return version(nullptr, found); },
  };
}

}  // namespace stepwright::shell::win32
