#include "shell/win32/tests/web_view_stand_in.hpp"

#include "platform/windows/wide_text.hpp"

namespace stepwright::shell::win32::testing {
namespace {

using platform::windows::utf8_from_wide;
using platform::windows::wide_from_utf8;

std::string text(LPCWSTR wide) { return wide != nullptr ? utf8_from_wide(wide) : std::string(); }

HRESULT give(const std::string& utf8, LPWSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = copy_text(wide_from_utf8(utf8));
  return S_OK;
}

template <typename Interface>
HRESULT keep(ComPtr<Interface>& slot, Interface* handler, EventRegistrationToken* token) {
  slot = ComPtr<Interface>::share(handler);
  if (token != nullptr) token->value = 1;
  return S_OK;
}

std::string read_all(IStream* stream) {
  std::string bytes;
  if (stream == nullptr) return bytes;
  char chunk[4096];
  ULONG read = 0;
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0) bytes.append(chunk, read);
  return bytes;
}

class FakeResponse final : public StubWebResourceResponse {
 public:
  Response response;
};

class FakeSettings final : public StubSettings {
 public:
  explicit FakeSettings(Recorder& recorder) : recorder_(recorder) {}
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL enabled) override {
    recorder_.zoom_control = enabled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL enabled) override {
    recorder_.dev_tools = enabled;
    return S_OK;
  }

 private:
  Recorder& recorder_;
};

class FakeView final : public StubView {
 public:
  explicit FakeView(Recorder& recorder)
      : recorder_(recorder),
        settings_(ComPtr<ICoreWebView2Settings>::adopt(new FakeSettings(recorder))) {}

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
    *settings = settings_.get();
    settings_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override {
    recorder_.filters.push_back(text(uri));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                           EventRegistrationToken* token) override {
    return keep(recorder_.resource_requested, handler, token);
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* done) override {
    recorder_.scripts.push_back(text(script));
    if (done != nullptr) done->Invoke(S_OK, L"script");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                         EventRegistrationToken* token) override {
    return keep(recorder_.message_received, handler, token);
  }
  HRESULT STDMETHODCALLTYPE
  add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                         EventRegistrationToken* token) override {
    return keep(recorder_.navigation_starting, handler, token);
  }
  HRESULT STDMETHODCALLTYPE
  add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                              EventRegistrationToken* token) override {
    return keep(recorder_.frame_navigation_starting, handler, token);
  }
  HRESULT STDMETHODCALLTYPE
  add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                         EventRegistrationToken* token) override {
    return keep(recorder_.new_window_requested, handler, token);
  }
  HRESULT STDMETHODCALLTYPE
  add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* handler,
                          EventRegistrationToken* token) override {
    return keep(recorder_.permission_requested, handler, token);
  }
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                               EventRegistrationToken* token) override {
    return keep(recorder_.content_loading, handler, token);
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                              EventRegistrationToken* token) override {
    return keep(recorder_.process_failed, handler, token);
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    recorder_.navigations.push_back(text(uri));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override {
    recorder_.posted.push_back(text(json));
    return S_OK;
  }

 private:
  Recorder& recorder_;
  ComPtr<ICoreWebView2Settings> settings_;
};

class FakeController final : public StubController {
 public:
  FakeController(Recorder& recorder, ComPtr<ICoreWebView2> view)
      : recorder_(recorder), view_(std::move(view)) {}

  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) override {
    *view = view_.get();
    view_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    recorder_.bounds = bounds;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override {
    recorder_.closed = true;
    return S_OK;
  }

 private:
  Recorder& recorder_;
  ComPtr<ICoreWebView2> view_;
};

class FakeEnvironment final : public StubEnvironment {
 public:
  explicit FakeEnvironment(StandIn& world) : world_(world) {}

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* created) override {
    world_.recorder.parent = parent;
    world_.view_ = ComPtr<ICoreWebView2>::adopt(new FakeView(world_.recorder));
    auto controller =
        ComPtr<ICoreWebView2Controller>::adopt(new FakeController(world_.recorder, world_.view_));
    auto handler =
        ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::share(created);
    // Finished from the loop, as WebView2 does; then the test's scenario runs.
    world_.later.post_to_main([handler, controller] { handler->Invoke(S_OK, controller.get()); });
    world_.later.post_to_main([&world = world_] {
      if (world.once_ready) world.once_ready();
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override {
    auto* made = new FakeResponse;
    made->response = {status, text(reason), text(headers), read_all(content)};
    *response = made;
    return S_OK;
  }

 private:
  StandIn& world_;
};

class FakeRequest final : public StubWebResourceRequest {
 public:
  explicit FakeRequest(std::string uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return give(uri_, uri); }

 private:
  std::string uri_;
};

class FakeResourceRequested final : public StubWebResourceRequestedEventArgs {
 public:
  explicit FakeResourceRequested(std::string uri)
      : request_(ComPtr<ICoreWebView2WebResourceRequest>::adopt(new FakeRequest(std::move(uri)))) {}
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
    *request = request_.get();
    request_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
    response_ = ComPtr<ICoreWebView2WebResourceResponse>::share(response);
    return S_OK;
  }
  std::optional<Response> response() const {
    if (!response_) return std::nullopt;
    return static_cast<FakeResponse*>(response_.get())->response;
  }

 private:
  ComPtr<ICoreWebView2WebResourceRequest> request_;
  ComPtr<ICoreWebView2WebResourceResponse> response_;
};

class FakeMessage final : public StubWebMessageReceivedEventArgs {
 public:
  FakeMessage(std::string source, std::optional<std::string> text)
      : source_(std::move(source)), text_(std::move(text)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) override { return give(source_, source); }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* text) override {
    if (!text_) {
      *text = nullptr;
      return E_INVALIDARG;  // as WebView2 answers for a message that is not a string
    }
    return give(*text_, text);
  }

 private:
  std::string source_;
  std::optional<std::string> text_;
};

class FakeNavigation final : public StubNavigationStartingEventArgs {
 public:
  FakeNavigation(std::string uri, bool user) : uri_(std::move(uri)), user_(user) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return give(uri_, uri); }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* user) override {
    *user = user_ ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    cancelled = cancel == TRUE;
    return S_OK;
  }
  bool cancelled = false;

 private:
  std::string uri_;
  bool user_;
};

class FakeNewWindow final : public StubNewWindowRequestedEventArgs {
 public:
  FakeNewWindow(std::string uri, bool user) : uri_(std::move(uri)), user_(user) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return give(uri_, uri); }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* user) override {
    *user = user_ ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL done) override {
    handled = done == TRUE;
    return S_OK;
  }
  bool handled = false;

 private:
  std::string uri_;
  bool user_;
};

class FakePermission final : public StubPermissionRequestedEventArgs {
 public:
  explicit FakePermission(COREWEBVIEW2_PERMISSION_KIND kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    return give("https://flowkiln.invalid/index.html", uri);
  }
  HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* kind) override {
    *kind = kind_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* user) override {
    *user = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE given) override {
    state = given;
    return S_OK;
  }
  COREWEBVIEW2_PERMISSION_STATE state = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;

 private:
  COREWEBVIEW2_PERMISSION_KIND kind_;
};

class FakeProcessFailed final : public StubProcessFailedEventArgs {
 public:
  explicit FakeProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) override {
    *kind = kind_;
    return S_OK;
  }

 private:
  COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

template <typename Args, typename... Given>
ComPtr<Args> make(Given&&... given) {
  return ComPtr<Args>::adopt(new Args(std::forward<Given>(given)...));
}

}  // namespace

WebView2Loader StandIn::loader() {
  return {
      .create_environment =
          [this](PCWSTR folder, ICoreWebView2EnvironmentOptions* options,
                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created) {
            recorder.user_data_folder = text(folder);
            LPWSTR version = nullptr;
            if (options != nullptr) options->get_TargetCompatibleBrowserVersion(&version);
            recorder.target_version = take_text(version);
            auto handler =
                ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::share(created);
            const HRESULT result = environment_result;
            auto environment =
                FAILED(result)
                    ? ComPtr<ICoreWebView2Environment>()
                    : ComPtr<ICoreWebView2Environment>::adopt(new FakeEnvironment(*this));
            later.post_to_main(
                [handler, environment, result] { handler->Invoke(result, environment.get()); });
            return S_OK;
          },
      .browser_version = [](LPWSTR* version) { return give("141.0.3537.57", version); },
  };
}

ICoreWebView2* StandIn::view() const { return view_.get(); }

std::optional<Response> StandIn::request(const std::string& uri) {
  auto args = make<FakeResourceRequested>(uri);
  recorder.resource_requested->Invoke(view(), args.get());
  return args->response();
}

void StandIn::message(const std::string& source, const std::optional<std::string>& text) {
  auto args = make<FakeMessage>(source, text);
  recorder.message_received->Invoke(view(), args.get());
}

bool StandIn::navigation_cancelled(const std::string& uri, bool user_initiated, bool frame) {
  auto args = make<FakeNavigation>(uri, user_initiated);
  (frame ? recorder.frame_navigation_starting : recorder.navigation_starting)
      ->Invoke(view(), args.get());
  return args->cancelled;
}

bool StandIn::new_window_handled(const std::string& uri, bool user_initiated) {
  auto args = make<FakeNewWindow>(uri, user_initiated);
  recorder.new_window_requested->Invoke(view(), args.get());
  return args->handled;
}

COREWEBVIEW2_PERMISSION_STATE StandIn::permission(COREWEBVIEW2_PERMISSION_KIND kind) {
  auto args = make<FakePermission>(kind);
  recorder.permission_requested->Invoke(view(), args.get());
  return args->state;
}

void StandIn::content_loading() {
  auto args = ComPtr<ICoreWebView2ContentLoadingEventArgs>::adopt(new StubContentLoadingEventArgs);
  recorder.content_loading->Invoke(view(), args.get());
}

void StandIn::process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  auto args = make<FakeProcessFailed>(kind);
  recorder.process_failed->Invoke(view(), args.get());
}

}  // namespace stepwright::shell::win32::testing
