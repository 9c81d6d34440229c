// The reading loop behind read_file_up_to, fed by a fake file whose size may
// have changed since it was looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bounded_read.hpp"

namespace stepwright::platform {
namespace {

// Hands out `content` in pieces of at most `piece` bytes.
auto reader(const std::string& content, std::size_t piece) {
  return [&content, piece, offset = std::size_t{0}](
             char* buffer, std::size_t room) mutable -> std::expected<std::size_t, ReadFailure> {
    const std::size_t n = std::min({piece, room, content.size() - offset});
    std::copy_n(content.data() + offset, n, buffer);
    offset += n;
    return n;
  };
}

TEST(BoundedRead, ReadsWhatTheFileHoldsNowUpToTheLimit) {
  struct Case {
    const char* label;
    std::size_t expected_size;
    std::size_t actual_size;
    bool too_large;
  };
  constexpr std::size_t kLimit = 100;
  const std::vector<Case> cases = {
      {"as measured", 40, 40, false},
      {"empty", 0, 0, false},
      {"exactly the limit", 100, 100, false},
      {"shrank since it was measured", 40, 10, false},
      {"grew since, still within the limit", 3, 97, false},
      {"grew past the limit", 40, 101, true},
      {"measured above the limit", 500, 500, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
      std::string content(c.actual_size, 'x');
      for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
      const auto read = read_bounded(c.expected_size, kLimit, reader(content, piece));
      if (c.too_large) {
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, ReadFailure::Kind::kTooLarge);
      } else {
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, content);
      }
    }
  }
}

TEST(BoundedRead, PassesTheReadersFailureOn) {
  const auto read = read_bounded(10, 100, [](char*, std::size_t) {
    return std::expected<std::size_t, ReadFailure>(
        std::unexpected(ReadFailure{ReadFailure::Kind::kSystem, 5}));
  });
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ReadFailure::Kind::kSystem);
  EXPECT_EQ(read.error().error_code, 5);
}

}  // namespace
}  // namespace stepwright::platform
