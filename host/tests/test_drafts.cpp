// The draft commands against a throw-away data directory.
#include <gtest/gtest.h>

#include "build_identity.hpp"
#include "commands/commands.hpp"
#include "commands/drafts.hpp"
#include "platform/file_system.hpp"
#include "support/temp_home.hpp"

namespace stepwright {
namespace {

using nlohmann::json;
using testing::TempDataFolder;
using namespace std::string_literals;

class Drafts : public ::testing::Test {
 protected:
  std::filesystem::path file(std::string_view name) const {
    return folder_ / platform::path_from_utf8(name);
  }
  std::set<std::string> entries() const { return TempDataFolder::entries(folder_); }

  TempDataFolder data_;
  std::filesystem::path folder_ = data_.root() / platform::path_from_utf8(identity::identifier);
};

std::string error_of(const CommandResult& result) { return result ? "" : result.error(); }

TEST_F(Drafts, NoneAtFirstThenEachSaveReplacesTheLastInTheProfileFolder) {
  EXPECT_EQ(read_draft(), CommandResult(json(nullptr)));
  ASSERT_EQ(error_of(save_draft(R"({"first": "and longer ✓"})")), "");
  ASSERT_EQ(error_of(save_draft("second")), "");
  EXPECT_EQ(read_draft(), CommandResult(json("second")));
  EXPECT_EQ(testing::read_file(file("draft.json")), "second");
  EXPECT_EQ(entries(), std::set<std::string>{"draft.json"});
}

TEST_F(Drafts, KeepsAsideUnchangedBesideEarlierOnesWhereSavingNeverReaches) {
  // Not text this version would write, and not even UTF-8: kept byte for byte.
  const std::string damaged = "{\"format\": \"flowkiln-draft\", \"ver\xC3\x28";
  std::filesystem::create_directories(folder_);
  testing::write_file(file("draft.json"), damaged);
  EXPECT_EQ(error_of(read_draft()), "Could not read the draft: it is not valid UTF-8 text");

  EXPECT_EQ(keep_draft_aside(),
            CommandResult(json({{"path", platform::path_text(file("draft-unreadable.json"))}})));
  EXPECT_EQ(read_draft(), CommandResult(json(nullptr)));
  ASSERT_EQ(error_of(save_draft("next")), "");
  ASSERT_EQ(error_of(keep_draft_aside()), "");
  ASSERT_EQ(error_of(save_draft("after")), "");

  EXPECT_EQ(testing::read_file(file("draft-unreadable.json")), damaged);
  EXPECT_EQ(testing::read_file(file("draft-unreadable-2.json")), "next");
  EXPECT_EQ(read_draft(), CommandResult(json("after")));
  EXPECT_EQ(entries(), (std::set<std::string>{"draft.json", "draft-unreadable.json",
                                              "draft-unreadable-2.json"}));
}

TEST_F(Drafts, RefusesWhatItCouldNotReadBackAndKeepsTheEarlierDraft) {
  ASSERT_EQ(error_of(save_draft("kept")), "");
  const struct {
    const char* label;
    std::string text;
    std::string failure;
  } cases[] = {
      {"one byte over the limit", std::string(kDraftSizeLimit + 1, 'x'),
       "Could not keep the draft: the draft is too large"},
      {"ill-formed UTF-8", "a\xC3\x28",
       "Could not keep the draft: the draft is not valid UTF-8 text"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(save_draft(c.text)), c.failure) << c.label;
  EXPECT_EQ(read_draft(), CommandResult(json("kept")));

  ASSERT_EQ(error_of(save_draft(std::string(kDraftSizeLimit, 'x'))), "");
  EXPECT_EQ(read_draft(), CommandResult(json(std::string(kDraftSizeLimit, 'x'))));
}

TEST_F(Drafts, ReadingSaysWhyADraftCannotBeRead) {
  std::filesystem::create_directories(file("draft.json"));
  EXPECT_EQ(error_of(read_draft()), "Could not read the draft: it is not a file");
  std::filesystem::remove(file("draft.json"));
  testing::write_file(file("draft.json"), std::string(kDraftSizeLimit + 1, 'x'));
  EXPECT_EQ(error_of(read_draft()), "Could not read the draft: it is too large");
}

TEST(DraftsWithoutADataDirectory, SayTheFolderCannotBeFound) {
  const auto data = TempDataFolder::get();
  TempDataFolder::set(std::nullopt);
#ifndef _WIN32
  const auto previous_home = testing::ProfileVariable::get();
  testing::ProfileVariable::set(std::nullopt);
#endif
  const std::string missing = "The system could not locate the application's data folder.";
  EXPECT_EQ(error_of(save_draft("x")), missing);
  EXPECT_EQ(error_of(read_draft()), missing);
  EXPECT_EQ(error_of(keep_draft_aside()), missing);
#ifndef _WIN32
  testing::ProfileVariable::set(previous_home);
#endif
  TempDataFolder::set(data);
}

}  // namespace
}  // namespace stepwright
