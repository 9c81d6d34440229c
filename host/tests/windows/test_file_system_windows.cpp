// What only Windows shows: the names it keeps for itself, its own error
// texts, UTF-16 paths with unpaired surrogates, paths past the classic length
// limit, read-only files and the Downloads folder under USERPROFILE.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
const std::string kNameRefused = "The shortcut name contains characters Windows does not allow.";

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
  bool refused;  // with the name check's sentence, before the file system sees it
};

// A file named after a device opens the device, and control characters are
// refused by the file system with a text of its own: both get the name check's
// sentence, and nothing reaches Downloads. Names that only look alike are saved.
TEST(SaveOnWindows, NamesWindowsKeepsForItselfAreRefusedWithTheNameSentence) {
  using namespace std::string_literals;
  const std::vector<WindowsCase> cases = {
      {"a device name", "CON", true},
      {"in any letter case", "nul", true},
      {"with an extension", "Aux.backup", true},
      {"with two extensions", "prn.a.b", true},
      {"with a trailing dot", "NUL.", true},
      {"spaces before the dot", "com1 .notes", true},
      {"spaces around it", "  LPT9  ", true},
      {"a port with a superscript digit", "COM\xC2\xB9", true},
      {"U+0001", "a\x01z", true},
      {"U+001F", "a\x1F", true},
      {"a tab inside", "tab\tinside", true},
      {"a trailing tab, trimmed for the length only", "name\t", true},
      {"a NUL", "a\0z"s, true},
      {"a longer word", "CONSOLE", false},
      {"port ten", "COM10", false},
      {"port zero", "LPT0", false},
      {"the device after the dot", "notes.con", false},
      {"a letter before it", "xNUL", false},
      {"a trailing dot is followed by the suffix", "name.", false},
      {"non-ASCII and astral characters", "Caf\xC3\xA9 \xF0\x9F\x98\x80", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempHome home;
    const auto result = save_unsigned_shortcut({c.name, sample_property_list()});
    if (c.refused) {
      EXPECT_EQ(result, std::unexpected(kNameRefused));
      EXPECT_EQ(save_project({c.name, R"({"format":"quillmoor-shortcut-project"})"}),
                std::unexpected(kNameRefused));
      EXPECT_TRUE(home.downloads_entries().empty());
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
              kNameRefused);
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

// A share of another machine, as Wine provides one: the folder
// dosdevices\unc\<server>\<share> of its prefix answers \\<server>\<share>.
// Nothing when not under Wine.
std::optional<std::filesystem::path> wine_share(const std::wstring& server) {
  const DWORD size = ::GetEnvironmentVariableW(L"WINEPREFIX", nullptr, 0);
  if (size <= 1) return std::nullopt;
  std::wstring prefix(size, L'\0');
  prefix.resize(::GetEnvironmentVariableW(L"WINEPREFIX", prefix.data(), size));
  std::ranges::replace(prefix, L'/', L'\\');
  // Drive Z: is the root of the Unix file system in a new prefix.
  return std::filesystem::path(L"Z:" + prefix) / L"dosdevices" / L"unc" / server / L"share";
}

// The page names the path; merely opening a file on another machine signs the
// user in to its server. Every spelling of such a path is refused before it
// is opened, and the local spellings of a file still read.
TEST(ReadProjectOnWindows, PathsToAnotherMachineAreNotOpened) {
  const std::wstring server = L"flowkiln-test-" + std::to_wstring(::GetCurrentProcessId());
  const auto share = wine_share(server);
  if (!share) GTEST_SKIP() << "Only Wine lets a test put a share of another machine here.";
  std::filesystem::create_directories(*share);
  const std::string project = R"({"format":"quillmoor-shortcut-project"})";
  testing::write_file(*share / L"p.json", project);
  const std::string host = platform::path_text(server);
  const std::string local = platform::path_text(*share / L"p.json");
  ASSERT_EQ(read_project(local), project) << "the share's folder itself";

  const std::vector<std::string> remote = {
      "\\\\" + host + "\\share\\p.json",
      "//" + host + "/share/p.json",
      "\\/" + host + "\\share/p.json",
      "\\\\?\\UNC\\" + host + "\\share\\p.json",
      "\\\\.\\UNC\\" + host + "\\share\\p.json",
      "\\??\\UNC\\" + host + "\\share\\p.json",
      "\\\\?\\GLOBALROOT\\Device\\Mup\\" + host + "\\share\\p.json",
  };
  // The answer as text, so that a file read where it should not be shows.
  const auto answer = [](const CommandResult& result) {
    return result ? result->dump() : result.error();
  };
  for (const auto& path : remote) {
    EXPECT_EQ(answer(read_project(path)), "The selected project could not be opened.") << path;
    EXPECT_EQ(answer(read_file_bytes(path)), "The selected project could not be opened.") << path;
  }
  for (const std::string& path : {local, "\\\\?\\" + local, "\\\\.\\" + local}) {
    EXPECT_EQ(read_project(path), project) << path;
  }
  std::error_code ignored;
  std::filesystem::remove_all(share->parent_path(), ignored);
}

}  // namespace
}  // namespace stepwright
