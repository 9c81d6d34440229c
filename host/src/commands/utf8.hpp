// UTF-8 decoding for the name check and for turning native paths into reply text.
#pragma once

#include <string>
#include <string_view>

namespace stepwright {

// Code points of the text; each byte that does not start a well-formed sequence
// counts as one U+FFFD.
std::u32string decode_utf8(std::string_view text);

// The text with every ill-formed byte replaced by U+FFFD.
std::string utf8_lossy(std::string_view text);

}  // namespace stepwright
