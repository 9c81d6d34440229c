// The one UTF-8 decoder: for the name check, for turning native paths into reply
// text and for refusing project files that are not UTF-8; and the conversions
// between UTF-8 and the UTF-16 of Windows paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stepwright {

struct Utf8Sequence {
  char32_t code_point;  // U+FFFD when ill-formed
  std::size_t length;   // 0 when the bytes at the start are ill-formed
};

// The sequence at the start of non-empty text, well-formed as RFC 3629 has it:
// no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut short.
Utf8Sequence decode_utf8_sequence(std::string_view text);

// Code points of the text; each byte that does not start a well-formed sequence
// counts as one U+FFFD.
std::u32string decode_utf8(std::string_view text);

// The text with every ill-formed byte replaced by U+FFFD.
std::string utf8_lossy(std::string_view text);

// True when the whole text is a run of well-formed sequences.
bool is_well_formed_utf8(std::string_view text);

// UTF-16 as Windows names hold it, which may contain unpaired surrogates: each
// of them becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

// UTF-16 of the text; each ill-formed byte becomes U+FFFD.
std::u16string utf16_from_utf8(std::string_view text);

}  // namespace stepwright
