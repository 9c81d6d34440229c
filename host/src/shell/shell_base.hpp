// The policy every platform's shell shares, and the hooks (*_impl) through
// which a platform supplies the rest: the model of webview/webview's
// engine_base, one subclass per platform (gtk/GtkShell on Linux).
//
// The shared half decides: the Content-Security-Policy and the scripts it
// hashes, the router between the page and the dispatcher, which messages are
// answered (only those of the application's own page), what is served on the
// origin, where the view may go, whether page zoom is blocked, and who hears a
// host event. A platform only carries things out.
//
// A WebView2 shell on Windows (not built yet: its SDK cannot be installed on the
// build machine) maps each hook as written under it, and needs nothing else from
// the GTK shell.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "assets/asset_server.hpp"
#include "shell/app_origin.hpp"
#include "shell/bridge_router.hpp"
#include "shell/host_events.hpp"
#include "shell/shell.hpp"

namespace stepwright::shell {

// The two scripts injected at document start of the origin's top frame.
struct InjectedScripts {
  std::string bridge;  // the page's world: defines the bridge object
  std::string relay;   // an isolated world the page cannot reach: talks to the host
};

// The answer to one relayed message: the answer text for the page's bridge
// object, or a sentence with which the platform rejects the message.
using PageAnswer = std::function<void(std::expected<std::string, std::string>)>;

class ShellBase : public Shell, private HostFacilities {
 public:
  explicit ShellBase(AppOrigin origin) : origin_(std::move(origin)) {}

  std::expected<void, std::string> run(const AppConfig& config) final;
  void emit(std::string_view event, const nlohmann::json& payload) final;

 protected:
  // ---- The shared policy, for the platform's callbacks. ----

  const AppOrigin& origin() const { return origin_; }

  // What to answer a request for uri (path: its decoded path) on the origin:
  // the asset with its Content-Security-Policy, or why there is none.
  std::expected<ServedAsset, std::string> serve(std::string_view uri, std::string_view path) const;

  // One message from the relay. page_url is the address of the view's document
  // as the platform sees it, text the message (nothing when it was not text).
  // answer is called exactly once, on the main thread, maybe before this returns.
  void handle_page_message(std::string_view page_url, std::optional<std::string_view> text,
                           PageAnswer answer);

  // Whether the view may go to uri. Other http, https, mailto and tel addresses
  // that the user chose go to the default browser (open_url_impl); the rest are
  // refused. No new window is ever opened.
  bool allow_navigation(std::string_view uri, bool user_gesture, bool opens_new_window);

  // A new document has been committed: the old page's subscriptions end.
  void page_replaced() { events_.clear(); }

  // ---- The platform's hooks, in the order run() calls them. ----

  // True when a running instance of the application took this start over (its
  // start deep links included), so that this process ends at once with success.
  // GTK: the session bus (gtk/single_instance), since WebKitGTK's processes do
  // not share local storage while they run.
  // WebView2: false; every start is its own process, as WebView2 shares one
  // profile, local storage included, between processes.
  virtual bool hand_over_impl(const AppConfig& config) = 0;

  // The relay for this platform's message channel, naming the origin it runs on.
  // WebView2: a script that checks location against the origin and forwards the
  // request event's detail with window.chrome.webview.postMessage, and turns the
  // host's posted answers into answer events (added with
  // AddScriptToExecuteOnDocumentCreated; WebView2 has no isolated worlds, so the
  // relay keeps its handle to chrome.webview in a closure and the host checks
  // the sender's Source against the origin instead).
  virtual std::string relay_script_impl() const = 0;

  // The background pool and the way back to the main thread.
  // WebView2: a TaskPool; PostMessageW of a private message to the window (or
  // the dispatcher queue of the UI thread) to come back.
  virtual TaskRunner& task_runner_impl() = 0;

  // The web view with the application's profile, serving the origin through
  // serve(), both scripts injected, the message channel calling
  // handle_page_message(), navigations decided by allow_navigation(), and
  // page_replaced() on every committed document.
  // WebView2: CreateCoreWebView2EnvironmentWithOptions with the user-data folder
  //   %LOCALAPPDATA%\<identifier> (shared by every process);
  //   the origin as a virtual host ("https://<host>", SetVirtualHostNameToFolderMapping
  //   is for folders, so instead AddWebResourceRequestedFilter("https://<host>/*")
  //   and answer WebResourceRequested from serve(), with the CSP header) or a
  //   custom scheme registered through CoreWebView2CustomSchemeRegistration
  //   (secure, with the allowed origins), answered the same way;
  //   AddScriptToExecuteOnDocumentCreated for both scripts;
  //   WebMessageReceived -> handle_page_message(args.Source, TryGetWebMessageAsString)
  //   and PostWebMessageAsString for the answer (a rejection is posted as an
  //   answer the relay turns into a rejected request);
  //   NavigationStarting -> allow_navigation (Cancel when false),
  //   NewWindowRequested -> Handled, allow_navigation(uri, IsUserInitiated, true);
  //   ContentLoading -> page_replaced(); ProcessFailed -> run_loop_impl fails.
  //   A missing runtime (GetAvailableCoreWebView2BrowserVersionString fails)
  //   shows the task dialog first, then fails with its description.
  virtual std::expected<void, std::string> create_view_impl(const AppConfig& config,
                                                            const InjectedScripts& scripts) = 0;

  // Page zoom by keyboard and mouse wheel is turned off.
  // WebView2: ICoreWebView2Settings::put_IsZoomControlEnabled(FALSE).
  virtual void block_page_zoom_impl() = 0;

  // The one window, built from settings, whose client area is the view.
  // WebView2: RegisterClassExW (with the icon resource) and CreateWindowExW of
  // the logical size scaled by GetDpiForWindow, WM_GETMINMAXINFO for the minimum,
  // WS_THICKFRAME/WS_MAXIMIZEBOX by resizable/maximizable; the controller's
  // bounds follow WM_SIZE; WM_CLOSE/WM_DESTROY end the loop.
  virtual std::expected<void, std::string> create_window_impl(const WindowSettings& window) = 0;

  // Loads url in the view.  WebView2: ICoreWebView2::Navigate.
  virtual void navigate_impl(const std::string& url) = 0;

  // Shows the window, focused when asked.
  // WebView2: ShowWindow, SetForegroundWindow, controller MoveFocus.
  virtual void show_impl(const WindowSettings& window) = 0;

  // Runs the event loop until the window is gone; the error is why the
  // application could not go on (its web content process ended).
  // WebView2: GetMessageW/DispatchMessageW.
  virtual std::expected<void, std::string> run_loop_impl() = 0;

  // Hands a host event to the relay's deliver function: detail is the JSON
  // text {"listener": n, "payload": p}.
  // WebView2: PostWebMessageAsString(detail) to the relay.
  virtual void deliver_impl(const std::string& detail) = 0;

  // Replies with the chosen path (a list when multiple), or no value when cancelled.
  // WebView2: IFileOpenDialog (FOS_PICKFOLDERS, FOS_ALLOWMULTISELECT,
  // SetFileTypes from the filters as "*.ext" patterns, SetTitle), shown modal
  // to the window; the paths as UTF-8 text.
  virtual void open_file_dialog_impl(const FileDialogOptions& options,
                                     BridgeReplyCallback reply) = 0;

  // Hands an address, already checked, to the user's default browser.
  // WebView2: ShellExecuteW(nullptr, L"open", url, ...); its failure text from
  // the error code.
  virtual Status open_url_impl(const std::string& url) = 0;

  // Deep links need no hook: the start link is the process's argument
  // (platform::command_line_arguments, then read_command_line), and on Windows
  // the installation registers HKCU\Software\Classes\stepwright (URL Protocol,
  // shell\open\command = "<exe>" "%1"), so a link followed later starts a new
  // process with it.

 private:
  void open_file_dialog(const FileDialogOptions& options, BridgeReplyCallback reply) override {
    open_file_dialog_impl(options, std::move(reply));
  }
  Status open_url(const std::string& url) override { return open_url_impl(url); }

  AppOrigin origin_;
  std::string content_security_policy_;  // built once run() has the scripts
  std::span<const EmbeddedAsset> assets_;
  HostEvents events_;
  std::unique_ptr<BridgeRouter> router_;
};

}  // namespace stepwright::shell
