// The policy every platform's shell shares, through a fake platform that
// records what it was asked to do: what a WebView2 shell will inherit as is.
#include "shell/shell_base.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

#include "shell/bridge_script.hpp"

namespace stepwright::shell {
namespace {

using nlohmann::json;

// A main loop of the test's own: the pool runs at once, the way back to the
// main thread waits until the fake loop drains it.
class LoopRunner final : public TaskRunner {
 public:
  void run_in_background(std::function<void(std::stop_token)> task) override { task({}); }
  void post_to_main(std::function<void()> task) override { queue.push_back(std::move(task)); }
  // Runs what was posted, and what that posts, until nothing is left.
  void drain() {
    while (!queue.empty()) {
      auto task = std::move(queue.front());
      queue.pop_front();
      task();
    }
  }
  std::deque<std::function<void()>> queue;
};

class FakePlatformShell final : public ShellBase {
 public:
  FakePlatformShell() : ShellBase(AppOrigin{"test-app", "app"}) {}

  std::vector<std::string> calls;
  InjectedScripts scripts;
  std::vector<std::string> delivered;
  std::vector<std::string> opened;
  bool handed_over = false;
  // How the fake view ends: made or not, and whether at once (as on GTK) or
  // later from the loop (as on WebView2).
  std::expected<void, std::string> view = {};
  bool view_at_once = false;
  // Run by the fake event loop once the view is ready, as the platform's
  // callbacks would run; what they post runs after.
  std::function<void(FakePlatformShell&)> while_running = [](FakePlatformShell&) {};
  LoopRunner runner;

  using ShellBase::allow_navigation;
  using ShellBase::allow_permission;
  using ShellBase::fail;
  using ShellBase::handle_page_message;
  using ShellBase::later_start;
  using ShellBase::page_replaced;
  using ShellBase::serve;

 private:
  bool hand_over_impl(const AppConfig&) override {
    calls.push_back("hand over");
    return handed_over;
  }
  std::string relay_script_impl() const override { return "relay();"; }
  TaskRunner& task_runner_impl() override { return runner; }
  std::expected<void, std::string> create_window_impl(const WindowSettings& window) override {
    calls.push_back("window " + window.label);
    return {};
  }
  void create_view_impl(const AppConfig&, const InjectedScripts& given) override {
    calls.push_back("view");
    scripts = given;
    if (view_at_once) return view_ready(view);
    runner.post_to_main([this] { view_ready(view); });
  }
  void run_loop_impl() override {
    calls.push_back("loop");
    runner.drain();
    if (!ended_) while_running(*this);
    runner.drain();
  }
  void end_loop_impl() override {
    calls.push_back("end loop");
    ended_ = true;
  }
  void block_page_zoom_impl() override { calls.push_back("block zoom"); }
  void navigate_impl(const std::string& url) override { calls.push_back("navigate " + url); }
  void show_impl(const WindowSettings&) override { calls.push_back("show"); }
  void bring_forward_impl() override { calls.push_back("bring forward"); }
  void deliver_impl(const std::string& detail) override { delivered.push_back(detail); }
  void open_file_dialog_impl(const FileDialogOptions&, BridgeReplyCallback reply) override {
    calls.push_back("file dialog");
    reply(std::optional<json>("C:\\chosen.json"));
  }
  Status open_url_impl(const std::string& url) override {
    opened.push_back(url);
    return {};
  }

  bool ended_ = false;
};

AppConfig config_with(const Dispatcher& dispatcher, bool page_zoom, bool visible) {
  AppConfig config;
  config.window.label = "main";
  config.window.page_zoom = page_zoom;
  config.window.visible = visible;
  config.entry_path = "/index.html";
  config.backend_url = "https://backend.example";
  config.dispatcher = &dispatcher;
  return config;
}

class ShellBaseTest : public ::testing::Test {
 protected:
  // Runs the shell; inside its loop, sends the page message and keeps the answers.
  std::vector<std::string> message(std::string_view page_url, std::optional<std::string> text) {
    std::vector<std::string> answers;
    shell_.while_running = [&](FakePlatformShell& shell) {
      shell.handle_page_message(page_url, text,
                                [&](std::string given) { answers.push_back(std::move(given)); });
    };
    EXPECT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
    return answers;
  }

  Dispatcher dispatcher_{SigningService{"http://127.0.0.1:9/sign", "http://127.0.0.1:9"}};
  FakePlatformShell shell_;
};

// The view is ready only from the loop, as on WebView2: the window exists
// first, and the page loads and shows once the view does.
TEST_F(ShellBaseTest, BuildsInOrderAndSwitchesZoomAndShowingBySettings) {
  ASSERT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(shell_.calls,
            (std::vector<std::string>{"hand over", "window main", "view", "loop", "block zoom",
                                      "navigate test-app://app/index.html", "show"}));
  FakePlatformShell zoomable;
  ASSERT_TRUE(zoomable.run(config_with(dispatcher_, true, false)));
  EXPECT_EQ(zoomable.calls, (std::vector<std::string>{"hand over", "window main", "view", "loop",
                                                      "navigate test-app://app/index.html"}));
  // A view made at once, as on GTK: all of it before the loop.
  FakePlatformShell at_once;
  at_once.view_at_once = true;
  ASSERT_TRUE(at_once.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(at_once.calls,
            (std::vector<std::string>{"hand over", "window main", "view", "block zoom",
                                      "navigate test-app://app/index.html", "show", "loop"}));
  // A running instance took the start over: nothing is built, and that is success.
  FakePlatformShell second;
  second.handed_over = true;
  EXPECT_TRUE(second.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(second.calls, std::vector<std::string>{"hand over"});
  FakePlatformShell without_dispatcher;
  AppConfig config = config_with(dispatcher_, false, true);
  config.dispatcher = nullptr;
  EXPECT_EQ(without_dispatcher.run(config).error(), "no command dispatcher was installed");
  EXPECT_TRUE(without_dispatcher.calls.empty());
}

TEST_F(ShellBaseTest, AViewThatCannotBeMadeEndsTheRunWithItsDescription) {
  shell_.view = std::unexpected("could not find the WebView2 Runtime");
  EXPECT_EQ(shell_.run(config_with(dispatcher_, false, true)),
            std::unexpected("could not find the WebView2 Runtime"));
  EXPECT_EQ(shell_.calls,
            (std::vector<std::string>{"hand over", "window main", "view", "loop", "end loop"}));
  // Refused at once: the loop never runs.
  FakePlatformShell at_once;
  at_once.view_at_once = true;
  at_once.view = std::unexpected("the web view could not be created");
  EXPECT_EQ(at_once.run(config_with(dispatcher_, false, true)),
            std::unexpected("the web view could not be created"));
  EXPECT_EQ(at_once.calls, (std::vector<std::string>{"hand over", "window main", "view"}));
}

TEST_F(ShellBaseTest, AFailureWhileRunningEndsTheLoopWithIt) {
  shell_.while_running = [](FakePlatformShell& shell) {
    shell.fail("the web view's content process ended unexpectedly");
    shell.fail("a second failure does not replace the first");
  };
  EXPECT_EQ(shell_.run(config_with(dispatcher_, false, true)),
            std::unexpected("the web view's content process ended unexpectedly"));
  EXPECT_EQ(shell_.calls.back(), "end loop");
}

TEST_F(ShellBaseTest, InjectsBothScriptsAndHashesBothIntoThePolicy) {
  ASSERT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(shell_.scripts.bridge, bridge_script());
  EXPECT_EQ(shell_.scripts.relay, "relay();");
  // Served pages carry the policy of the backend and of exactly these scripts;
  // a table without the page answers why.
  EXPECT_EQ(shell_.serve("test-app://app/", "/").error(), "The application's page is missing.");
  EXPECT_EQ(shell_.serve("other-app://app/", "/").error(),
            "The address is not part of the application.");
}

TEST_F(ShellBaseTest, AnswersOnlyItsOwnPageAndAlwaysNamesTheRequest) {
  const std::string request = R"({"id": 7, "message": {"kind": "start-deep-links"}})";
  using Answers = std::vector<std::string>;
  EXPECT_EQ(message("test-app://app/index.html", request), Answers{R"({"id":7,"ok":true})"});
  const std::string refused =
      R"({"error":"The host answers only its own page.","id":7,"ok":false})";
  for (const std::string url : {"https://elsewhere.example/", "test-app://app.evil/", ""}) {
    EXPECT_EQ(message(url, request), Answers{refused}) << url;
  }
  const std::string not_understood =
      R"({"error":"The host did not understand the request.","id":7,"ok":false})";
  // Text the JSON reader refuses as a whole is refused under the id it names first.
  EXPECT_EQ(message("test-app://app/", "{\"id\": 7, \"message\": \"\\ud800\"}"),
            Answers{not_understood});
  EXPECT_EQ(message("test-app://app/", R"({"id": 7, "message": {"kind": "open-url")"),
            Answers{not_understood});
  // With an id but no message, the request is answered, and refused there.
  EXPECT_EQ(message("test-app://app/", R"({"id": 7})"), Answers{not_understood});
  // Without an id no answer could reach a request: nothing is answered.
  for (const std::optional<std::string>& text :
       {std::optional<std::string>("not json"), std::optional<std::string>(R"(["id", 7])"),
        std::optional<std::string>(R"({"id": "7", "message": {}})"),
        std::optional<std::string>(R"({"message": {"id": 7}})"), std::optional<std::string>()}) {
    EXPECT_EQ(message("test-app://app/", text), Answers{}) << text.value_or("(not text)");
  }
}

// Request ids start again on a new page, so a late answer to the old page
// could settle a request of the new one: it is dropped instead.
TEST_F(ShellBaseTest, DropsAnswersToAPageThatWasReplaced) {
  std::vector<std::string> answers;
  shell_.while_running = [&](FakePlatformShell& shell) {
    const auto keep = [&](std::string given) { answers.push_back(std::move(given)); };
    shell.handle_page_message("test-app://app/",
                              R"({"id": 1, "message": {"kind": "open-file-dialog"}})", keep);
    shell.page_replaced();
    shell.handle_page_message("test-app://app/",
                              R"({"id": 1, "message": {"kind": "start-deep-links"}})", keep);
  };
  ASSERT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(answers, std::vector<std::string>{R"({"id":1,"ok":true})"});
}

// WebView2 allows no nested loop inside its handlers: the dialog opens from the
// loop, after the page's message has been handled.
TEST_F(ShellBaseTest, OpensTheFileDialogAfterThePagesMessageWasHandled) {
  std::vector<std::string> answers;
  std::vector<std::string> calls_after_message;
  shell_.while_running = [&](FakePlatformShell& shell) {
    shell.handle_page_message("test-app://app/",
                              R"({"id": 3, "message": {"kind": "open-file-dialog"}})",
                              [&](std::string given) { answers.push_back(std::move(given)); });
    calls_after_message = shell.calls;
  };
  ASSERT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(calls_after_message.back(), "show");
  EXPECT_EQ(shell_.calls.back(), "file dialog");
  EXPECT_EQ(answers, std::vector<std::string>{R"({"id":3,"ok":true,"value":"C:\\chosen.json"})"});
}

TEST_F(ShellBaseTest, EventsReachOnlyTheCurrentPagesListeners) {
  shell_.while_running = [](FakePlatformShell& shell) {
    shell.handle_page_message(
        "test-app://app/", R"({"id": 1, "message": {"kind": "listen", "event": "new-deep-link"}})",
        [](auto) {});
    shell.emit("new-deep-link", json::array({"stepwright://auth?code=1"}));
    shell.emit("other-event", 1);
    shell.page_replaced();
    shell.emit("new-deep-link", json::array({"stepwright://auth?code=2"}));
  };
  ASSERT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(shell_.delivered,
            std::vector<std::string>{R"({"listener":1,"payload":["stepwright://auth?code=1"]})"});
}

// A later start's link that arrives before the page listens waits for it, even
// across a reload; one that arrives after reaches the listener at once. The
// window comes forward once it is shown.
TEST_F(ShellBaseTest, HandsALaterStartsLinkToThePageOnceItListens) {
  std::vector<std::string> answers;
  std::vector<std::string> delivered_before_listening;
  shell_.view_at_once = true;
  shell_.while_running = [&](FakePlatformShell& shell) {
    shell.later_start(std::vector<std::string>{"stepwright://auth?code=1"});
    shell.later_start(std::nullopt);  // a start without a link only brings the window forward
    shell.page_replaced();
    delivered_before_listening = shell.delivered;
    shell.handle_page_message(
        "test-app://app/", R"({"id": 1, "message": {"kind": "listen", "event": "new-deep-link"}})",
        [&](std::string given) { answers.push_back(std::move(given)); });
    shell.later_start(std::vector<std::string>{"stepwright://auth?code=2"});
  };
  ASSERT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
  EXPECT_TRUE(delivered_before_listening.empty());
  EXPECT_EQ(answers, std::vector<std::string>{R"({"id":1,"ok":true,"value":1})"});
  EXPECT_EQ(shell_.delivered,
            (std::vector<std::string>{R"({"listener":1,"payload":["stepwright://auth?code=1"]})",
                                      R"({"listener":1,"payload":["stepwright://auth?code=2"]})"}));
  EXPECT_EQ(std::ranges::count(shell_.calls, "bring forward"), 3);
}

TEST_F(ShellBaseTest, ALaterStartBeforeTheWindowShowsLeavesItWhereItIs) {
  FakePlatformShell hidden;
  hidden.while_running = [](FakePlatformShell& shell) {
    shell.later_start(std::vector<std::string>{"stepwright://auth?code=1"});
  };
  ASSERT_TRUE(hidden.run(config_with(dispatcher_, false, false)));
  EXPECT_EQ(std::ranges::count(hidden.calls, "bring forward"), 0);
  EXPECT_TRUE(hidden.delivered.empty());
}

TEST_F(ShellBaseTest, RefusesEveryPermissionThePageMightAskFor) {
  for (const char* permission : {"camera", "microphone", "geolocation", "notifications",
                                 "clipboard-read", "file-read-write", ""}) {
    EXPECT_FALSE(FakePlatformShell::allow_permission(permission)) << permission;
  }
}

TEST_F(ShellBaseTest, NavigationStaysOnTheOriginAndOnlyChosenAddressesLeave) {
  struct Case {
    const char* uri;
    bool user_gesture;
    bool new_window;
    bool allowed;
    bool opened;
  };
  const Case cases[] = {
      {"test-app://app/about", false, false, true, false},
      {"test-app://app/about", true, true, false, false},
      {"test-app://app/about", false, true, false, false},
      {"https://example.com/", true, false, false, true},
      {"https://example.com/", false, false, false, false},
      {"mailto:a@example.com", true, true, false, true},
      {"file:///etc/passwd", true, false, false, false},
  };
  for (const auto& c : cases) {
    shell_.opened.clear();
    EXPECT_EQ(shell_.allow_navigation(c.uri, c.user_gesture, c.new_window), c.allowed) << c.uri;
    EXPECT_EQ(shell_.opened.size(), c.opened ? 1u : 0u) << c.uri;
  }
}

TEST(AppOrigin, ContainsOnlyAddressesOfItsSchemeAndHost) {
  const AppOrigin origin{"flowkiln-app", "app"};
  EXPECT_EQ(origin.url("/index.html"), "flowkiln-app://app/index.html");
  const std::pair<std::string_view, bool> cases[] = {
      {"flowkiln-app://app", true},        {"flowkiln-app://app/x?y#z", true},
      {"flowkiln-app://app?q", true},      {"flowkiln-app://app#f", true},
      {"flowkiln-app://app.evil/", false}, {"flowkiln-app://app@x/", false},
      {"flowkiln-app://ap/", false},       {"https://app/", false},
  };
  for (const auto& [uri, inside] : cases) EXPECT_EQ(origin.contains(uri), inside) << uri;
}

TEST(AppOrigin, TakesThePathOfItsOwnAddressesOnly) {
  const AppOrigin origin{"https", "flowkiln.invalid"};
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"https://flowkiln.invalid", "/"},
      {"https://flowkiln.invalid?q", "/"},
      {"https://flowkiln.invalid/", "/"},
      {"https://flowkiln.invalid/assets/a%20b.js?v=1#top", "/assets/a%20b.js"},
      {"https://flowkiln.invalid/auth/callback#x", "/auth/callback"},
      {"https://flowkiln.invalid.example/index.html", ""},
      {"http://flowkiln.invalid/index.html", ""},
  };
  for (const auto& [uri, path] : cases) EXPECT_EQ(origin.path_of(uri), path) << uri;
}

// The page finds the host's bridge object under its BRIDGE_NAME.
TEST(BridgeScript, DefinesTheGlobalThePageLooksFor) {
  std::ifstream source(STEPWRIGHT_BRIDGE_TS);
  ASSERT_TRUE(source) << STEPWRIGHT_BRIDGE_TS;
  const std::string text(std::istreambuf_iterator<char>(source), {});
  std::smatch found;
  ASSERT_TRUE(
      std::regex_search(text, found, std::regex(R"(export const BRIDGE_NAME = '([^']+)';)")));
  EXPECT_EQ(found[1].str(), bridge_global_name);
  EXPECT_TRUE(bridge_script().contains("Object.defineProperty(window, '" +
                                       std::string(bridge_global_name) + "'"));
}

}  // namespace
}  // namespace stepwright::shell
