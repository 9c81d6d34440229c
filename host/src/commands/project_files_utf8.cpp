#include <cstdint>
#include <cstring>

#include "commands/project_files.hpp"

namespace stepwright {

bool is_well_formed_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  const auto continuation = [&](std::ptrdiff_t i, unsigned char low = 0x80,
                                unsigned char high = 0xBF) {
    return end - p > i && p[i] >= low && p[i] <= high;
  };
  while (p < end) {
    // Project files are mostly ASCII: skip it eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned char lead = *p;
    // The well-formed sequences of RFC 3629: no overlong forms, no surrogates,
    // nothing above U+10FFFF.
    std::ptrdiff_t length = 0;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = continuation(1) ? 2 : 0;
    } else if (lead == 0xE0) {
      length = continuation(1, 0xA0) && continuation(2) ? 3 : 0;
    } else if (lead == 0xED) {
      length = continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
    } else if (lead >= 0xE1 && lead <= 0xEF) {
      length = continuation(1) && continuation(2) ? 3 : 0;
    } else if (lead == 0xF0) {
      length = continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      length = continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
    } else if (lead == 0xF4) {
      length = continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
    }
    if (length == 0) return false;
    p += length;
  }
  return true;
}

}  // namespace stepwright
