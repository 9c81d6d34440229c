// save_project, read_project and read_file_bytes against a throw-away HOME.
#include <gtest/gtest.h>

#include "commands/base64.hpp"
#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "commands/project_files.hpp"
#include "platform/file_system.hpp"
#include "support/os_errors.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using testing::TempHome;
using namespace std::string_literals;

const std::string kTag = "quillmoor-shortcut-project";
const std::string kMinimal = R"({"format":"quillmoor-shortcut-project"})";

// A valid project of exactly `size` bytes: the padding sits inside the name.
std::string project_of_size(std::size_t size) {
  const std::string head = "{\n  \"format\": \"" + kTag + "\",\n  \"version\": 2,\n  \"name\": \"";
  const std::string tail = "\",\n  \"actions\": []\n}";
  return head + std::string(size - head.size() - tail.size(), 'n') + tail;
}

struct SaveCase {
  const char* label;
  std::string name;
  std::string json;
  std::optional<std::string> failure;  // nothing: written as received
};

TEST(SaveProject, ChecksInOrderAndWritesTheTextAsReceived) {
  const std::string too_large = "The project is too large to export.";
  const std::string invalid_json = "The project JSON is invalid.";
  const std::string invalid_format = "The project format is invalid.";
  const std::vector<SaveCase> cases = {
      {"only the format member", "Plan", kMinimal, std::nullopt},
      {"exactly 2,000,000 bytes", "Plan", project_of_size(2'000'000), std::nullopt},
      {"one byte more", "Plan", project_of_size(2'000'001), too_large},
      {"refused name before size", "a|b", project_of_size(2'000'001),
       "The shortcut name contains characters Windows does not allow."},
      {"refused name before JSON", " \t ", "not json",
       "Shortcut names must be between 1 and 100 characters."},
      {"white space around the value", "Plan", " \r\n\t" + kMinimal + "\n\n", std::nullopt},
      {"a second value after it", "Plan", kMinimal + "{}", invalid_json},
      {"stray characters after it", "Plan", kMinimal + " x", invalid_json},
      {"a byte-order mark before it", "Plan", "\xEF\xBB\xBF" + kMinimal, invalid_json},
      {"a trailing comma", "Plan", R"({"format":"quillmoor-shortcut-project",})", invalid_json},
      {"a comment", "Plan", "/* c */" + kMinimal, invalid_json},
      {"ill-formed UTF-8 in a string", "Plan",
       "{\"format\":\"quillmoor-shortcut-project\",\"name\":\"\xC3\x28\"}", invalid_json},
      {"empty text", "Plan", "", invalid_json},
      {"a list", "Plan", R"(["quillmoor-shortcut-project"])", invalid_format},
      {"a bare string", "Plan", R"("quillmoor-shortcut-project")", invalid_format},
      {"null", "Plan", "null", invalid_format},
      {"no format member", "Plan", R"({"version":2})", invalid_format},
      {"a capitalised tag", "Plan", R"({"format":"Quillmoor-shortcut-project"})", invalid_format},
      {"a number", "Plan", R"({"format":2})", invalid_format},
      {"the tag only in a nested object", "Plan",
       R"({"meta":{"format":"quillmoor-shortcut-project"}})", invalid_format},
      {"the later of duplicate members counts", "Plan",
       R"({"format":"quillmoor-shortcut-project","format":"other"})", invalid_format},
      {"the later duplicate is the tag", "Plan",
       R"({"format":1,"format":"quillmoor-shortcut-project"})", std::nullopt},
      {"the tag written with an escape", "Plan", R"({"format":"quillmoor\u002dshortcut-project"})",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempHome home;
    const auto result = save_project({c.name, c.json});
    if (c.failure) {
      EXPECT_EQ(result, std::unexpected(*c.failure));
      EXPECT_TRUE(home.downloads_entries().empty());
      continue;
    }
    ASSERT_TRUE(result) << result.error();
    const auto path = home.downloads() / (c.name + ".stepwright.json");
    EXPECT_EQ(*result, nlohmann::json({{"path", platform::path_text(path)}}));
    EXPECT_TRUE(testing::read_file(path) == c.json) << "the file differs from the text received";
    EXPECT_EQ(home.downloads_entries().size(), 1u);
  }
}

TEST(SaveProject, KeepsTheNameUntrimmedAndReplacesAnEarlierFile) {
  TempHome home;
  const auto path = home.downloads() / "  Plan  .stepwright.json";
  testing::write_file(path, "an older, longer export that must not linger");
  const auto result = save_project({"  Plan  ", kMinimal});
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ((*result)["path"], platform::path_text(path));
  EXPECT_EQ(testing::read_file(path), kMinimal);
  EXPECT_EQ(home.downloads_entries(), std::set<std::string>{"  Plan  .stepwright.json"});
}

TEST(SaveProject, DownloadsAndWriteFailuresWriteNothing) {
  {
    TempHome home(TempHome::Downloads::kAbsent);
    EXPECT_EQ(save_project({"Plan", kMinimal}), std::unexpected(platform::kDownloadsMissing));
    EXPECT_TRUE(std::filesystem::is_empty(home.root()));
  }
  {
    TempHome home;
    std::filesystem::create_directory(home.downloads() / "Plan.stepwright.json");
    EXPECT_EQ(save_project({"Plan", kMinimal}),
              std::unexpected("Could not export the project: " +
                              platform::describe_os_error(testing::kDirectoryInTheWay)));
    EXPECT_EQ(home.downloads_entries(), std::set<std::string>{"Plan.stepwright.json"});
  }
}

TEST(ReadProject, TakesOnlyAJsonExtensionOfTheLastComponent) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/p/plan.json", true},   {"/p/plan.JSON", true},
      {"/p/plan.Json", true},   {"plan.tar.json", true},
      {"/p/plan.txt", false},   {"/p/json", false},
      {"/p/.json", false},      {"/p/..", false},
      {"/p/plan.", false},      {"/p/plan.json.txt", false},
      {"/p.json/plan", false},  {"/p/plan.json/", false},
      {"/p/plan.jsonx", false}, {"", false},
  };
  for (const auto& [path, accepted] : cases) {
    EXPECT_EQ(has_json_extension(path), accepted) << path;
  }
}

struct ReadCase {
  const char* label;
  std::string file_name;
  std::optional<std::string> content;  // nothing: no such file
  std::expected<std::string, std::string> outcome;
};

TEST(ReadProject, ReadsTheWholeFileAsUtf8Text) {
  TempHome home;
  const std::string exact = std::string(2'000'000, 'x');
  const std::vector<ReadCase> cases = {
      {"a project", "plan.json", kMinimal, kMinimal},
      {"any letter case", "plan.Json", "{}", "{}"},
      {"a byte-order mark stays", "bom.JSON", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF{}"},
      {"text that is not JSON", "notes.json", "hello\0world"s, "hello\0world"s},
      {"exactly 2,000,000 bytes", "exact.json", exact, exact},
      {"one byte more", "large.json", exact + "x",
       std::unexpected("The selected project is too large.")},
      {"wrong extension", "plan.txt", kMinimal,
       std::unexpected("Choose a Stepwright JSON project.")},
      {"named json", "json", kMinimal, std::unexpected("Choose a Stepwright JSON project.")},
      {"named .json", ".json", kMinimal, std::unexpected("Choose a Stepwright JSON project.")},
      {"missing", "missing.json", std::nullopt,
       std::unexpected("The selected project could not be opened.")},
      {"ill-formed UTF-8", "latin1.json", "caf\xE9",
       std::unexpected("Could not read the project: the file is not valid UTF-8 text")},
      {"an encoded surrogate", "surrogate.json", "\xED\xA0\x80",
       std::unexpected("Could not read the project: the file is not valid UTF-8 text")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = home.root() / c.file_name;
    if (c.content) testing::write_file(path, *c.content);
    const auto result = read_project(platform::path_text(path));
    if (c.outcome) {
      ASSERT_TRUE(result) << result.error();
      EXPECT_TRUE(*result == nlohmann::json(*c.outcome)) << "the text differs from the file";
    } else {
      EXPECT_EQ(result, std::unexpected(c.outcome.error()));
    }
  }
}

TEST(ReadFileBytes, TakesTheExtensionsTheImportDialogOffers) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/p/plan.stepwright.json", true},
      {"/p/Plan.SHORTCUT", true},
      {"/p/a.plist", true},
      {"/p/a.unsigned.shortcut", true},
      {"/p/a.txt", false},
      {"/p/shortcut", false},
      {"/p/.plist", false},
      {"/p/a.shortcut/", false},
      {"/p/a.shortcuts", false},
      {"", false},
  };
  for (const auto& [path, accepted] : cases) {
    EXPECT_EQ(is_importable_file(path), accepted) << path;
  }
}

TEST(ReadFileBytes, ReadsAnyContentAsBase64WithTheProjectChecks) {
  TempHome home;
  const std::string binary = "bplist00\0\xFF\xFE\xC3\x28"s;
  const std::string exact = std::string(2'000'000, '\x80');
  const std::vector<ReadCase> cases = {
      {"binary bytes, not UTF-8", "a.shortcut", binary, base64(binary)},
      {"a project", "plan.stepwright.json", kMinimal, base64(kMinimal)},
      {"an empty file", "empty.plist", "", ""},
      {"exactly 2,000,000 bytes", "exact.SHORTCUT", exact, base64(exact)},
      {"one byte more", "large.shortcut", exact + "x",
       std::unexpected("The selected project is too large.")},
      {"wrong extension", "a.txt", binary,
       std::unexpected("Choose a Flowkiln project or a shortcut.")},
      {"missing", "missing.plist", std::nullopt,
       std::unexpected("The selected project could not be opened.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto path = home.root() / c.file_name;
    if (c.content) testing::write_file(path, *c.content);
    const auto result = read_file_bytes(platform::path_text(path));
    if (c.outcome) {
      ASSERT_TRUE(result) << result.error();
      EXPECT_TRUE(*result == nlohmann::json(*c.outcome)) << "the text differs from the file";
    } else {
      EXPECT_EQ(result, std::unexpected(c.outcome.error()));
    }
  }
  EXPECT_EQ(read_file_bytes(platform::path_text(home.root()) + "/a\0.shortcut"s),
            std::unexpected("The selected project could not be opened."));
}

}  // namespace
}  // namespace stepwright
