// The Windows shell's glue against a stand-in of the web view: the shell runs
// for real (its window, its loop, its single-instance window, its runner), and
// a test build's loader hands it fake WebView2 objects that record what it asks
// and fire the events it listens to. Run under Wine with a display.
#include "shell/win32/win32_shell.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/windows/wide_text.hpp"
#include "shell/bridge_script.hpp"
#include "shell/win32/bridge_relay.hpp"
#include "shell/win32/environment_options.hpp"
#include "shell/win32/tests/web_view_stand_in.hpp"

namespace stepwright::shell::win32::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::windows::utf8_from_wide;

const std::string kPage = "<!doctype html><title>Stepwright</title>";
const std::string kScript = "export const invokeCommand = 1;";
const std::string kPageUrl = "https://flowkiln.invalid/index.html";
const std::string kDownloadPage = "https://download.example/webview2";

std::span<const unsigned char> bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Runs the thread's messages until done() holds, at most ten seconds: what a
// scenario waits for arrives through the loop (another thread's message).
bool pump_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    ::Sleep(5);
  }
  return true;
}

// Runs the thread's messages for a while, for what is to arrive or not.
void pump_for(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  pump_until([&] { return std::chrono::steady_clock::now() > end; });
}

class Win32ShellTest : public ::testing::Test {
 protected:
  Win32ShellTest() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

  // Runs the shell on the stand-in. The scenario runs from the loop once the
  // view is ready; then the window is closed, which ends the run.
  std::expected<void, std::string> run(std::function<void()> scenario = [] {}) {
    stand_in_.once_ready = [this, scenario = std::move(scenario)] {
      scenario();
      ::PostMessageW(stand_in_.recorder.parent, WM_CLOSE, 0, 0);
    };
    Win32Shell shell(services());
    auto ran = shell.run(config());
    failure_shown_ = shell.failure_shown();
    return ran;
  }

  Win32Services services() {
    return {
        .load_webview2 = [this]() -> std::expected<WebView2Loader, std::string> {
          if (loader_failure_) return std::unexpected(*loader_failure_);
          auto loader = stand_in_.loader();
          if (no_runtime_) {
            loader.browser_version = [](LPWSTR* version) {
              *version = nullptr;
              return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            };
          }
          return loader;
        },
        .show_missing_runtime =
            [this](HWND, const std::string& page, const std::function<void(const std::string&)>&) {
              missing_runtime_shown_.push_back(page);
            },
        .open_url = [this](const std::string& url) -> Status {
          opened_.push_back(url);
          return {};
        },
    };
  }

  AppConfig config() const {
    AppConfig config;
    config.identity.identifier = std::string("com.example.flowkiln-test.") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    config.window = {.label = "main",
                     .title = "Flowkiln \u2014 Build Apple Shortcuts for iPhone",
                     .width = 600,
                     .height = 820,
                     .min_width = 420,
                     .min_height = 640,
                     .visible = visible_};
    config.entry_path = "/index.html";
    config.assets = assets_;
    config.backend_url = "https://backend.example";
    config.dispatcher = &dispatcher_;
    config.start_deep_links = start_links_;
    config.runtime_download_page = kDownloadPage;
    return config;
  }

  // One message from the page; what the shell posted back for it.
  std::vector<json> send(const json& request, const std::string& source = kPageUrl) {
    const auto before = stand_in_.recorder.posted.size();
    stand_in_.message(source, request.dump());
    return posted_since(before);
  }

  std::vector<json> posted_since(std::size_t before) const {
    std::vector<json> answers;
    const auto& posted = stand_in_.recorder.posted;
    for (auto i = before; i < posted.size(); ++i) answers.push_back(json::parse(posted[i]));
    return answers;
  }

  // A later start of the application, from another thread as from another
  // process: it finds this one's window and hands it its link.
  SingleInstance::Role second_start(const StartDeepLinks& links) {
    std::atomic<int> role = -1;
    const std::string identifier = config().identity.identifier;
    std::thread second([&] {
      SingleInstance later;
      role = static_cast<int>(later.claim(identifier, links, [](const StartDeepLinks&) {}));
    });
    EXPECT_TRUE(pump_until([&] { return role >= 0; }));
    second.join();
    // Its link reaches the shell from the loop.
    pump_for(200ms);
    return static_cast<SingleInstance::Role>(role.load());
  }

  Dispatcher dispatcher_{SigningService{"http://127.0.0.1:9/sign", "http://127.0.0.1:9"}};
  std::vector<EmbeddedAsset> assets_ = {{"/index.html", bytes(kPage)},
                                        {"/assets/core.js", bytes(kScript)}};
  StartDeepLinks start_links_;
  // Shown only where a test looks at the window: under Wine without a window
  // manager, each shown window takes seconds to close.
  bool visible_ = false;
  std::optional<std::string> loader_failure_;
  bool no_runtime_ = false;
  StandIn stand_in_;
  std::vector<std::string> missing_runtime_shown_;
  std::vector<std::string> opened_;
  bool failure_shown_ = false;
};

TEST_F(Win32ShellTest, MakesTheViewFromTheLoopAndLoadsTheEntryPage) {
  RECT client{};
  RECT after_shrinking{};
  std::wstring title(128, L'\0');
  bool visible = false;
  visible_ = true;
  ASSERT_TRUE(run([&] {
    HWND window = stand_in_.recorder.parent;
    visible = ::IsWindowVisible(window);
    title.resize(::GetWindowTextW(window, title.data(), static_cast<int>(title.size())));
    ::GetClientRect(window, &client);
    // The minimum size holds.
    ::SetWindowPos(window, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    ::GetClientRect(window, &after_shrinking);
  }));
  const Recorder& asked = stand_in_.recorder;
  EXPECT_TRUE(asked.user_data_folder.ends_with("\\" + config().identity.identifier))
      << asked.user_data_folder;
  EXPECT_EQ(asked.target_version, utf8_from_wide(kOldestRuntime));
  EXPECT_EQ(asked.filters, std::vector<std::string>{"https://flowkiln.invalid/*"});
  EXPECT_EQ(asked.scripts, (std::vector<std::string>{bridge_script(), relay_script(kAppOrigin)}));
  EXPECT_EQ(asked.navigations, std::vector<std::string>{kPageUrl});
  EXPECT_EQ(asked.zoom_control, FALSE);
  EXPECT_EQ(asked.dev_tools, FALSE);
  EXPECT_TRUE(asked.closed);  // the controller closes with the window

  EXPECT_TRUE(visible);
  EXPECT_EQ(utf8_from_wide(title), "Flowkiln \u2014 Build Apple Shortcuts for iPhone");
  // Logical pixels at Wine's 96 DPI; the view fills the client area.
  EXPECT_EQ(client.right - client.left, 600);
  EXPECT_EQ(client.bottom - client.top, 820);
  EXPECT_GE(after_shrinking.right - after_shrinking.left, 420);
  EXPECT_GE(after_shrinking.bottom - after_shrinking.top, 640);
  EXPECT_EQ(asked.bounds.right - asked.bounds.left, after_shrinking.right - after_shrinking.left);
}

TEST_F(Win32ShellTest, ServesTheEmbeddedPageWithItsPolicyAndContentType) {
  std::optional<Response> page, script, callback;
  ASSERT_TRUE(run([&] {
    page = stand_in_.request("https://flowkiln.invalid/");
    script = stand_in_.request("https://flowkiln.invalid/assets/core.js?v=1");
    callback = stand_in_.request("https://flowkiln.invalid/auth/callback?code=1");
  }));
  ASSERT_TRUE(page && script && callback);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, kPage);
  EXPECT_TRUE(page->headers.starts_with("Content-Type: text/html\r\nContent-Security-Policy: "))
      << page->headers;
  EXPECT_TRUE(
      page->headers.contains("connect-src 'self' https://backend.example wss://backend.example;"))
      << page->headers;
  // The two injected scripts are admitted by their hashes.
  EXPECT_TRUE(page->headers.contains("script-src 'self' 'sha256-")) << page->headers;
  EXPECT_EQ(script->status, 200);
  EXPECT_EQ(script->headers, "Content-Type: text/javascript");
  EXPECT_EQ(script->body, kScript);
  // Every other path of the origin is the entry page, as on Linux.
  EXPECT_EQ(callback->body, kPage);
}

TEST_F(Win32ShellTest, AnswersWhatIsNotEmbeddedWith404) {
  assets_ = {{"/assets/core.js", bytes(kScript)}};  // a build without its page
  std::optional<Response> missing, elsewhere;
  ASSERT_TRUE(run([&] {
    missing = stand_in_.request("https://flowkiln.invalid/unknown");
    elsewhere = stand_in_.request("https://flowkiln.invalid.example/");
  }));
  ASSERT_TRUE(missing && elsewhere);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->body, "The application's page is missing.");
  EXPECT_EQ(elsewhere->status, 404);
  EXPECT_EQ(elsewhere->body, "The address is not part of the application.");
}

TEST_F(Win32ShellTest, CarriesThePagesMessagesToTheDispatcherAndAnswersAsJson) {
  std::vector<json> decoded, foreign, not_text;
  ASSERT_TRUE(run([&] {
    decoded = send(
        {{"id", 1},
         {"message", {{"kind", "invoke"}, {"command", "read_project"}, {"args", {{"path", 5}}}}}});
    foreign = send({{"id", 2}, {"message", {{"kind", "start-deep-links"}}}},
                   "https://elsewhere.example/");
    const auto before = stand_in_.recorder.posted.size();
    stand_in_.message(kPageUrl, std::nullopt);
    not_text = posted_since(before);
  }));
  EXPECT_EQ(decoded, std::vector<json>{json::parse(
                         R"({"id":1,"ok":false,"error":"invalid args `path` for command )"
                         R"(`read_project`: invalid type: integer `5`, expected a string"})")});
  EXPECT_EQ(foreign, std::vector<json>{json::parse(
                         R"({"id":2,"ok":false,"error":"The host answers only its own page."})")});
  EXPECT_TRUE(not_text.empty());
}

TEST_F(Win32ShellTest, KeepsTheViewOnTheOriginAndSendsChosenAddressesToTheBrowser) {
  struct Case {
    const char* uri;
    bool user;
    bool frame;
    bool cancelled;
  };
  const Case cases[] = {
      {"https://flowkiln.invalid/about", false, false, false},
      {"https://example.com/", false, false, true},
      {"https://example.com/chosen", true, false, true},
      {"https://example.com/in-a-frame", true, true, true},
      {"file:///C:/Windows/win.ini", true, false, true},
  };
  std::vector<bool> cancelled;
  ASSERT_TRUE(run([&] {
    for (const auto& c : cases)
      cancelled.push_back(stand_in_.navigation_cancelled(c.uri, c.user, c.frame));
  }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cancelled[i], cases[i].cancelled) << cases[i].uri;
  }
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/chosen"});
}

TEST_F(Win32ShellTest, OpensNoWindowAndSendsANewWindowsAddressToTheBrowser) {
  std::vector<bool> handled;
  ASSERT_TRUE(run([&] {
    handled.push_back(stand_in_.new_window_handled("https://example.com/docs", true));
    handled.push_back(stand_in_.new_window_handled("https://example.com/popup", false));
    handled.push_back(stand_in_.new_window_handled("https://flowkiln.invalid/index.html", true));
  }));
  // Handled by the shell, with no new window given: WebView2 opens none.
  EXPECT_EQ(handled, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/docs"});
}

TEST_F(Win32ShellTest, DeniesEveryPermissionOutsideTheAllowList) {
  const COREWEBVIEW2_PERMISSION_KIND kinds[] = {
      COREWEBVIEW2_PERMISSION_KIND_CAMERA,
      COREWEBVIEW2_PERMISSION_KIND_MICROPHONE,
      COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION,
      COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS,
      COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ,
      COREWEBVIEW2_PERMISSION_KIND_FILE_READ_WRITE,
      COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION,
  };
  std::vector<COREWEBVIEW2_PERMISSION_STATE> states;
  ASSERT_TRUE(run([&] {
    for (const auto kind : kinds) states.push_back(stand_in_.permission(kind));
  }));
  EXPECT_EQ(states, std::vector<COREWEBVIEW2_PERMISSION_STATE>(std::size(kinds),
                                                               COREWEBVIEW2_PERMISSION_STATE_DENY));
}

TEST_F(Win32ShellTest, AnswersTheStartDeepLink) {
  start_links_ = std::vector<std::string>{"stepwright://auth?code=start"};
  std::vector<json> answer;
  ASSERT_TRUE(run([&] {
    answer = send({{"id", 1}, {"message", {{"kind", "start-deep-links"}}}});
  }));
  EXPECT_EQ(answer, std::vector<json>{json::parse(
                        R"({"id":1,"ok":true,"value":["stepwright://auth?code=start"]})")});
}

// A second start hands its link over and ends; the page hears of it through
// its new-deep-link listener, at once or as soon as it listens.
TEST_F(Win32ShellTest, HandsASecondStartsLinkToThePage) {
  std::vector<SingleInstance::Role> roles;
  std::vector<json> listened, early, late;
  ASSERT_TRUE(run([&] {
    // Before the page listens: the link waits, and follows the listen answer.
    auto before = stand_in_.recorder.posted.size();
    roles.push_back(second_start(std::vector<std::string>{"stepwright://auth?code=early"}));
    EXPECT_EQ(stand_in_.recorder.posted.size(), before);
    listened = send({{"id", 1}, {"message", {{"kind", "listen"}, {"event", "new-deep-link"}}}});
    // After: it arrives at once.
    before = stand_in_.recorder.posted.size();
    roles.push_back(second_start(std::vector<std::string>{"stepwright://auth?code=late"}));
    pump_until([&] { return stand_in_.recorder.posted.size() > before; });
    late = posted_since(before);
  }));
  EXPECT_EQ(roles, (std::vector<SingleInstance::Role>{SingleInstance::Role::kHandedOff,
                                                      SingleInstance::Role::kHandedOff}));
  ASSERT_EQ(listened.size(), 2u);
  const json listener = listened[0].at("value");
  EXPECT_EQ(listened[0], (json{{"id", 1}, {"ok", true}, {"value", listener}}));
  EXPECT_EQ(listened[1], (json{{"listener", listener},
                               {"payload", json::array({"stepwright://auth?code=early"})}}));
  const json late_event = {{"listener", listener},
                           {"payload", json::array({"stepwright://auth?code=late"})}};
  EXPECT_EQ(late, std::vector<json>{late_event});
}

TEST_F(Win32ShellTest, ShowsTheMissingRuntimeDialogWhenTheLoaderIsMissing) {
  loader_failure_ = "WebView2Loader.dll could not be loaded: File not found. (os error 2)";
  EXPECT_EQ(run(), std::unexpected(*loader_failure_));
  EXPECT_EQ(missing_runtime_shown_, std::vector<std::string>{kDownloadPage});
  EXPECT_TRUE(failure_shown_);
  EXPECT_TRUE(stand_in_.recorder.navigations.empty());
}

TEST_F(Win32ShellTest, ShowsTheMissingRuntimeDialogWhenNoRuntimeIsInstalled) {
  no_runtime_ = true;
  const auto ran = run();
  ASSERT_FALSE(ran);
  EXPECT_TRUE(ran.error().starts_with("could not find the WebView2 Runtime: ")) << ran.error();
  EXPECT_EQ(missing_runtime_shown_, std::vector<std::string>{kDownloadPage});
  EXPECT_TRUE(failure_shown_);
}

TEST_F(Win32ShellTest, ShowsTheMissingRuntimeDialogWhenNoRuntimeIsCompatible) {
  // Creating the environment finds no runtime new enough, from the loop.
  stand_in_.environment_result = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  const auto ran = run();
  ASSERT_FALSE(ran);
  EXPECT_TRUE(ran.error().starts_with("could not find the WebView2 Runtime: ")) << ran.error();
  EXPECT_EQ(missing_runtime_shown_, std::vector<std::string>{kDownloadPage});
}

TEST_F(Win32ShellTest, OtherFailuresToMakeTheViewShowNoDialog) {
  stand_in_.environment_result = E_ACCESSDENIED;
  const auto ran = run();
  ASSERT_FALSE(ran);
  EXPECT_TRUE(ran.error().starts_with("the web view's environment could not be created: "))
      << ran.error();
  EXPECT_TRUE(missing_runtime_shown_.empty());
  EXPECT_FALSE(failure_shown_);
}

TEST_F(Win32ShellTest, EndsWhenTheContentProcessEnds) {
  EXPECT_EQ(run([&] {
              // WebView2 starts a new GPU process by itself; that changes nothing.
              stand_in_.process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED);
              stand_in_.process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
            }),
            std::unexpected("the web view's content process ended unexpectedly"));
  EXPECT_FALSE(failure_shown_);
}

// A reply from the pool runs on the main thread, from the loop, and the task
// that made it is destroyed there too.
TEST(MessageWindowRunner, BringsEveryTaskBackToTheMainThread) {
  const auto main_thread = std::this_thread::get_id();
  std::thread::id pool_thread, reply_thread, destroyed_on;
  bool replied = false;
  struct Witness {
    explicit Witness(std::thread::id* where) : destroyed_on(where) {}
    ~Witness() { *destroyed_on = std::this_thread::get_id(); }
    std::thread::id* destroyed_on;
  };
  {
    MessageWindowRunner runner;
    auto witness = std::make_shared<Witness>(&destroyed_on);
    runner.run_in_background([&, witness](std::stop_token) {
      pool_thread = std::this_thread::get_id();
      runner.post_to_main([&] {
        reply_thread = std::this_thread::get_id();
        replied = true;
      });
    });
    witness.reset();
    EXPECT_TRUE(pump_until([&] { return replied && destroyed_on != std::thread::id(); }));
  }
  EXPECT_NE(pool_thread, main_thread);
  EXPECT_EQ(reply_thread, main_thread);
  EXPECT_EQ(destroyed_on, main_thread);
}

}  // namespace
}  // namespace stepwright::shell::win32::testing
