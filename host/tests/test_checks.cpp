#include <gtest/gtest.h>

#include <string>

#include "commands/checks.hpp"
#include "platform/file_system.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using testing::ProfileVariable;
using testing::TempHome;

constexpr const char* kLength = "Shortcut names must be between 1 and 100 characters.";
constexpr const char* kCharacters = "The shortcut name contains characters Windows does not allow.";
constexpr const char* kNotPlist = "The generated file is not an Apple property list.";
constexpr const char* kNoAction = "The Apple Shortcut must contain at least one action.";
constexpr const char* kPlaceholder =
    "The Apple Shortcut contains an unsupported placeholder action.";
const std::string kNoDownloads(platform::kDownloadsMissing);

std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string error_of(const Status& status) { return status ? "" : status.error(); }

struct NameCase {
  std::string label;
  std::string name;
  std::string error;  // empty: accepted
};

TEST(CheckShortcutName, AcceptsOrRefusesByTrimmedCodePoints) {
  const NameCase cases[] = {
      {"one letter", "a", ""},
      {"100 ASCII", repeat("a", 100), ""},
      {"101 ASCII", repeat("a", 101), kLength},
      {"100 non-ASCII (200 bytes)", repeat("\xC3\xA9", 100), ""},
      {"101 non-ASCII", repeat("\xC3\xA9", 101), kLength},
      {"100 astral (400 bytes)", repeat("\xF0\x9F\x98\x80", 100), ""},
      {"100 plus white space around", "\xE3\x80\x80 " + repeat("a", 100) + "\xE2\x80\x83\xC2\xA0",
       ""},
      {"empty", "", kLength},
      {"spaces and tabs only", "  \t \t", kLength},
      {"no-break and ideographic spaces only", "\xC2\xA0\xE3\x80\x80\xE2\x80\xAF", kLength},
      {"padded word", "  word  ", ""},
      {"vertical bar", "a|b", kCharacters},
      {"colon", "a:b", kCharacters},
      {"trailing dot passes", "name.", ""},
      {"length before characters", repeat("|", 101), kLength},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(check_shortcut_name(c.name)), c.error) << c.label;
  }
}

TEST(CheckShortcutName, RefusesEachOfTheNineCharacters) {
  for (const char c : std::string_view("\"*/:<>?\\|")) {
    EXPECT_EQ(error_of(check_shortcut_name(std::string("ab") + c + "cd")), kCharacters) << c;
  }
}

struct PlistCase {
  std::string label;
  std::string xml;
  std::string error;
};

TEST(CheckPropertyList, RunsTheByteTestsInOrder) {
  const std::string head = R"(<?xml version="1.0"?><plist version="1.0"><dict>)";
  const std::string action = "<key>WFWorkflowActionIdentifier</key><string>x</string>";
  const PlistCase cases[] = {
      {"minimal", head + action, ""},
      {"byte-order mark", "\xEF\xBB\xBF" + head + action, kNotPlist},
      {"leading space", " " + head + action, kNotPlist},
      {"upper-case declaration", R"(<?XML version="1.0"?><plist version="1.0">)" + action,
       kNotPlist},
      {"only the declaration", "<?xml", kNotPlist},
      {"no plist element", R"(<?xml version="1.0"?><dict>)" + action, kNotPlist},
      {"no action", head + "</dict></plist>", kNoAction},
      {"placeholder in a string value",
       head + action + "<string>is.workflow.actions.rawaction</string>", kPlaceholder},
      {"plist test before action test", "<?xml " + action, kNotPlist},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(check_property_list(c.xml)), c.error) << c.label;
  }
}

TEST(DownloadsFolder, IsTheExistingDirectoryInsideTheProfile) {
  TempHome home;
  const auto folder = downloads_folder();
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(*folder, home.downloads());
}

TEST(DownloadsFolder, FailsWithOneMessageWhenUnusable) {
  TempHome home(TempHome::Downloads::kAbsent);
  EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "missing";
  testing::write_file(home.downloads(), "a plain file");
  EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "plain file";
  ProfileVariable::set(std::filesystem::path::string_type());
  EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "empty";
  ProfileVariable::set(std::nullopt);
  EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "unset";
}

}  // namespace
}  // namespace stepwright
