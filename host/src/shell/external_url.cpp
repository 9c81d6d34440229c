#include "shell/external_url.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace stepwright::shell {
namespace {

constexpr std::array kAllowedSchemes = {std::string_view("http"), std::string_view("https"),
                                        std::string_view("mailto"), std::string_view("tel")};

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) before the first ":".
std::string scheme_of(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    const bool valid =
        std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!valid) return {};
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  return scheme;
}

}  // namespace

Status check_external_url(std::string_view url) {
  const auto scheme = scheme_of(url);
  const bool allowed = std::ranges::find(kAllowedSchemes, scheme) != kAllowedSchemes.end();
  // The rest must be printable: a control character or space could split the
  // address differently in the program that receives it.
  const bool clean = std::ranges::none_of(url, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
  if (allowed && clean) return {};
  return std::unexpected("Only http, https, mailto and tel addresses can be opened.");
}

}  // namespace stepwright::shell
