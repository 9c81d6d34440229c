#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "bridge/dispatcher.hpp"
#include "platform/file_system.hpp"
#include "support/queued_task_runner.hpp"
#include "support/sample_shortcut.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using nlohmann::json;
using testing::QueuedTaskRunner;
using testing::sample_property_list;
using testing::TempHome;

class DispatcherTest : public ::testing::Test {
 protected:
  // Invokes and returns the answer when it came before invoke returned.
  std::optional<CommandResult> invoke_now(std::string_view command, const json& args) {
    std::optional<CommandResult> answer;
    dispatcher_.invoke(command, args, runner_, [&](CommandResult result) {
      EXPECT_FALSE(answer.has_value()) << "answered twice";
      answer = std::move(result);
    });
    return answer;
  }

  std::string error_now(std::string_view command, const json& args) {
    const auto answer = invoke_now(command, args);
    if (!answer) return "<no answer>";
    return answer->has_value() ? "<success>" : answer->error();
  }

  Dispatcher dispatcher_{SigningService{"http://127.0.0.1:9/sign", "http://127.0.0.1:9"}};
  QueuedTaskRunner runner_;
};

struct DecodingCase {
  std::string command;
  json args;
  std::string error;
};

TEST_F(DispatcherTest, DecodingFailuresNameTheArgumentCommandAndDetail) {
  const std::string unsigned_request =
      "invalid args `request` for command `save_unsigned_shortcut`: ";
  const std::string project_request = "invalid args `request` for command `save_project`: ";
  const std::string path = "invalid args `path` for command `read_project`: ";
  const DecodingCase cases[] = {
      {"save_unsigned_shortcut", json::object(),
       unsigned_request + "command save_unsigned_shortcut missing required key request"},
      {"save_unsigned_shortcut", nullptr,
       unsigned_request + "command save_unsigned_shortcut missing required key request"},
      {"read_project",
       {{"Path", "/x.json"}},
       path + "command read_project missing required key path"},
      {"save_project", {{"request", {{"name", "a"}}}}, project_request + "missing field `json`"},
      {"save_project", {{"request", json::object()}}, project_request + "missing field `name`"},
      {"save_unsigned_shortcut",
       {{"request", {{"xml", 5}}}},
       unsigned_request + "missing field `name`"},
      {"save_unsigned_shortcut",
       {{"request", {{"name", 5}, {"xml", "x"}}}},
       unsigned_request + "invalid type: integer `5`, expected a string"},
      {"save_unsigned_shortcut",
       {{"request", {{"name", "a"}, {"xml", {{"k", 1}}}}}},
       unsigned_request + "invalid type: map, expected a string"},
      {"save_unsigned_shortcut",
       {{"request", "a"}},
       unsigned_request + R"(invalid type: string "a", expected struct UnsignedShortcutRequest)"},
      {"save_project",
       {{"request", nullptr}},
       project_request + "invalid type: null, expected struct ProjectRequest"},
      {"save_unsigned_shortcut",
       {{"request", {"a", "b", "c"}}},
       unsigned_request +
           "invalid length 3, expected struct UnsignedShortcutRequest with 2 elements"},
      {"save_unsigned_shortcut",
       {{"request", json::array({"a"})}},
       unsigned_request +
           "invalid length 1, expected struct UnsignedShortcutRequest with 2 elements"},
      {"save_unsigned_shortcut",
       {{"request", {"a", false}}},
       unsigned_request + "invalid type: boolean `false`, expected a string"},
      {"read_project", {{"path", 5}}, path + "invalid type: integer `5`, expected a string"},
      {"read_project",
       {{"path", -1.5}},
       path + "invalid type: floating point `-1.5`, expected a string"},
      {"read_project", {{"path", {"/a.json"}}}, path + "invalid type: sequence, expected a string"},
      {"read_file_bytes",
       {{"path", 5}},
       "invalid args `path` for command `read_file_bytes`: invalid type: integer `5`, expected a "
       "string"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_now(c.command, c.args), c.error) << c.command << " " << c.args.dump();
  }
}

TEST_F(DispatcherTest, UnknownNamesAreRefusedNamingThem) {
  for (const std::string name : {"Save_Project", "SAVE_UNSIGNED_SHORTCUT", "open", ""}) {
    EXPECT_EQ(error_now(name, {{"request", {"a", "b"}}}), "Unknown command `" + name + "`.");
  }
  EXPECT_TRUE(runner_.background.empty());
}

TEST_F(DispatcherTest, RecordAsObjectWithExtraMemberOrAsPairRunsTheCommand) {
  TempHome home;
  const std::string expected_path =
      platform::path_text(home.downloads() / "Pair.unsigned.shortcut");
  const json forms[] = {
      {{"request", {{"name", "Pair"}, {"xml", sample_property_list()}, {"extra", 1}}}},
      {{"request", {"Pair", sample_property_list()}}},
  };
  for (const auto& args : forms) {
    const auto answer = invoke_now("save_unsigned_shortcut", args);
    ASSERT_TRUE(answer.has_value()) << "synchronous commands answer before returning";
    ASSERT_TRUE(answer->has_value()) << answer->error();
    EXPECT_EQ(**answer, json({{"path", expected_path}}));
  }
  EXPECT_EQ(testing::read_file(home.downloads() / "Pair.unsigned.shortcut"),
            sample_property_list());
  EXPECT_TRUE(runner_.background.empty());
}

TEST_F(DispatcherTest, DecodingFailureWritesNothing) {
  TempHome home;
  EXPECT_NE(error_now("save_project", {{"request", {{"name", "p"}}}}), "<success>");
  EXPECT_NE(error_now("save_unsigned_shortcut", {{"request", {"p", 1}}}), "<success>");
  EXPECT_TRUE(home.downloads_entries().empty());
}

TEST_F(DispatcherTest, SigningDecodesOnThePoolAndAnswersOnTheMainLoop) {
  std::vector<std::string> answers;
  const auto record = [&](CommandResult result) { answers.push_back(result.error()); };
  dispatcher_.invoke("sign_and_stage_shortcut", json::object(), runner_, record);
  dispatcher_.invoke("sign_and_stage_shortcut", {{"request", {"x"}}}, runner_, record);
  EXPECT_TRUE(answers.empty()) << "returns before any work is done";
  ASSERT_EQ(runner_.background.size(), 2u);

  // The second invocation finishes first; each answer still carries its own result.
  std::swap(runner_.background.front(), runner_.background.back());
  QueuedTaskRunner::run_next(runner_.background);
  QueuedTaskRunner::run_next(runner_.background);
  EXPECT_TRUE(answers.empty()) << "answers travel through the main loop";
  while (QueuedTaskRunner::run_next(runner_.main)) {
  }
  const std::string prefix = "invalid args `request` for command `sign_and_stage_shortcut`: ";
  EXPECT_EQ(answers,
            (std::vector<std::string>{
                prefix + "invalid length 1, expected struct UnsignedShortcutRequest with 2 "
                         "elements",
                prefix + "command sign_and_stage_shortcut missing required key request"}));
}

TEST_F(DispatcherTest, SavesTheDraftOnThePoolAndReadsItBackAtOnce) {
  testing::TempDataFolder data;
  std::optional<CommandResult> saved;
  dispatcher_.invoke("save_draft", {{"text", "draft ✓"}}, runner_,
                     [&](CommandResult result) { saved = std::move(result); });
  ASSERT_EQ(runner_.background.size(), 1u) << "flushing to the disk stays off the main loop";
  QueuedTaskRunner::run_next(runner_.background);
  while (QueuedTaskRunner::run_next(runner_.main)) {
  }
  ASSERT_EQ(saved, CommandResult(json(nullptr)));
  EXPECT_EQ(invoke_now("read_draft", json::object()), CommandResult(json("draft ✓")));
}

TEST_F(DispatcherTest, APoolThatCannotStartTheTaskStillGetsAnAnswer) {
  struct RefusingRunner final : TaskRunner {
    void run_in_background(std::function<void(std::stop_token)>) override {
      throw std::runtime_error("pool stopped");
    }
    void post_to_main(std::function<void()> task) override { task(); }
  } refusing;
  std::optional<CommandResult> answer;
  dispatcher_.invoke("sign_and_stage_shortcut", {{"request", {"a", "b"}}}, refusing,
                     [&](CommandResult result) { answer = std::move(result); });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error(),
            "The command `sign_and_stage_shortcut` could not be started: pool stopped.");
}

}  // namespace
}  // namespace stepwright
