// The bridge's routing of page requests, with the real dispatcher and a fake
// platform: what reaches the page, and what reaches the platform.
#include "shell/bridge_router.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "bridge/immediate_task_runner.hpp"

namespace stepwright::shell {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

class FakeFacilities final : public HostFacilities {
 public:
  std::vector<FileDialogOptions> dialogs;
  std::vector<std::string> opened;
  Status open_result;

  void open_file_dialog(const FileDialogOptions& options, BridgeReplyCallback reply) override {
    dialogs.push_back(options);
    reply(std::optional<json>());  // cancelled
  }
  Status open_url(const std::string& url) override {
    opened.push_back(url);
    return open_result;
  }
};

class BridgeRouterTest : public ::testing::Test {
 protected:
  BridgeReply ask(const json& message, StartDeepLinks links = std::nullopt) {
    BridgeRouter router(dispatcher_, runner_, facilities_, std::move(links), events_);
    std::optional<BridgeReply> answer;
    router.handle(message, [&](BridgeReply reply) { answer = std::move(reply); });
    EXPECT_TRUE(answer.has_value()) << "no reply to " << message.dump();
    return answer.value_or(std::unexpected(json("no reply")));
  }

  Dispatcher dispatcher_{SigningService{"http://127.0.0.1:9/sign", "http://127.0.0.1:9"}};
  ImmediateTaskRunner runner_;
  FakeFacilities facilities_;
  HostEvents events_;
};

TEST_F(BridgeRouterTest, CommandFailuresReachThePageUnchanged) {
  const auto missing =
      ask({{"kind", "invoke"}, {"command", "save_unsigned_shortcut"}, {"args", json::object()}});
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(),
            "invalid args `request` for command `save_unsigned_shortcut`: command "
            "save_unsigned_shortcut missing required key request");

  // No args member at all is the empty object, not a malformed request.
  const auto no_args = ask({{"kind", "invoke"}, {"command", "read_project"}});
  ASSERT_FALSE(no_args.has_value());
  EXPECT_THAT(no_args.error().get<std::string>(), HasSubstr("missing required key path"));

  const auto cased =
      ask({{"kind", "invoke"}, {"command", "Save_unsigned_shortcut"}, {"args", json::object()}});
  ASSERT_FALSE(cased.has_value());
  EXPECT_THAT(cased.error().get<std::string>(), HasSubstr("Save_unsigned_shortcut"));
}

TEST_F(BridgeRouterTest, StartDeepLinksAreAListOrNoValueAtAll) {
  const auto none = ask({{"kind", "start-deep-links"}});
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());

  const auto one =
      ask({{"kind", "start-deep-links"}}, std::vector<std::string>{"stepwright://auth?code=1"});
  ASSERT_TRUE(one.has_value() && one->has_value());
  EXPECT_EQ(**one, json::array({"stepwright://auth?code=1"}));
}

TEST_F(BridgeRouterTest, OnlyAllowedAddressesReachTheOpener) {
  const auto refused = ask({{"kind", "open-url"}, {"url", "file:///etc/passwd"}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "Only http, https, mailto and tel addresses can be opened.");
  EXPECT_FALSE(ask({{"kind", "open-url"}, {"url", 42}}).has_value());
  EXPECT_TRUE(facilities_.opened.empty());

  EXPECT_TRUE(ask({{"kind", "open-url"}, {"url", "https://flowkiln.app/testers"}}).has_value());
  facilities_.open_result = std::unexpected("Could not open the address: no browser");
  const auto failed = ask({{"kind", "open-url"}, {"url", "mailto:a@b.c"}});
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), "Could not open the address: no browser");
  EXPECT_EQ(facilities_.opened,
            (std::vector<std::string>{"https://flowkiln.app/testers", "mailto:a@b.c"}));
}

TEST_F(BridgeRouterTest, DialogOptionsAreDecodedOrRefusedBeforeAnyDialogOpens) {
  const json options = {
      {"multiple", false},
      {"title", "Open project"},
      {"filters", json::array({{{"name", "Projects"}, {"extensions", {"json"}}}})}};
  const auto cancelled = ask({{"kind", "open-file-dialog"}, {"options", options}});
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_FALSE(cancelled->has_value());
  ASSERT_EQ(facilities_.dialogs.size(), 1u);
  EXPECT_EQ(facilities_.dialogs[0].title, "Open project");
  ASSERT_EQ(facilities_.dialogs[0].filters.size(), 1u);
  EXPECT_EQ(facilities_.dialogs[0].filters[0].extensions, std::vector<std::string>{"json"});

  for (const json& bad : {json{{"multiple", "yes"}}, json{{"filters", {{{"name", "x"}}}}},
                          json{{"filters", {{{"name", "x"}, {"extensions", {1}}}}}}, json("all")}) {
    EXPECT_FALSE(ask({{"kind", "open-file-dialog"}, {"options", bad}}).has_value()) << bad.dump();
  }
  EXPECT_EQ(facilities_.dialogs.size(), 1u);
}

TEST_F(BridgeRouterTest, SubscriptionsGetDistinctIdsAndCanBeDropped) {
  const auto first = ask({{"kind", "listen"}, {"event", "new-deep-link"}});
  const auto second = ask({{"kind", "listen"}, {"event", "new-deep-link"}});
  ASSERT_TRUE(first.has_value() && first->has_value() && second.has_value() && second->has_value());
  EXPECT_NE(**first, **second);
  EXPECT_TRUE(ask({{"kind", "unlisten"}, {"event", "new-deep-link"}, {"id", **first}}).has_value());
  EXPECT_EQ(events_.listeners("new-deep-link"),
            std::vector<std::int64_t>{(*second)->get<std::int64_t>()});
}

TEST_F(BridgeRouterTest, MalformedRequestsGetAnErrorNotSilence) {
  for (const json& bad :
       {json(nullptr), json("invoke"), json{{"kind", "reboot"}},
        json{{"kind", "invoke"}, {"command", 3}}, json{{"kind", "unlisten"}, {"event", "x"}}}) {
    const auto answer = ask(bad);
    ASSERT_FALSE(answer.has_value()) << bad.dump();
    EXPECT_EQ(answer.error(), "The host did not understand the request.");
  }
}

TEST(AnswerText, CarriesTheIdAndOmitsAMissingValue) {
  EXPECT_EQ(json::parse(answer_text(7, std::optional<json>())), (json{{"id", 7}, {"ok", true}}));
  EXPECT_EQ(json::parse(answer_text(8, std::optional<json>(json(nullptr)))),
            (json{{"id", 8}, {"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(json::parse(answer_text(9, std::unexpected(json("No.")))),
            (json{{"id", 9}, {"ok", false}, {"error", "No."}}));
  // The exact text the page's relay parses, a signed file's bytes as numbers.
  const json saved = {{"path", "/h/Downloads/a.signed.shortcut"},
                      {"bytes", json::binary({0, 255})}};
  EXPECT_EQ(
      answer_text(3, std::optional<json>(saved)),
      R"({"id":3,"ok":true,"value":{"bytes":[0,255],"path":"/h/Downloads/a.signed.shortcut"}})");
  EXPECT_EQ(answer_text(4, std::unexpected(json("No."))), R"({"error":"No.","id":4,"ok":false})");
  // A path that is not UTF-8 still makes a sendable answer.
  const auto odd =
      answer_text(1, std::optional<json>(json{{"path", std::string("/tmp/\xff.json")}}));
  EXPECT_THAT(odd, HasSubstr("\xEF\xBF\xBD"));
}

}  // namespace
}  // namespace stepwright::shell
