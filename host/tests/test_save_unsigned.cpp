#include <gtest/gtest.h>

#include "commands/commands.hpp"
#include "platform/file_system.hpp"
#include "support/os_errors.hpp"
#include "support/sample_shortcut.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using testing::sample_property_list;
using testing::TempHome;

class SaveUnsignedShortcut : public ::testing::Test {
 protected:
  TempHome home_;
};

TEST_F(SaveUnsignedShortcut, WritesTheTextUnchangedAndRepliesThePath) {
  const auto result = save_unsigned_shortcut({"My Shortcut", sample_property_list()});
  ASSERT_TRUE(result.has_value()) << result.error();
  // The Downloads folder, the platform's one separator, the file name.
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  const std::string path =
      platform::path_text(home_.downloads()) + separator + "My Shortcut.unsigned.shortcut";
  EXPECT_EQ(*result, nlohmann::json({{"path", path}}));
  EXPECT_EQ(testing::read_file(platform::path_from_utf8(path)), sample_property_list());
}

TEST_F(SaveUnsignedShortcut, KeepsTheNameUntrimmed) {
  const auto result = save_unsigned_shortcut({"  word  ", sample_property_list()});
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"  word  .unsigned.shortcut"});
}

TEST_F(SaveUnsignedShortcut, SavingTwiceKeepsOneFileWithTheLaterText) {
  const std::string later = sample_property_list() + "<!-- later -->";
  const auto first = save_unsigned_shortcut({"Twice", sample_property_list()});
  const auto second = save_unsigned_shortcut({"Twice", later});
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"Twice.unsigned.shortcut"});
  EXPECT_EQ(testing::read_file(home_.downloads() / "Twice.unsigned.shortcut"), later);
}

TEST_F(SaveUnsignedShortcut, ChecksInOrderAndWritesNothingOnFailure) {
  struct Case {
    std::string label;
    UnsignedShortcutRequest request;
    std::string error;
  };
  const Case cases[] = {
      {"bad name and bad text",
       {"a|b", "not xml"},
       "The shortcut name contains characters Windows does not allow."},
      {"empty name",
       {" \t", sample_property_list()},
       "Shortcut names must be between 1 and 100 characters."},
      {"byte-order mark",
       {"ok", "\xEF\xBB\xBF" + sample_property_list()},
       "The generated file is not an Apple property list."},
  };
  for (const auto& c : cases) {
    const auto result = save_unsigned_shortcut(c.request);
    ASSERT_FALSE(result.has_value()) << c.label;
    EXPECT_EQ(result.error(), c.error) << c.label;
  }
  EXPECT_TRUE(home_.downloads_entries().empty());
}

TEST(SaveUnsignedShortcutDownloads, MissingOrPlainFileDownloadsIsReported) {
  TempHome home(TempHome::Downloads::kAbsent);
  const UnsignedShortcutRequest request{"Name", sample_property_list()};
  EXPECT_EQ(save_unsigned_shortcut(request).error(), platform::kDownloadsMissing);
  testing::write_file(home.downloads(), "plain");
  EXPECT_EQ(save_unsigned_shortcut(request).error(), platform::kDownloadsMissing);
  EXPECT_EQ(testing::read_file(home.downloads()), "plain");
}

TEST_F(SaveUnsignedShortcut, WriteFailureCarriesTheSystemDescription) {
  std::filesystem::create_directory(home_.downloads() / "Taken.unsigned.shortcut");
  const auto result = save_unsigned_shortcut({"Taken", sample_property_list()});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "Could not save the Apple Shortcut: " +
                                platform::describe_os_error(testing::kDirectoryInTheWay));
  EXPECT_EQ(home_.downloads_entries(), std::set<std::string>{"Taken.unsigned.shortcut"});
}

}  // namespace
}  // namespace stepwright
