// The platform's file-system functions, as every platform must behave; what only
// one platform shows is in tests/<platform>/.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.hpp"
#include "support/os_errors.hpp"
#include "support/temp_home.hpp"

namespace stepwright::platform {
namespace {

using testing::TempHome;
using namespace std::string_literals;

std::string error_of(const Status& status) { return status ? "" : status.error(); }

TEST(DescribeOsError, SystemTextWithoutTrailingBlanksThenTheCode) {
  const std::string text = describe_os_error(testing::kDirectoryInTheWay);
  const std::string tail = " (os error " + std::to_string(testing::kDirectoryInTheWay) + ")";
  ASSERT_TRUE(text.ends_with(tail)) << text;
  const std::string message = text.substr(0, text.size() - tail.size());
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(std::string_view(" \t\r\n").contains(message.back())) << text;
}

class ReplacingAFile : public ::testing::Test {
 protected:
  TempHome home_;
  std::filesystem::path target_ = home_.downloads() / "x.unsigned.shortcut";
};

TEST_F(ReplacingAFile, CreatesThenReplacesLeavingOneFile) {
  ASSERT_EQ(error_of(replace_file(target_, "first, and longer")), "");
  ASSERT_EQ(error_of(replace_file(target_, "second\0text"s)), "");
  EXPECT_EQ(testing::read_file(target_), "second\0text"s);
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"x.unsigned.shortcut"});
}

TEST_F(ReplacingAFile, DirectoryInTheFilesPlaceIsLeftAlone) {
  std::filesystem::create_directory(target_);
  EXPECT_EQ(error_of(replace_file(target_, "text")),
            describe_os_error(testing::kDirectoryInTheWay));
  EXPECT_TRUE(std::filesystem::is_directory(target_));
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"x.unsigned.shortcut"});
}

TEST_F(ReplacingAFile, RefusesANameThatTheSystemWouldCutShort) {
  auto name = home_.downloads().native();
  name += std::filesystem::path("/x").native();
  name.push_back(0);
  name += std::filesystem::path("y.unsigned.shortcut").native();
  EXPECT_EQ(error_of(replace_file(name, "text")), describe_os_error(testing::kNulInName));
  EXPECT_TRUE(home_.downloads_entries().empty());
}

TEST(RenameUnlessTaken, RenamesOnlyToAFreeName) {
  TempHome home;
  const auto from = home.root() / "from.json";
  const auto taken = home.root() / "taken.json";
  testing::write_file(from, "moved");
  testing::write_file(taken, "already there");
  EXPECT_EQ(rename_unless_taken(from, taken), false);
  EXPECT_EQ(testing::read_file(from), "moved");
  EXPECT_EQ(testing::read_file(taken), "already there");
  EXPECT_EQ(rename_unless_taken(from, home.root() / "free.json"), true);
  EXPECT_EQ(testing::read_file(home.root() / "free.json"), "moved");
  EXPECT_FALSE(std::filesystem::exists(from));
}

TEST(ReadFileUpTo, ReadsWholeFilesWithinTheLimitOnly) {
  TempHome home;
  testing::write_file(home.root() / "five.json", "12345");
  EXPECT_EQ(read_file_up_to(home.root() / "five.json", 5), "12345");
  EXPECT_EQ(read_file_up_to(home.root() / "five.json", 4).error().kind,
            ReadFailure::Kind::kTooLarge);
  testing::write_file(home.root() / "empty.json", "");
  EXPECT_EQ(read_file_up_to(home.root() / "empty.json", 4), "");
  EXPECT_EQ(read_file_up_to(home.root() / "missing.json", 4).error().kind,
            ReadFailure::Kind::kNotAFile);
  // A folder is no file to read, whatever its size.
  std::filesystem::create_directory(home.root() / "folder.json");
  EXPECT_EQ(read_file_up_to(home.root() / "folder.json", 1'000'000).error().kind,
            ReadFailure::Kind::kNotAFile);
}

TEST(PathFromUtf8, RoundTripsNonAsciiNames) {
  TempHome home;
  const std::string name = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.json";
  const auto path = home.root() / path_from_utf8(name);
  ASSERT_EQ(error_of(replace_file(path, "{}")), "");
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  EXPECT_EQ(path_text(path), path_text(home.root()) + separator + name);
  EXPECT_EQ(read_file_up_to(path_from_utf8(path_text(path)), 10), "{}");
}

}  // namespace
}  // namespace stepwright::platform
