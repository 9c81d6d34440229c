// The policy every platform's shell shares, and the hooks (*_impl) through
// which a platform supplies the rest: the model of webview/webview's
// engine_base, one subclass per platform (gtk/GtkShell on Linux, win32/Win32Shell
// on Windows).
//
// The shared half decides: the Content-Security-Policy and the scripts it
// hashes, the router between the page and the dispatcher, which messages are
// answered (only those of the application's own page, and only while that page
// is the one that asked), what is served on the origin, where the view may go,
// whether page zoom is blocked, who hears a host event, what a later start
// hands over, and when the open-file dialog runs. A platform only carries
// things out.
//
// The view is made asynchronously, as WebView2 makes it: run() creates the
// window, asks the platform to start making the view and runs the event loop;
// the platform reports view_ready() (at once on GTK, from the loop on WebView2),
// which navigates and shows, or ends the loop with the error.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// object, which always names the request's id (refusals included). A message
// that names no id at all gets no answer; only a broken page sends one.
using PageAnswer = std::function<void(std::string answer)>;

class ShellBase : public Shell, private HostFacilities {
 public:
  explicit ShellBase(AppOrigin origin) : origin_(std::move(origin)) {}

  std::expected<void, std::string> run(const AppConfig& config) final;
  void emit(std::string_view event, const nlohmann::json& payload) final;

 protected:
  // ---- The shared policy, for the platform's callbacks. ----

  const AppOrigin& origin() const { return origin_; }

  // What to answer a request for uri (path: its path, not yet decoded) on the
  // origin: the asset with its Content-Security-Policy, or why there is none.
  std::expected<ServedAsset, std::string> serve(std::string_view uri, std::string_view path) const;

  // One message from the relay. page_url is the address of the view's document
  // as the platform sees it, text the message (nothing when it was not text).
  // answer is called at most once, on the main thread, maybe before this
  // returns; never once the page that sent the message has been replaced.
  void handle_page_message(std::string_view page_url, std::optional<std::string_view> text,
                           PageAnswer answer);

  // Whether the view may go to uri. Other http, https, mailto and tel addresses
  // that the user chose go to the default browser (open_url_impl); the rest are
  // refused. No new window is ever opened.
  bool allow_navigation(std::string_view uri, bool user_gesture, bool opens_new_window);

  // Whether the page may have a permission it asks the web view for (camera,
  // location, notifications, reading the clipboard...): the window's
  // allow-list. The page needs none (copying a link onto the clipboard asks for
  // no permission), so every request is refused without a prompt.
  static bool allow_permission(std::string_view permission);

  // A new document has been committed: the old page's subscriptions end, and
  // answers to its requests are dropped (request ids start again on a new page).
  void page_replaced();

  // Reported once by create_view_impl, at once or from the event loop: the view
  // exists (zoom is blocked, the entry page loads, the window shows), or why it
  // could not be made (the loop ends and run() fails with that description).
  void view_ready(std::expected<void, std::string> made);

  // The application cannot go on (its web content process ended): the loop
  // ends and run() fails with the description.
  void fail(std::string description);

  // A later start of the application handed itself over to this process (see
  // hand_over_impl): its start deep links, or none. The window comes forward,
  // and the link reaches the page's new-deep-link listeners; until the page
  // listens, it waits.
  void later_start(const StartDeepLinks& links);

  // ---- The platform's hooks, in the order run() calls them. ----

  // True when a running instance of the application took this start over (its
  // start deep links included), so that this process ends at once with success.
  // Otherwise this process is the one window of the session (or runs alone when
  // the running one does not answer) and calls later_start() on the main
  // thread for every start handed over to it from now on.
  // GTK: the session bus (gtk/single_instance), since WebKitGTK's processes do
  // not share local storage while they run.
  // WebView2: a mutex named Local\<identifier> and a message-only window made
  // before the main window; a later start finds it and sends WM_COPYDATA
  // (win32/single_instance): one draft file per profile has one writer.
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
  // WebView2: a TaskPool; PostMessageW to a message-only window of the runner's
  // own (win32/message_window_runner), which outlives the main window.
  virtual TaskRunner& task_runner_impl() = 0;

  // The one window, built from settings, not shown yet; its client area will
  // hold the view.
  // WebView2: RegisterClassExW (with the icon resource) and CreateWindowExW of
  // the logical size scaled by the monitor's DPI, WM_GETMINMAXINFO for the
  // minimum, WS_THICKFRAME/WS_MAXIMIZEBOX by resizable/maximizable; the
  // controller's bounds follow WM_SIZE; WM_DESTROY ends the loop.
  virtual std::expected<void, std::string> create_window_impl(const WindowSettings& window) = 0;

  // Starts making the web view in the window, with the application's profile,
  // serving the origin through serve(), both scripts injected, the message
  // channel calling handle_page_message(), navigations decided by
  // allow_navigation(), permissions by allow_permission(), and page_replaced()
  // on every committed document; then reports view_ready().
  // WebView2: CreateCoreWebView2EnvironmentWithOptions (from WebView2Loader.dll,
  //   loaded with LoadLibrary) with the user-data folder
  //   %LOCALAPPDATA%\<identifier> (shared by every process), then
  //   CreateCoreWebView2Controller for the window, both finishing through the
  //   message loop; the origin as an https virtual host on a reserved name
  //   answered from serve() in WebResourceRequested with CreateWebResourceResponse
  //   (content type and CSP headers; 404 when serve() has nothing);
  //   AddScriptToExecuteOnDocumentCreated for both scripts;
  //   WebMessageReceived -> handle_page_message(args.Source,
  //   TryGetWebMessageAsString) and PostWebMessageAsJson for the answer;
  //   NavigationStarting -> allow_navigation (Cancel when false),
  //   NewWindowRequested -> Handled, allow_navigation(uri, IsUserInitiated, true);
  //   PermissionRequested -> allow_permission; ContentLoading -> page_replaced();
  //   ProcessFailed -> fail(). A missing runtime (or loader) shows the task
  //   missing-runtime dialog first, then reports its description.
  virtual void create_view_impl(const AppConfig& config, const InjectedScripts& scripts) = 0;

  // Runs the event loop until the window is gone.
  // WebView2: GetMessageW/DispatchMessageW until WM_QUIT.
  virtual void run_loop_impl() = 0;

  // Ends the event loop: the window goes.  WebView2: DestroyWindow.
  virtual void end_loop_impl() = 0;

  // ---- Called from view_ready(). ----

  // Page zoom by keyboard and mouse wheel is turned off.
  // WebView2: ICoreWebView2Settings::put_IsZoomControlEnabled(FALSE).
  virtual void block_page_zoom_impl() = 0;

  // Loads url in the view.  WebView2: ICoreWebView2::Navigate.
  virtual void navigate_impl(const std::string& url) = 0;

  // Shows the window, focused when asked.
  // WebView2: ShowWindow, SetForegroundWindow, controller MoveFocus.
  virtual void show_impl(const WindowSettings& window) = 0;

  // ---- Called while the loop runs. ----

  // Brings the shown window to the front for a later start.
  // WebView2: ShowWindow(SW_RESTORE) when minimised, SetForegroundWindow (the
  // later start allowed it with AllowSetForegroundWindow).
  virtual void bring_forward_impl() = 0;

  // Hands a host event to the relay's deliver function: detail is the JSON
  // text {"listener": n, "payload": p}.
  // WebView2: PostWebMessageAsJson(detail) to the relay.
  virtual void deliver_impl(const std::string& detail) = 0;

  // Replies with the chosen path (a list when multiple), or no value when
  // cancelled. Called from the loop, never inside the page's message handler.
  // WebView2: IFileOpenDialog (FOS_PICKFOLDERS, FOS_ALLOWMULTISELECT,
  // SetFileTypes from the filters as "*.ext" patterns, SetTitle), shown modal
  // to the window; the paths as UTF-8 text.
  virtual void open_file_dialog_impl(const FileDialogOptions& options,
                                     BridgeReplyCallback reply) = 0;

  // Hands an address, already checked, to the user's default browser.
  // WebView2: ShellExecuteW(nullptr, L"open", url, ...); its failure text from
  // the error code.
  virtual Status open_url_impl(const std::string& url) = 0;

  // The start deep link needs no hook: it is the process's argument
  // (platform::command_line_arguments, then read_command_line), and on Windows
  // the installation registers HKCU\Software\Classes\stepwright (URL Protocol,
  // shell\open\command = "<exe>" "%1"), so a link followed later starts a new
  // process with it, which hands it over (hand_over_impl).

 private:
  // The dialog's own loop must not run inside the handler of the page's message.
  void open_file_dialog(const FileDialogOptions& options, BridgeReplyCallback reply) override;
  Status open_url(const std::string& url) override { return open_url_impl(url); }
  // Links of later starts, once the page listens for them.
  void deliver_waiting_links();

  AppOrigin origin_;
  std::string content_security_policy_;  // built once run() has the scripts
  std::span<const EmbeddedAsset> assets_;
  HostEvents events_;
  std::unique_ptr<BridgeRouter> router_;
  WindowSettings window_;
  std::string entry_url_;
  std::uint64_t page_ = 0;  // counts committed documents
  std::vector<std::vector<std::string>> waiting_links_;
  bool looping_ = false;
  bool shown_ = false;
  std::optional<std::string> failure_;
};

}  // namespace stepwright::shell
