#include "bridge/deep_links.hpp"

#include <algorithm>
#include <string_view>

namespace stepwright {
namespace {

constexpr std::string_view kScheme = "stepwright";

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// What the URL parser does to its input before anything else: trim C0 controls
// and spaces from both ends, drop every tab and newline.
std::string prepare(std::string_view input) {
  const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  std::string text(input);
  std::erase_if(text, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return text;
}

// Length of the scheme before its ":": an ASCII letter, then letters, digits, "+",
// "-" or "."; 0 when the text does not start with one.
size_t scheme_length(std::string_view text) {
  if (text.empty() || !is_alpha(text[0])) return 0;
  size_t i = 1;
  while (i < text.size() && (is_alpha(text[i]) || is_digit(text[i]) || text[i] == '+' ||
                             text[i] == '-' || text[i] == '.')) {
    ++i;
  }
  return i < text.size() && text[i] == ':' ? i : 0;
}

// 1 to 8 groups of 1 to 4 hex digits, at most one "::", optionally ending in a
// dotted IPv4 address that stands for two groups.
bool is_ipv6(std::string_view text) {
  size_t groups = 0;
  bool compressed = false;
  size_t i = 0;
  if (text.starts_with("::")) {
    compressed = true;
    i = 2;
  } else if (text.starts_with(':')) {
    return false;
  }
  while (i < text.size()) {
    const size_t end = std::min(text.find(':', i), text.size());
    const std::string_view group = text.substr(i, end - i);
    if (group.find('.') != std::string_view::npos) {
      if (end != text.size()) return false;
      int parts = 0;
      for (size_t p = 0; p <= group.size(); ++parts) {
        const size_t dot = std::min(group.find('.', p), group.size());
        const std::string_view part = group.substr(p, dot - p);
        if (part.empty() || part.size() > 3 || !std::ranges::all_of(part, is_digit) ||
            std::stoi(std::string(part)) > 255 || (part.size() > 1 && part[0] == '0')) {
          return false;
        }
        p = dot + 1;
      }
      if (parts != 4) return false;
      groups += 2;
      break;
    }
    if (group.empty() || group.size() > 4 || !std::ranges::all_of(group, is_hex)) return false;
    ++groups;
    if (end == text.size()) break;
    if (end + 1 < text.size() && text[end + 1] == ':') {
      if (compressed) return false;
      compressed = true;
      i = end + 2;
    } else if (end + 1 == text.size()) {
      return false;
    } else {
      i = end + 1;
    }
  }
  return compressed ? groups < 8 : groups == 8;
}

bool is_forbidden_host_code_point(char c) {
  return std::string_view(std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17)).contains(c);
}

// The authority of a URL whose scheme is not a special one ("//" already removed):
// [credentials "@"] host [":" port]. Only the checks that can make parsing fail.
bool is_valid_authority(std::string_view authority) {
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
    if (authority.empty()) return false;  // credentials without a host
  }
  std::string_view host = authority;
  std::string_view port;
  bool has_port = false;
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    if (!is_ipv6(authority.substr(1, close - 1))) return false;
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      has_port = true;
      port = rest.substr(1);
    }
  } else {
    if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      has_port = true;
      port = authority.substr(colon + 1);
    }
    if (std::ranges::any_of(host, is_forbidden_host_code_point)) return false;
  }
  if (has_port) {
    if (host.empty()) return false;
    if (!std::ranges::all_of(port, is_digit)) return false;
    const size_t significant = port.find_first_not_of('0');
    if (significant != std::string_view::npos &&
        (port.size() - significant > 5 ||
         std::stol(std::string(port.substr(significant))) > 65535)) {
      return false;
    }
  }
  return true;
}

// The URL in the form to report, when the text parses as an absolute URL of our
// scheme. Paths, queries and fragments of such a URL never make parsing fail.
std::optional<std::string> deep_link(std::string_view argument) {
  std::string text = prepare(argument);
  const size_t length = scheme_length(text);
  if (length != kScheme.size()) return std::nullopt;
  std::transform(text.begin(), text.begin() + length, text.begin(), to_lower);
  if (std::string_view(text).substr(0, length) != kScheme) return std::nullopt;
  const std::string_view rest = std::string_view(text).substr(length + 1);
  if (rest.starts_with("//")) {
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (!is_valid_authority(authority)) return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<std::vector<std::string>> start_deep_links(std::span<const std::string> arguments) {
  if (arguments.size() != 2) return std::nullopt;
  auto link = deep_link(arguments[1]);
  if (!link) return std::nullopt;
  return std::vector<std::string>{std::move(*link)};
}

}  // namespace stepwright
