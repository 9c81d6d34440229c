#include "bridge/reply_json.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace stepwright {
namespace {

using nlohmann::json;

// "0".."255" ready to copy, so a megabyte list costs a few copies per byte
// rather than a number formatting each.
struct ByteText {
  std::array<char, 4> digits;  // the decimal digits then a comma
  std::uint8_t length;         // digits only
};

constexpr std::array<ByteText, 256> make_byte_texts() {
  std::array<ByteText, 256> texts{};
  for (int value = 0; value < 256; ++value) {
    auto& text = texts[value];
    if (value >= 100) text.digits[text.length++] = static_cast<char>('0' + value / 100);
    if (value >= 10) text.digits[text.length++] = static_cast<char>('0' + value / 10 % 10);
    text.digits[text.length++] = static_cast<char>('0' + value % 10);
    text.digits[text.length] = ',';
  }
  return texts;
}

constexpr std::array<ByteText, 256> kByteTexts = make_byte_texts();

void append_byte_list(std::string& out, const json::binary_t& bytes) {
  if (bytes.empty()) {
    out += "[]";
    return;
  }
  // Sized for the longest spelling, written through a pointer, then cut back.
  const std::size_t start = out.size();
  out.resize(start + 1 + bytes.size() * 4);
  char* cursor = out.data() + start;
  *cursor++ = '[';
  for (const std::uint8_t byte : bytes) {
    const ByteText& text = kByteTexts[byte];
    // All four characters go at once; only length + 1 of them are kept.
    std::copy_n(text.digits.data(), 4, cursor);
    cursor += text.length + 1;
  }
  cursor[-1] = ']';  // over the last comma
  out.resize(static_cast<std::size_t>(cursor - out.data()));
}

void append_scalar(std::string& out, const json& value) {
  out += value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

void append_reply_json(std::string& out, const json& value) {
  switch (value.type()) {
    case json::value_t::binary:
      return append_byte_list(out, value.get_binary());
    case json::value_t::array: {
      out += '[';
      bool first = true;
      for (const json& element : value) {
        if (!first) out += ',';
        first = false;
        append_reply_json(out, element);
      }
      out += ']';
      return;
    }
    case json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto member = value.begin(); member != value.end(); ++member) {
        if (!first) out += ',';
        first = false;
        append_scalar(out, json(member.key()));
        out += ':';
        append_reply_json(out, member.value());
      }
      out += '}';
      return;
    }
    default:
      return append_scalar(out, value);
  }
}

std::string reply_json(const json& value) {
  std::string out;
  append_reply_json(out, value);
  return out;
}

}  // namespace stepwright
