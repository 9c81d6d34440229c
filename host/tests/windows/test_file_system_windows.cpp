// What only Windows shows: the names its file system refuses, its own error
// texts, UTF-16 paths with unpaired surrogates, paths past the classic length
// limit, read-only files and the Downloads folder under USERPROFILE.
#include <gtest/gtest.h>

#include <string>

#include "commands/commands.hpp"
#include "platform/file_system.hpp"
#include "platform/windows/windows_api.hpp"
#include "support/sample_shortcut.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using testing::sample_property_list;
using testing::TempHome;

const std::string kSaveFailure = "Could not save the Apple Shortcut: ";
const std::string kNoDownloads = "Windows could not locate the Downloads folder.";

// A path whose UTF-16 length is past MAX_PATH, made of directories below root.
std::filesystem::path deep_folder(const std::filesystem::path& root) {
  std::filesystem::path folder = root;
  while (folder.native().size() < 300) folder /= std::wstring(60, L'd');
  return folder;
}

TEST(DescribeOsErrorOnWindows, IsTheSystemsMessageForTheCode) {
  // FormatMessageW ends its texts with a line break, which is cut.
  const std::string text = platform::describe_os_error(ERROR_INVALID_NAME);
  EXPECT_TRUE(text.ends_with(" (os error 123)")) << text;
  EXPECT_FALSE(text.contains('\n')) << text;
  EXPECT_GT(text.size(), std::string(" (os error 123)").size());
}

struct WindowsCase {
  const char* label;
  std::string name;
  // Nothing: saved; else the failure after the command's lead.
  std::optional<std::string> failure;
};

TEST(SaveOnWindows, NamesTheFileSystemRefusesFailWithItsOwnText) {
  const std::string invalid_name = platform::describe_os_error(ERROR_INVALID_NAME);
  const std::vector<WindowsCase> cases = {
      {"U+0001 passes the name check, not the file system",
       "a\x01"
       "b",
       invalid_name},
      {"U+001F likewise", "a\x1F", invalid_name},
      {"a trailing dot is followed by the suffix", "name.", std::nullopt},
      {"non-ASCII and astral characters", "Caf\xC3\xA9 \xF0\x9F\x98\x80", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempHome home;
    const auto result = save_unsigned_shortcut({c.name, sample_property_list()});
    if (c.failure) {
      EXPECT_EQ(result, std::unexpected(kSaveFailure + *c.failure));
      EXPECT_TRUE(home.downloads_entries().empty()) << "a temporary file was left";
      continue;
    }
    ASSERT_TRUE(result) << result.error();
    const auto path = home.downloads() / platform::path_from_utf8(c.name + ".unsigned.shortcut");
    EXPECT_EQ((*result)["path"],
              platform::path_text(home.downloads()) + "\\" + c.name + ".unsigned.shortcut");
    EXPECT_EQ(testing::read_file(path), sample_property_list());
  }
  // The nine characters never reach the file system.
  for (const char c : std::string_view("\"*/:<>?\\|")) {
    TempHome home;
    EXPECT_EQ(save_unsigned_shortcut({std::string("a") + c, sample_property_list()}).error(),
              "The shortcut name contains characters Windows does not allow.");
  }
}

TEST(SaveOnWindows, DownloadsFolderMissingOrAPlainFile) {
  TempHome home(TempHome::Downloads::kAbsent);
  EXPECT_EQ(save_project({"Plan", R"({"format":"quillmoor-shortcut-project"})"}).error(),
            kNoDownloads);
  testing::write_file(home.downloads(), "plain");
  EXPECT_EQ(save_unsigned_shortcut({"Plan", sample_property_list()}).error(), kNoDownloads);
  EXPECT_EQ(testing::read_file(home.downloads()), "plain");
}

TEST(SaveOnWindows, AReadOnlyFileIsNotReplaced) {
  TempHome home;
  const auto path = home.downloads() / "Kept.unsigned.shortcut";
  testing::write_file(path, "earlier");
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(save_unsigned_shortcut({"Kept", sample_property_list()}).error(),
            kSaveFailure + platform::describe_os_error(ERROR_ACCESS_DENIED));
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(testing::read_file(path), "earlier");
  EXPECT_EQ(home.downloads_entries(), std::set<std::string>{"Kept.unsigned.shortcut"});
}

TEST(SaveOnWindows, WorksInAProfilePastTheClassicPathLimit) {
  TempHome home;
  const auto profile = deep_folder(home.root());
  const auto verbatim = std::filesystem::path(LR"(\\?\)" + profile.native());
  std::filesystem::create_directories(verbatim / "Downloads");
  testing::ProfileVariable::set(profile.native());

  const auto saved = save_unsigned_shortcut({"Deep", sample_property_list()});
  ASSERT_TRUE(saved) << saved.error();
  // The reply names the path as the profile gave it, not in the "\\?\" form.
  const std::string path = platform::path_text(profile) + "\\Downloads\\Deep.unsigned.shortcut";
  EXPECT_EQ((*saved)["path"], path);
  ASSERT_TRUE(save_project({"Deep", R"({"format":"quillmoor-shortcut-project"})"}));
  EXPECT_EQ(read_project(platform::path_text(profile) + "\\Downloads\\Deep.stepwright.json"),
            R"({"format":"quillmoor-shortcut-project"})");
  std::error_code ignored;
  std::filesystem::remove_all(LR"(\\?\)" + home.root().native(), ignored);
}

TEST(PathTextOnWindows, UnpairedSurrogatesBecomeReplacementCharacters) {
  // Such names exist on Windows; the reply must still be UTF-8 text.
  const std::filesystem::path path(
      L"C:\\Users\\a\xD800"
      L"b\\Downloads\\x\xDC00.shortcut");
  EXPECT_EQ(platform::path_text(path),
            "C:\\Users\\a\xEF\xBF\xBD"
            "b\\Downloads\\x\xEF\xBF\xBD.shortcut");
}

TEST(ReadProjectOnWindows, RefusesAFolder) {
  TempHome home;
  std::filesystem::create_directory(home.root() / "folder.json");
  EXPECT_EQ(read_project(platform::path_text(home.root() / "folder.json")),
            std::unexpected("The selected project could not be opened."));
}

}  // namespace
}  // namespace stepwright
