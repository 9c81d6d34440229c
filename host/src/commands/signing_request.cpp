#include "commands/signing_request.hpp"

#include <array>

namespace stepwright {
namespace {

void append_json_string(std::string& out, std::string_view text) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0x0F];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

std::string signing_request_body(std::string_view name, std::string_view xml) {
  std::string body;
  body.reserve(name.size() + xml.size() + 64);
  body += R"({"shortcutName":)";
  append_json_string(body, name);
  body += R"(,"shortcut":)";
  append_json_string(body, xml);
  body += '}';
  return body;
}

}  // namespace stepwright
