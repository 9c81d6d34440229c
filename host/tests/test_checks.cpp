#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "commands/checks.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using testing::TempHome;

constexpr const char* kLength = "Shortcut names must be between 1 and 100 characters.";
constexpr const char* kCharacters = "The shortcut name contains characters Windows does not allow.";
constexpr const char* kNotPlist = "The generated file is not an Apple property list.";
constexpr const char* kNoAction = "The Apple Shortcut must contain at least one action.";
constexpr const char* kPlaceholder =
    "The Apple Shortcut contains an unsupported placeholder action.";
// Only the Windows build may name Windows.
#ifdef _WIN32
constexpr const char* kNoDownloads = "Windows could not locate the Downloads folder.";
#else
constexpr const char* kNoDownloads = "The system could not locate the Downloads folder.";
#endif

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
      {"100 plus white space around", "\xE3\x80\x80 " + repeat("a", 100) + "\t\xC2\xA0", ""},
      {"empty", "", kLength},
      {"spaces and tabs only", "  \t \t", kLength},
      {"no-break and ideographic spaces only", "\xC2\xA0\xE3\x80\x80\xE2\x80\xAF", kLength},
      {"padded word", "  word  ", ""},
      {"vertical bar", "a|b", kCharacters},
      {"colon", "a:b", kCharacters},
      {"control character passes",
       "a\x01"
       "b",
       ""},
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

TEST(DescribeOsError, SystemTextThenCode) {
  EXPECT_EQ(describe_os_error(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(describe_os_error(EISDIR), "Is a directory (os error 21)");
}

TEST(DownloadsFolder, IsTheExistingDirectoryInsideHome) {
  TempHome home;
  const auto folder = downloads_folder();
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(*folder, home.downloads());
}

TEST(DownloadsFolder, FollowsALinkToADirectory) {
  TempHome home(TempHome::Downloads::kAbsent);
  std::filesystem::create_directory(home.root() / "elsewhere");
  std::filesystem::create_directory_symlink(home.root() / "elsewhere", home.downloads());
  EXPECT_TRUE(downloads_folder().has_value());
}

TEST(DownloadsFolder, FailsWithOneMessageWhenUnusable) {
  {
    TempHome home(TempHome::Downloads::kAbsent);
    EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "missing";
    testing::write_file(home.downloads(), "a plain file");
    EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "plain file";
    ::setenv("HOME", "", 1);
    EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "empty";
    ::unsetenv("HOME");
    EXPECT_EQ(downloads_folder().error(), kNoDownloads) << "unset";
  }
}

class WriteFileReplacing : public ::testing::Test {
 protected:
  TempHome home_;
  std::filesystem::path target_ = home_.downloads() / "x.unsigned.shortcut";
};

TEST_F(WriteFileReplacing, CreatesThenReplacesKeepingPermissions) {
  ASSERT_TRUE(write_file_replacing(target_, "first"));
  std::filesystem::permissions(
      target_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(write_file_replacing(target_, std::string("second\0text", 11)));
  EXPECT_EQ(testing::read_file(target_), std::string("second\0text", 11));
  EXPECT_EQ(std::filesystem::status(target_).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"x.unsigned.shortcut"});
}

TEST_F(WriteFileReplacing, ALinkInTheFilesPlaceIsReplacedLikeAMissingFile) {
  // Whatever the link points to, the new file gets the mode of a new file
  // (0666 less the umask), and the target is left as it was.
  const ::mode_t previous_umask = ::umask(022);
  for (const ::mode_t target_mode : {0600, 0755, 04755, 0444}) {
    SCOPED_TRACE(target_mode);
    const auto target = home_.root() / "target";
    testing::write_file(target, "the target");
    ASSERT_EQ(::chmod(target.c_str(), target_mode), 0);
    std::filesystem::create_symlink(target, target_);

    ASSERT_TRUE(write_file_replacing(target_, "new text"));
    struct stat written {};
    ASSERT_EQ(::lstat(target_.c_str(), &written), 0);
    EXPECT_TRUE(S_ISREG(written.st_mode));
    EXPECT_EQ(written.st_mode & 07777, 0644u);
    EXPECT_EQ(testing::read_file(target_), "new text");
    EXPECT_EQ(testing::read_file(target), "the target");
    struct stat kept {};
    ASSERT_EQ(::stat(target.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 07777, target_mode);

    std::filesystem::remove(target_);
    std::filesystem::remove(target);
  }
  ::umask(previous_umask);
}

TEST_F(WriteFileReplacing, FailedWriteKeepsTheEarlierFileAndNoTemporary) {
  testing::write_file(target_, "earlier");
  // A file-size limit makes the write itself fail part way.
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const Status status = write_file_replacing(target_, std::string(10000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(error_of(status), "File too large (os error 27)");
  EXPECT_EQ(testing::read_file(target_), "earlier");
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"x.unsigned.shortcut"});
}

TEST_F(WriteFileReplacing, DirectoryInTheFilesPlaceIsLeftAlone) {
  std::filesystem::create_directory(target_);
  EXPECT_EQ(error_of(write_file_replacing(target_, "text")), "Is a directory (os error 21)");
  EXPECT_TRUE(std::filesystem::is_directory(target_));
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"x.unsigned.shortcut"});
}

TEST_F(WriteFileReplacing, RefusesANameThatTheSystemWouldCutShort) {
  const auto path = home_.downloads() / std::string("x\0y.unsigned.shortcut", 21);
  EXPECT_EQ(error_of(write_file_replacing(path, "text")), "Invalid argument (os error 22)");
  EXPECT_TRUE(home_.downloads_entries().empty());
}

TEST_F(WriteFileReplacing, NameTooLongForTheFileSystem) {
  const auto path = home_.downloads() / (std::string(300, 'n') + ".unsigned.shortcut");
  EXPECT_EQ(error_of(write_file_replacing(path, "text")), "File name too long (os error 36)");
  EXPECT_TRUE(home_.downloads_entries().empty());
}

TEST(PathText, ReplacesBytesThatAreNotUtf8) {
  EXPECT_EQ(path_text("/home/\xC3\xA9/Downloads/a.shortcut"),
            "/home/\xC3\xA9/Downloads/a.shortcut");
  EXPECT_EQ(path_text("/home/\xFF\xC3/x"), "/home/\xEF\xBF\xBD\xEF\xBF\xBD/x");
}

}  // namespace
}  // namespace stepwright
