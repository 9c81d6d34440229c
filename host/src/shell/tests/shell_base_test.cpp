// The policy every platform's shell shares, through a fake platform that
// records what it was asked to do: what a WebView2 shell will inherit as is.
#include "shell/shell_base.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

#include "bridge/immediate_task_runner.hpp"
#include "shell/bridge_script.hpp"

namespace stepwright::shell {
namespace {

using nlohmann::json;

class FakePlatformShell final : public ShellBase {
 public:
  FakePlatformShell() : ShellBase(AppOrigin{"test-app", "app"}) {}

  std::vector<std::string> calls;
  InjectedScripts scripts;
  std::vector<std::string> delivered;
  std::vector<std::string> opened;
  bool handed_over = false;
  // Run by the fake event loop, as the platform's callbacks would run.
  std::function<void(FakePlatformShell&)> while_running = [](FakePlatformShell&) {};

  using ShellBase::allow_navigation;
  using ShellBase::handle_page_message;
  using ShellBase::page_replaced;
  using ShellBase::serve;

 private:
  bool hand_over_impl(const AppConfig&) override {
    calls.push_back("hand over");
    return handed_over;
  }
  std::string relay_script_impl() const override { return "relay();"; }
  TaskRunner& task_runner_impl() override { return runner_; }
  std::expected<void, std::string> create_view_impl(const AppConfig&,
                                                    const InjectedScripts& given) override {
    calls.push_back("view");
    scripts = given;
    return {};
  }
  void block_page_zoom_impl() override { calls.push_back("block zoom"); }
  std::expected<void, std::string> create_window_impl(const WindowSettings& window) override {
    calls.push_back("window " + window.label);
    return {};
  }
  void navigate_impl(const std::string& url) override { calls.push_back("navigate " + url); }
  void show_impl(const WindowSettings&) override { calls.push_back("show"); }
  std::expected<void, std::string> run_loop_impl() override {
    calls.push_back("loop");
    while_running(*this);
    return {};
  }
  void deliver_impl(const std::string& detail) override { delivered.push_back(detail); }
  void open_file_dialog_impl(const FileDialogOptions&, BridgeReplyCallback reply) override {
    reply(std::optional<json>());
  }
  Status open_url_impl(const std::string& url) override {
    opened.push_back(url);
    return {};
  }

  ImmediateTaskRunner runner_;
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
  // Runs the shell; inside its loop, sends the page message and keeps the answer.
  std::optional<std::expected<std::string, std::string>> message(std::string_view page_url,
                                                                 std::optional<std::string> text) {
    std::optional<std::expected<std::string, std::string>> answer;
    shell_.while_running = [&](FakePlatformShell& shell) {
      shell.handle_page_message(page_url, text, [&](auto given) { answer = std::move(given); });
    };
    EXPECT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
    return answer;
  }

  Dispatcher dispatcher_{SigningService{"http://127.0.0.1:9/sign", "http://127.0.0.1:9"}};
  FakePlatformShell shell_;
};

TEST_F(ShellBaseTest, BuildsInOrderAndSwitchesZoomAndShowingBySettings) {
  ASSERT_TRUE(shell_.run(config_with(dispatcher_, false, true)));
  EXPECT_EQ(shell_.calls,
            (std::vector<std::string>{"hand over", "view", "block zoom", "window main",
                                      "navigate test-app://app/index.html", "show", "loop"}));
  FakePlatformShell zoomable;
  ASSERT_TRUE(zoomable.run(config_with(dispatcher_, true, false)));
  EXPECT_EQ(zoomable.calls,
            (std::vector<std::string>{"hand over", "view", "window main",
                                      "navigate test-app://app/index.html", "loop"}));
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

TEST_F(ShellBaseTest, AnswersOnlyWellFormedMessagesOfItsOwnPage) {
  const std::string request = R"({"id": 7, "message": {"kind": "start-deep-links"}})";
  using Answer = std::expected<std::string, std::string>;
  EXPECT_EQ(message("test-app://app/index.html", request), Answer(R"({"id":7,"ok":true})"));
  const std::string refused = "The host answers only its own page.";
  const std::string not_understood = "The host did not understand the request.";
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"https://elsewhere.example/", request},
      {"test-app://app.evil/", request},
      {"", request},
      {"test-app://app/", std::nullopt},
  };
  for (const auto& [url, text] : cases) {
    EXPECT_EQ(message(url, text), std::unexpected(refused)) << url;
  }
  for (const std::string text : {"not json", R"({"id": "7", "message": {}})", R"(["id", 7])",
                                 "{\"id\": 7, \"message\": \"\\ud800\"}"}) {
    EXPECT_EQ(message("test-app://app/", text), std::unexpected(not_understood)) << text;
  }
  // With an id but no message, the request is answered, and refused there.
  EXPECT_EQ(message("test-app://app/", R"({"id": 7})"),
            Answer(R"({"error":"The host did not understand the request.","id":7,"ok":false})"));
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
