// The JSON grammar behind the project export and read checks.
#include <gtest/gtest.h>

#include "commands/project_files.hpp"

namespace stepwright {
namespace {

using namespace std::string_literals;

// Places a value inside an otherwise valid project, so only the value decides.
std::string project_with(std::string_view value) {
  return R"({"format":"quillmoor-shortcut-project","x":)" + std::string(value) + "}";
}

TEST(ProjectJson, AcceptsExactlyTheJsonGrammar) {
  // clang-format off
  const std::vector<std::string> valid = {
      "0", "-0", "12", "-12.50e-3", "1E+2", "1e400", "123456789012345678901234567890",
      "true", "false", "null", "[]", "{}", "[ 1 , [ ] , { } ]", R"({"a":{"b":[null]}})",
      R"("\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00")", R"("\ud800 lone surrogate escape")",
      R"("\udc00")", R"("\ud800\u0041")", R"("\uD800\uD800\uDC00")", R"(["\ud800"])",
      R"("\\ud800")",
      "\"caf\xC3\xA9 \xF0\x9F\x98\x80\"", R"({"a":1,"a":2})", "\"\x7F\"",
  };
  // clang-format on
  for (const auto& value : valid) {
    EXPECT_TRUE(check_project_json(project_with(value))) << value;
  }
  // clang-format off
  const std::vector<std::string> invalid = {
      "", "01", "-01", "1.", ".5", "-", "+1", "1e", "1e+", "0x1", "NaN", "Infinity", "tru",
      "nulll", "True", "'a'", R"("\x")", R"("\u12G4")", R"("\u12")", "\"tab\tinside\"",
      "\"line\nbreak\"", "\"nul\0\""s, R"("unterminated)", "[1,]", "[1 2]", R"({"a"})",
      R"({"a":1,})", "{a:1}", R"({"a":1 "b":2})", "[", "]", "{,}", "1 2",
      "\"\xC3\x28\"", "\xEF\xBB\xBF" "1", "\xC2\xA0" "1",
  };
  // clang-format on
  for (const auto& value : invalid) {
    EXPECT_EQ(check_project_json(project_with(value)),
              std::unexpected("The project JSON is invalid."))
        << value;
  }
}

// The reader behind the check skips a byte-order mark and stops at a NUL as if
// at the end; the text is JSON from its first byte to its last all the same.
TEST(ProjectJson, TheWholeTextCounts) {
  const std::string project = R"({"format":"quillmoor-shortcut-project"})";
  for (const auto& text : {"\xEF\xBB\xBF" + project, project + "\0"s, project + "\0junk"s}) {
    EXPECT_EQ(check_project_json(text), std::unexpected("The project JSON is invalid.")) << text;
  }
}

TEST(ProjectJson, DeepNestingIsReadWithoutExhaustingTheStack) {
  const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
  EXPECT_TRUE(check_project_json(project_with(deep)));
  EXPECT_FALSE(check_project_json(project_with(deep + "]")));
}

TEST(ProjectJson, OnlyTheRootObjectsFormatMemberCounts) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {R"({"format":"quillmoor-shortcut-project"})", true},
      {R"({"a":[{"format":1}],"format":"quillmoor-shortcut-project","b":{}})", true},
      {R"({"form\u0061t":"quillmoor\u002dshortcut-project"})", true},
      {R"({"format":"quillmoor-shortcut-project","a":{"format":"other"}})", true},
      {R"({"format":["quillmoor-shortcut-project"]})", false},
      {R"({"format":{"format":"quillmoor-shortcut-project"}})", false},
      {R"({"format":"quillmoor-shortcut-project "})", false},
      {R"({"format":"quillmoor-shortcut-project\u0000"})", false},
      {R"({"format":"quillmoor-shortcut-project\ud800"})", false},
      {R"({"format\udc00":"quillmoor-shortcut-project"})", false},
      {R"({"Format":"quillmoor-shortcut-project"})", false},
      {R"([{"format":"quillmoor-shortcut-project"}])", false},
  };
  for (const auto& [json, accepted] : cases) {
    const auto result = check_project_json(json);
    EXPECT_EQ(result.has_value(), accepted) << json;
    if (!accepted) {
      EXPECT_EQ(result, std::unexpected("The project format is invalid.")) << json;
    }
  }
}

}  // namespace
}  // namespace stepwright
