// The one UTF-8 decoder, as the project file checks and the reply paths use it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/utf8.hpp"

namespace stepwright {
namespace {

TEST(Utf8, AcceptsOnlyWellFormedSequences) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"plain ASCII text, long enough for the eight-byte steps", true},
      {"\x7F\xC2\x80\xDF\xBF", true},                              // U+007F, U+0080, U+07FF
      {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", true},  // U+0800, U+D7FF, U+E000, U+FFFF
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},                  // U+10000, U+10FFFF
      {"\xC0\x80", false},                                         // overlong NUL
      {"\xC1\xBF", false},
      {"\xE0\x9F\xBF", false},      // overlong U+07FF
      {"\xF0\x8F\xBF\xBF", false},  // overlong U+FFFF
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xF8\x88\x80\x80\x80", false},  // the old five-byte form
      {"\x80", false},                  // a lone continuation byte
      {"\xC3", false},                  // cut at the end
      {"\xE2\x82", false},
      {"12345678\xE9", false},  // just after an eight-byte step
      {"1234567\xE2\x82\xAC"
       "12345678",
       true},  // a sequence across a step boundary
  };
  for (const auto& [text, well_formed] : cases) {
    EXPECT_EQ(is_well_formed_utf8(text), well_formed) << ::testing::PrintToString(text);
    // The reply text of a path goes through the same decoder: it keeps exactly
    // the well-formed texts as they are.
    EXPECT_EQ(utf8_lossy(text) == text, well_formed) << ::testing::PrintToString(text);
  }
}

TEST(Utf16, PairsMakeOneCharacterAndLoneSurrogatesBecomeReplacements) {
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {u"C:\\Users\\Ana\\Downloads", "C:\\Users\\Ana\\Downloads"},
      {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // a pair: U+1F600
      {u"a\xD800"
       u"b",
       "a\xEF\xBF\xBD"
       "b"},                                          // a lone high half
      {u"a\xDC00", "a\xEF\xBF\xBD"},                  // a lone low half at the end
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // halves in the wrong order
      {u"\xD83D", "\xEF\xBF\xBD"},                    // cut before its low half
  };
  for (const auto& [wide, utf8] : cases) {
    EXPECT_EQ(utf8_from_utf16(wide), utf8) << ::testing::PrintToString(utf8);
  }
}

TEST(Utf16, ConvertsWellFormedTextBothWays) {
  const std::string text = "a\x01\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(utf16_from_utf8(text), u"a\x01\u00E9\u20AC\xD83D\xDE00");
  EXPECT_EQ(utf8_from_utf16(utf16_from_utf8(text)), text);
  EXPECT_EQ(utf16_from_utf8("x\xFFy"), u"x\xFFFDy");
}

}  // namespace
}  // namespace stepwright
