#include "shell/win32/win32_shell.hpp"

#include <shellapi.h>
#include <shlwapi.h>

#include <system_error>
#include <utility>

#include "platform/file_system.hpp"
#include "platform/windows/system_message.hpp"
#include "platform/windows/wide_text.hpp"
#include "shell/task_pool.hpp"
#include "shell/win32/bridge_relay.hpp"
#include "shell/win32/environment_options.hpp"
#include "shell/win32/file_dialog.hpp"
#include "shell/win32/hresult.hpp"
#include "shell/win32/task_dialogs.hpp"

namespace stepwright::shell {

std::expected<std::unique_ptr<Shell>, std::string> create_shell(int&, char**&, const AppIdentity&) {
  // WebView2 and the file dialog live in a single-threaded apartment.
  if (const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); FAILED(result)) {
    return std::unexpected("COM could not be started: " + win32::describe_hresult(result));
  }
  try {
    return std::make_unique<win32::Win32Shell>(win32::Win32Services::installed());
  } catch (const TaskPool::StartFailure& failure) {
    return std::unexpected(failure.what());
  }
}

namespace win32 {
namespace {

using platform::windows::wide_from_utf8;

const std::string kProcessEnded = "the web view's content process ended unexpectedly";

std::string permission_name(COREWEBVIEW2_PERMISSION_KIND kind) {
  switch (kind) {
    case COREWEBVIEW2_PERMISSION_KIND_MICROPHONE:
      return "microphone";
    case COREWEBVIEW2_PERMISSION_KIND_CAMERA:
      return "camera";
    case COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION:
      return "geolocation";
    case COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS:
      return "notifications";
    case COREWEBVIEW2_PERMISSION_KIND_OTHER_SENSORS:
      return "other-sensors";
    case COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ:
      return "clipboard-read";
    case COREWEBVIEW2_PERMISSION_KIND_MULTIPLE_AUTOMATIC_DOWNLOADS:
      return "multiple-automatic-downloads";
    case COREWEBVIEW2_PERMISSION_KIND_FILE_READ_WRITE:
      return "file-read-write";
    case COREWEBVIEW2_PERMISSION_KIND_AUTOPLAY:
      return "autoplay";
    case COREWEBVIEW2_PERMISSION_KIND_LOCAL_FONTS:
      return "local-fonts";
    case COREWEBVIEW2_PERMISSION_KIND_MIDI_SYSTEM_EXCLUSIVE_MESSAGES:
      return "midi-system-exclusive-messages";
    case COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT:
      return "window-management";
    default:
      return "unknown";
  }
}

Status open_in_browser(const std::string& url) {
  const std::wstring address = wide_from_utf8(url);
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return {};
  return std::unexpected("Could not open the address: " +
                         platform::windows::describe_error(static_cast<DWORD>(result)));
}

// The event handlers' common shape: one function of the arguments.
template <typename Handler, typename Arguments, typename Function>
ComPtr<Handler> on(Function function) {
  return make_handler<Handler>(
      [function = std::move(function)](ICoreWebView2*, Arguments* args) { return function(args); });
}

}  // namespace

Win32Services Win32Services::installed() {
  return {
      .load_webview2 = load_webview2_loader,
      .show_missing_runtime = win32::show_missing_runtime,
      .open_url = open_in_browser,
  };
}

Win32Shell::Win32Shell(Win32Services services)
    : ShellBase(kAppOrigin), services_(std::move(services)) {}

Win32Shell::~Win32Shell() { close_view(); }

bool Win32Shell::hand_over_impl(const AppConfig& config) {
  // One window per session: when one runs already, it takes this start over.
  const auto role = instance_.claim(config.identity.identifier, config.start_deep_links,
                                    [this](const StartDeepLinks& links) { later_start(links); });
  return role == SingleInstance::Role::kHandedOff;
}

std::string Win32Shell::relay_script_impl() const { return relay_script(origin()); }

std::expected<void, std::string> Win32Shell::create_window_impl(const WindowSettings& window) {
  return window_.create(
      window, {
                  .resized = [this] { fit_view_to_window(); },
                  .moved =
                      [this] {
                        if (controller_) controller_->NotifyParentWindowPositionChanged();
                      },
                  .focused =
                      [this] {
                        if (controller_)
                          controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
                      },
                  .destroyed = [this] { close_view(); },
              });
}

void Win32Shell::create_view_impl(const AppConfig& config, const InjectedScripts& scripts) {
  identifier_ = config.identity.identifier;
  download_page_ = config.runtime_download_page;
  scripts_ = scripts;
  auto loader = services_.load_webview2();
  if (!loader) return missing_runtime(loader.error());
  LPWSTR version = nullptr;
  const HRESULT found = loader->browser_version(&version);
  if (FAILED(found) || take_text(version).empty()) {
    return missing_runtime("could not find the WebView2 Runtime" +
                           (FAILED(found) ? ": " + describe_hresult(found) : std::string()));
  }
  // One profile for every process of the user, beside the drafts.
  const auto data = platform::user_data_directory();
  if (!data) return view_ready(std::unexpected("the folder for the web view's profile is unknown"));
  const std::wstring folder = (*data / platform::path_from_utf8(identifier_)).wstring();

  const auto created = make_handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [this](HRESULT result, ICoreWebView2Environment* environment) {
        environment_created(result, environment);
        return S_OK;
      });
  const auto options = make_environment_options();
  const HRESULT started = loader->create_environment(folder.c_str(), options.get(), created.get());
  if (FAILED(started)) environment_created(started, nullptr);
}

void Win32Shell::missing_runtime(const std::string& description) {
  // Owned by no window: the main window is not shown yet, and a dialog owned
  // by a hidden window gets no button on the taskbar.
  services_.show_missing_runtime(nullptr, download_page_,
                                 [this](const std::string& url) { (void)services_.open_url(url); });
  failure_shown_ = true;
  view_ready(std::unexpected(description));
}

void Win32Shell::environment_created(HRESULT result, ICoreWebView2Environment* environment) {
  // No runtime compatible with this program: the same as none at all.
  if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
    return missing_runtime("could not find the WebView2 Runtime: " + describe_hresult(result));
  }
  if (FAILED(result) || environment == nullptr) {
    return view_ready(std::unexpected("the web view's environment could not be created: " +
                                      describe_hresult(FAILED(result) ? result : E_POINTER)));
  }
  environment_ = ComPtr<ICoreWebView2Environment>::share(environment);
  const auto created = make_handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [this](HRESULT made, ICoreWebView2Controller* controller) {
        controller_created(made, controller);
        return S_OK;
      });
  const HRESULT started =
      environment_->CreateCoreWebView2Controller(window_.handle(), created.get());
  if (FAILED(started)) controller_created(started, nullptr);
}

void Win32Shell::controller_created(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || controller == nullptr) {
    return view_ready(std::unexpected("the web view could not be created: " +
                                      describe_hresult(FAILED(result) ? result : E_POINTER)));
  }
  controller_ = ComPtr<ICoreWebView2Controller>::share(controller);
  if (FAILED(controller_->get_CoreWebView2(view_.put())) || !view_) {
    return view_ready(std::unexpected("the web view could not be created"));
  }
  fit_view_to_window();
  view_ready(set_up_view());
}

std::expected<void, std::string> Win32Shell::set_up_view() {
  ComPtr<ICoreWebView2Settings> settings;
  if (SUCCEEDED(view_->get_Settings(settings.put())) && settings) {
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreHostObjectsAllowed(FALSE);
    settings->put_IsWebMessageEnabled(TRUE);
  }
  EventRegistrationToken token{};
  // The origin is answered here, and nothing of it reaches the network.
  const std::wstring filter = wide_from_utf8(origin().text() + "/*");
  HRESULT result =
      view_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  if (SUCCEEDED(result)) {
    result = view_->add_WebResourceRequested(
        on<ICoreWebView2WebResourceRequestedEventHandler,
           ICoreWebView2WebResourceRequestedEventArgs>([this](auto* args) {
          return on_resource_requested(args);
        }).get(),
        &token);
  }
  if (FAILED(result)) {
    return std::unexpected("the web view could not serve the application: " +
                           describe_hresult(result));
  }
  for (const std::string* script : {&scripts_.bridge, &scripts_.relay}) {
    const std::wstring text = wide_from_utf8(*script);
    result = view_->AddScriptToExecuteOnDocumentCreated(
        text.c_str(),
        make_handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>([](HRESULT,
                                                                                          LPCWSTR) {
          return S_OK;
        }).get());
    if (FAILED(result)) {
      return std::unexpected("the web view could not take the bridge: " + describe_hresult(result));
    }
  }
  view_->add_WebMessageReceived(
      on<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2WebMessageReceivedEventArgs>(
          [this](auto* args) { return on_message(args); })
          .get(),
      &token);
  view_->add_NavigationStarting(
      on<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2NavigationStartingEventArgs>(
          [this](auto* args) { return on_navigation(args, false); })
          .get(),
      &token);
  view_->add_FrameNavigationStarting(
      on<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2NavigationStartingEventArgs>(
          [this](auto* args) { return on_navigation(args, true); })
          .get(),
      &token);
  view_->add_NewWindowRequested(
      on<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2NewWindowRequestedEventArgs>(
          [this](auto* args) { return on_new_window(args); })
          .get(),
      &token);
  view_->add_PermissionRequested(
      on<ICoreWebView2PermissionRequestedEventHandler, ICoreWebView2PermissionRequestedEventArgs>(
          [this](auto* args) { return on_permission(args); })
          .get(),
      &token);
  view_->add_ContentLoading(
      on<ICoreWebView2ContentLoadingEventHandler, ICoreWebView2ContentLoadingEventArgs>([this](
                                                                                            auto*) {
        page_replaced();
        return S_OK;
      }).get(),
      &token);
  view_->add_ProcessFailed(
      on<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2ProcessFailedEventArgs>(
          [this](auto* args) { return on_process_failed(args); })
          .get(),
      &token);
  return {};
}

HRESULT Win32Shell::on_resource_requested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(request.put())) || !request) return S_OK;
  LPWSTR address = nullptr;
  request->get_Uri(&address);
  const std::string uri = take_text(address);
  const auto served = serve(uri, origin().path_of(uri));

  ComPtr<ICoreWebView2WebResourceResponse> response;
  if (served) {
    std::wstring headers = L"Content-Type: " + wide_from_utf8(served->content_type);
    if (served->content_security_policy) {
      headers +=
          L"\r\nContent-Security-Policy: " + wide_from_utf8(*served->content_security_policy);
    }
    ComPtr<IStream> body = ComPtr<IStream>::adopt(
        ::SHCreateMemStream(reinterpret_cast<const BYTE*>(served->body.data()),
                            static_cast<UINT>(served->body.size())));
    environment_->CreateWebResourceResponse(body.get(), 200, L"OK", headers.c_str(),
                                            response.put());
  } else {
    // Nothing else of the origin exists; the reason is for a person reading it.
    const std::string& reason = served.error();
    ComPtr<IStream> body = ComPtr<IStream>::adopt(::SHCreateMemStream(
        reinterpret_cast<const BYTE*>(reason.data()), static_cast<UINT>(reason.size())));
    environment_->CreateWebResourceResponse(
        body.get(), 404, L"Not Found", L"Content-Type: text/plain; charset=utf-8", response.put());
  }
  if (response) args->put_Response(response.get());
  return S_OK;
}

HRESULT Win32Shell::on_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR source = nullptr;
  args->get_Source(&source);
  const std::string page_url = take_text(source);
  LPWSTR message = nullptr;
  std::optional<std::string> text;
  if (SUCCEEDED(args->TryGetWebMessageAsString(&message)) && message != nullptr) {
    text = take_text(message);
  }
  handle_page_message(page_url, text, [view = view_](std::string answer) {
    view->PostWebMessageAsJson(wide_from_utf8(answer).c_str());
  });
  return S_OK;
}

HRESULT Win32Shell::on_navigation(ICoreWebView2NavigationStartingEventArgs* args, bool frame) {
  LPWSTR address = nullptr;
  args->get_Uri(&address);
  BOOL user_gesture = FALSE;
  args->get_IsUserInitiated(&user_gesture);
  // A frame never takes the user anywhere; only the window's own document does.
  if (!allow_navigation(take_text(address), !frame && user_gesture == TRUE, false)) {
    args->put_Cancel(TRUE);
  }
  return S_OK;
}

HRESULT Win32Shell::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  // No window is ever opened; what the user chose goes to the browser.
  args->put_Handled(TRUE);
  LPWSTR address = nullptr;
  args->get_Uri(&address);
  BOOL user_gesture = FALSE;
  args->get_IsUserInitiated(&user_gesture);
  (void)allow_navigation(take_text(address), user_gesture == TRUE, true);
  return S_OK;
}

HRESULT Win32Shell::on_permission(ICoreWebView2PermissionRequestedEventArgs* args) {
  COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
  args->get_PermissionKind(&kind);
  args->put_State(allow_permission(permission_name(kind)) ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                                                          : COREWEBVIEW2_PERMISSION_STATE_DENY);
  return S_OK;
}

HRESULT Win32Shell::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
  args->get_ProcessFailedKind(&kind);
  // The others (a frame's, the GPU's, a utility's) WebView2 recovers from itself.
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED ||
      kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) {
    fail(kProcessEnded);
  }
  return S_OK;
}

void Win32Shell::run_loop_impl() {
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void Win32Shell::end_loop_impl() { window_.close(); }

void Win32Shell::block_page_zoom_impl() {
  ComPtr<ICoreWebView2Settings> settings;
  if (FAILED(view_->get_Settings(settings.put())) || !settings) return;
  settings->put_IsZoomControlEnabled(FALSE);
  // Runtimes that know pinch zoom turn it off too.
  if (auto pinch = settings.query<ICoreWebView2Settings5>()) pinch->put_IsPinchZoomEnabled(FALSE);
}

void Win32Shell::navigate_impl(const std::string& url) {
  view_->Navigate(wide_from_utf8(url).c_str());
}

void Win32Shell::show_impl(const WindowSettings& window) {
  window_.show(window.focused);
  if (window.focused) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void Win32Shell::bring_forward_impl() { window_.bring_forward(); }

void Win32Shell::deliver_impl(const std::string& detail) {
  if (view_) view_->PostWebMessageAsJson(wide_from_utf8(detail).c_str());
}

void Win32Shell::open_file_dialog_impl(const FileDialogOptions& options,
                                       BridgeReplyCallback reply) {
  show_open_file_dialog(window_.handle(), options, std::move(reply));
}

Status Win32Shell::open_url_impl(const std::string& url) { return services_.open_url(url); }

void Win32Shell::fit_view_to_window() {
  if (controller_) controller_->put_Bounds(window_.client_area());
}

void Win32Shell::close_view() {
  if (controller_) controller_->Close();
  view_.reset();
  controller_.reset();
}

}  // namespace win32
}  // namespace stepwright::shell
