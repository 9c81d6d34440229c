// The reading loop of read_file_up_to, shared by the platforms: each supplies
// only its call that reads some bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <expected>
#include <string>

#include "platform/file_system.hpp"

namespace stepwright::platform {

// Reads through `read_some(buffer, room)` (bytes read, 0 at the end, or the
// failure) until the end or past `limit`. The buffer starts at the size the
// file had when it was looked at, plus one byte to see the end, so a small
// file does not cost a buffer of the whole limit; it grows only for a file
// that grew since.
template <typename ReadSome>
std::expected<std::string, ReadFailure> read_bounded(std::size_t expected_size, std::size_t limit,
                                                     ReadSome read_some) {
  std::string content(std::min(expected_size, limit) + 1, '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == content.size()) {
      if (filled > limit) return std::unexpected(ReadFailure{ReadFailure::Kind::kTooLarge});
      content.resize(std::min(content.size() * 2, limit + 1));
    }
    const std::expected<std::size_t, ReadFailure> got =
        read_some(content.data() + filled, content.size() - filled);
    if (!got) return std::unexpected(got.error());
    if (*got == 0) break;
    filled += *got;
  }
  content.resize(filled);
  return content;
}

}  // namespace stepwright::platform
