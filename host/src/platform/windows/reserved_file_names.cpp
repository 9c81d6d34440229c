// The names Windows keeps for itself: a file named after a device opens the
// device, and control characters are refused by its file systems.
#include <algorithm>
#include <array>

#include "platform/file_system.hpp"

namespace stepwright::platform {
namespace {

char32_t upper_ascii(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

bool equals_ignoring_case(std::u32string_view text, std::u32string_view upper) {
  return std::ranges::equal(text, upper, {}, upper_ascii);
}

// The serial and parallel ports take 1 to 9, and the superscript 1, 2 and 3,
// which Windows reads as digits there.
bool is_port_digit(char32_t c) {
  return (c >= U'1' && c <= U'9') || c == U'\u00B9' || c == U'\u00B2' || c == U'\u00B3';
}

bool is_device_name(std::u32string_view base) {
  constexpr std::array<std::u32string_view, 4> kDevices = {U"CON", U"PRN", U"AUX", U"NUL"};
  if (std::ranges::any_of(kDevices,
                          [&](auto device) { return equals_ignoring_case(base, device); })) {
    return true;
  }
  return base.size() == 4 && is_port_digit(base[3]) &&
         (equals_ignoring_case(base.substr(0, 3), U"COM") ||
          equals_ignoring_case(base.substr(0, 3), U"LPT"));
}

}  // namespace

bool is_reserved_file_name(std::u32string_view name) {
  if (std::ranges::any_of(name, [](char32_t c) { return c < 0x20; })) return true;
  std::u32string_view base = name.substr(0, name.find(U'.'));
  while (base.starts_with(U' ')) base.remove_prefix(1);
  while (base.ends_with(U' ')) base.remove_suffix(1);
  return is_device_name(base);
}

}  // namespace stepwright::platform
