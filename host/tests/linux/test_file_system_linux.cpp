// What only the POSIX file system shows: errno texts, byte names, permissions,
// size limits of the process and devices.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "commands/checks.hpp"
#include "commands/commands.hpp"
#include "platform/file_system.hpp"
#include "support/sample_shortcut.hpp"
#include "support/temp_home.hpp"

namespace stepwright::platform {
namespace {

using testing::TempHome;
using namespace std::string_literals;

std::string error_of(const Status& status) { return status ? "" : status.error(); }

TEST(DescribeOsError, ErrnoTextThenCode) {
  EXPECT_EQ(describe_os_error(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(describe_os_error(EISDIR), "Is a directory (os error 21)");
}

TEST(DownloadsFolderOnLinux, FollowsALinkToADirectory) {
  TempHome home(TempHome::Downloads::kAbsent);
  std::filesystem::create_directory(home.root() / "elsewhere");
  std::filesystem::create_directory_symlink(home.root() / "elsewhere", home.downloads());
  EXPECT_TRUE(downloads_folder().has_value());
}

class ReplaceFileOnLinux : public ::testing::Test {
 protected:
  TempHome home_;
  std::filesystem::path target_ = home_.downloads() / "x.unsigned.shortcut";
};

TEST_F(ReplaceFileOnLinux, KeepsThePermissionsOfTheReplacedFile) {
  ASSERT_TRUE(replace_file(target_, "first"));
  std::filesystem::permissions(
      target_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(replace_file(target_, "second"));
  EXPECT_EQ(std::filesystem::status(target_).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ReplaceFileOnLinux, ALinkInTheFilesPlaceIsReplacedLikeAMissingFile) {
  // Whatever the link points to, the new file gets the mode of a new file
  // (0666 less the umask), and the target is left as it was.
  const ::mode_t previous_umask = ::umask(022);
  for (const ::mode_t target_mode : {0600, 0755, 04755, 0444}) {
    SCOPED_TRACE(target_mode);
    const auto target = home_.root() / "target";
    testing::write_file(target, "the target");
    ASSERT_EQ(::chmod(target.c_str(), target_mode), 0);
    std::filesystem::create_symlink(target, target_);

    ASSERT_TRUE(replace_file(target_, "new text"));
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

TEST_F(ReplaceFileOnLinux, FailedWriteKeepsTheEarlierFileAndNoTemporary) {
  testing::write_file(target_, "earlier");
  // A file-size limit makes the write itself fail part way.
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const Status status = replace_file(target_, std::string(10000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);

  EXPECT_EQ(error_of(status), "File too large (os error 27)");
  EXPECT_EQ(testing::read_file(target_), "earlier");
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"x.unsigned.shortcut"});
}

TEST_F(ReplaceFileOnLinux, NameTooLongForTheFileSystem) {
  const auto path = home_.downloads() / (std::string(300, 'n') + ".unsigned.shortcut");
  EXPECT_EQ(error_of(replace_file(path, "text")), "File name too long (os error 36)");
  EXPECT_TRUE(home_.downloads_entries().empty());
}

// Windows keeps device names and control characters for itself; a POSIX file
// system takes them, so the Linux build saves them as they are.
TEST(SaveOnLinux, NamesOnlyWindowsKeepsAreSaved) {
  for (const std::string name : {"CON", "lpt1.notes", "tab\tinside", "a\x01z"}) {
    TempHome home;
    const auto saved = save_unsigned_shortcut({name, testing::sample_property_list()});
    ASSERT_TRUE(saved) << name << ": " << saved.error();
    EXPECT_EQ(home.downloads_entries(), std::set<std::string>{name + ".unsigned.shortcut"});
  }
}

TEST(PathTextOnLinux, ReplacesBytesThatAreNotUtf8) {
  EXPECT_EQ(path_text("/home/\xC3\xA9/Downloads/a.shortcut"),
            "/home/\xC3\xA9/Downloads/a.shortcut");
  EXPECT_EQ(path_text("/home/\xFF\xC3/x"), "/home/\xEF\xBF\xBD\xEF\xBF\xBD/x");
}

}  // namespace
}  // namespace stepwright::platform
