#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <span>

#include "assets/asset_server.hpp"
#include "commands/base64.hpp"
#include "platform/sha256.hpp"

namespace stepwright {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// "'sha256-<base64 of the SHA-256 of the script's UTF-8 text>'"
std::expected<std::string, std::string> hash_source(std::string_view script) {
  const auto digest = platform::sha256(script);
  if (!digest) return std::unexpected(digest.error());
  return "'sha256-" + base64(*digest) + "'";
}

bool is_local_host(std::string_view host_and_port) {
  std::string host = lower(host_and_port);
  if (host.starts_with('[')) {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// The backend's origin for connect-src: https with wss, or http with ws for a
// backend on this machine (local development). Nothing for an unusable setting.
std::string backend_sources(std::string_view url) {
  const size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return "";
  const std::string scheme = lower(url.substr(0, scheme_end));
  std::string_view authority = url.substr(scheme_end + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.empty() || (scheme != "https" && scheme != "http")) return "";
  const std::string host(authority);
  if (scheme == "http" && is_local_host(host)) return " http://" + host + " ws://" + host;
  return " https://" + host + " wss://" + host;
}

}  // namespace

std::expected<std::string, std::string> build_content_security_policy(const CspSettings& settings) {
  std::string policy =
      "default-src 'self'; connect-src 'self'" + backend_sources(settings.backend_url) +
      "; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'";
  for (const auto& script : settings.injected_scripts) {
    const auto source = hash_source(script);
    if (!source) return std::unexpected(source.error());
    policy += ' ';
    policy += *source;
  }
  return policy;
}

}  // namespace stepwright
