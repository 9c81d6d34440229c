// A stand-in of the web view for the Windows shell's test: fake
// ICoreWebView2Environment, ICoreWebView2Controller and ICoreWebView2 objects
// (the SDK's own interfaces, through webview2_stubs.hpp) that record what the
// shell asks and keep the handlers it gives, and event arguments with which a
// test fires those handlers. Like WebView2, the environment and the controller
// finish through the message loop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/win32/message_window_runner.hpp"
#include "shell/win32/tests/webview2_stubs.hpp"
#include "shell/win32/webview2_loader.hpp"

namespace stepwright::shell::win32::testing {

// A response the shell made with CreateWebResourceResponse.
struct Response {
  int status = 0;
  std::string reason;
  std::string headers;
  std::string body;
};

// What the shell asked of the web view, and the handlers it gave it.
struct Recorder {
  std::string user_data_folder;
  std::string target_version;
  HWND parent = nullptr;
  RECT bounds{};
  bool closed = false;
  std::optional<BOOL> zoom_control;
  std::optional<BOOL> dev_tools;
  std::vector<std::string> filters;
  std::vector<std::string> scripts;
  std::vector<std::string> navigations;
  std::vector<std::string> posted;  // PostWebMessageAsJson

  ComPtr<ICoreWebView2WebResourceRequestedEventHandler> resource_requested;
  ComPtr<ICoreWebView2WebMessageReceivedEventHandler> message_received;
  ComPtr<ICoreWebView2NavigationStartingEventHandler> navigation_starting;
  ComPtr<ICoreWebView2NavigationStartingEventHandler> frame_navigation_starting;
  ComPtr<ICoreWebView2NewWindowRequestedEventHandler> new_window_requested;
  ComPtr<ICoreWebView2PermissionRequestedEventHandler> permission_requested;
  ComPtr<ICoreWebView2ContentLoadingEventHandler> content_loading;
  ComPtr<ICoreWebView2ProcessFailedEventHandler> process_failed;
};

// The world of one run: the recorder, and the loop's way to run things later.
struct StandIn {
  Recorder recorder;
  MessageWindowRunner later;
  // Run from the loop once the controller has been handed to the shell.
  std::function<void()> once_ready;
  // The answer of environment creation: success, or a failure code.
  HRESULT environment_result = S_OK;

  // The loader of a test build: makes this stand-in instead of the runtime.
  WebView2Loader loader();

  ICoreWebView2* view() const;
  // Fires the shell's handlers as WebView2 would, and tells what it answered.
  std::optional<Response> request(const std::string& uri);
  void message(const std::string& source, const std::optional<std::string>& text);
  bool navigation_cancelled(const std::string& uri, bool user_initiated, bool frame = false);
  bool new_window_handled(const std::string& uri, bool user_initiated);
  COREWEBVIEW2_PERMISSION_STATE permission(COREWEBVIEW2_PERMISSION_KIND kind);
  void content_loading();
  void process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

  ComPtr<ICoreWebView2> view_;
};

}  // namespace stepwright::shell::win32::testing
