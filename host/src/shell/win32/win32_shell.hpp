// The Shell on Win32 and WebView2: one window whose whole client area is the
// web view. Only the platform's hooks; the policy is ShellBase's.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include "shell/shell_base.hpp"
#include "shell/win32/com_object.hpp"
#include "shell/win32/main_window.hpp"
#include "shell/win32/message_window_runner.hpp"
#include "shell/win32/single_instance.hpp"
#include "shell/win32/webview2_loader.hpp"

namespace stepwright::shell::win32 {

// The application-private origin: an https virtual host on a name that is
// reserved never to resolve (RFC 2606), answered by the shell itself through
// WebResourceRequested, so that no request for it reaches the network.
inline const AppOrigin kAppOrigin{"https", "flowkiln.invalid"};

// What the shell reaches outside itself. A test build replaces each: the
// loader with one making a stand-in of the web view, the dialog and the
// browser with recorders.
struct Win32Services {
  std::function<std::expected<WebView2Loader, std::string>()> load_webview2;
  std::function<void(HWND owner, const std::string& download_page,
                     const std::function<void(const std::string&)>& open_url)>
      show_missing_runtime;
  std::function<Status(const std::string& url)> open_url;  // the default browser

  // The real ones: WebView2Loader.dll, the task dialog, ShellExecuteW.
  static Win32Services installed();
};

class Win32Shell final : public ShellBase {
 public:
  explicit Win32Shell(Win32Services services);
  ~Win32Shell() override;

  bool failure_shown() const override { return failure_shown_; }

 private:
  bool hand_over_impl(const AppConfig& config) override;
  std::string relay_script_impl() const override;
  TaskRunner& task_runner_impl() override { return runner_; }
  std::expected<void, std::string> create_window_impl(const WindowSettings& window) override;
  void create_view_impl(const AppConfig& config, const InjectedScripts& scripts) override;
  void run_loop_impl() override;
  void end_loop_impl() override;
  void block_page_zoom_impl() override;
  void navigate_impl(const std::string& url) override;
  void show_impl(const WindowSettings& window) override;
  void bring_forward_impl() override;
  void deliver_impl(const std::string& detail) override;
  void open_file_dialog_impl(const FileDialogOptions& options, BridgeReplyCallback reply) override;
  Status open_url_impl(const std::string& url) override;

  // The steps of making the view, each finishing through the message loop.
  void environment_created(HRESULT result, ICoreWebView2Environment* environment);
  void controller_created(HRESULT result, ICoreWebView2Controller* controller);
  std::expected<void, std::string> set_up_view();
  // The missing-runtime dialog, then the failure with its description.
  void missing_runtime(const std::string& description);

  // The web view's handlers.
  HRESULT on_resource_requested(ICoreWebView2WebResourceRequestedEventArgs* args);
  HRESULT on_message(ICoreWebView2WebMessageReceivedEventArgs* args);
  HRESULT on_navigation(ICoreWebView2NavigationStartingEventArgs* args, bool frame);
  HRESULT on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args);
  HRESULT on_permission(ICoreWebView2PermissionRequestedEventArgs* args);
  HRESULT on_process_failed(ICoreWebView2ProcessFailedEventArgs* args);

  void fit_view_to_window();
  void close_view();

  Win32Services services_;
  std::string identifier_;
  std::string download_page_;
  InjectedScripts scripts_;
  bool failure_shown_ = false;
  // Made before the main window, and gone after it.
  SingleInstance instance_;
  MessageWindowRunner runner_;
  MainWindow window_;
  ComPtr<ICoreWebView2Environment> environment_;
  ComPtr<ICoreWebView2Controller> controller_;
  ComPtr<ICoreWebView2> view_;
};

}  // namespace stepwright::shell::win32
