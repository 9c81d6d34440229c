#include "assets/asset_server.hpp"

#include <algorithm>
#include <utility>

#include "platform/asset_codec.hpp"

namespace stepwright {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes the byte; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string_view extension_of(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
  return path.substr(dot);
}

std::string content_type_for(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},        {".htm", "text/html"},
      {".js", "text/javascript"},    {".mjs", "text/javascript"},
      {".css", "text/css"},          {".webmanifest", "application/manifest+json"},
      {".json", "application/json"}, {".map", "application/json"},
      {".svg", "image/svg+xml"},     {".png", "image/png"},
      {".ico", "image/x-icon"},      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},       {".gif", "image/gif"},
      {".webp", "image/webp"},       {".woff", "font/woff"},
      {".woff2", "font/woff2"},      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
  };
  const std::string_view extension = extension_of(path);
  for (const auto& [known, type] : kTypes) {
    if (extension == known) return std::string(type);
  }
  return "application/octet-stream";
}

const EmbeddedAsset* find_asset(std::span<const EmbeddedAsset> table, std::string_view name) {
  const auto found = std::ranges::find_if(table, [&](const EmbeddedAsset& asset) {
    return asset.path.size() == name.size() + 1 && asset.path.starts_with('/') &&
           asset.path.substr(1) == name;
  });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::optional<ServedAsset> serve_asset(std::string_view request_path,
                                       std::span<const EmbeddedAsset> table,
                                       std::string_view content_security_policy) {
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string name = percent_decode(request_path);
  if (name.empty()) {
    name = "index.html";
  } else if (name.starts_with('/')) {
    name.erase(0, 1);
  }
  // Every unknown path falls back to the entry page, which routes on its own.
  const std::string candidates[] = {name, name + ".html", name + "/index.html", "index.html"};
  for (const auto& candidate : candidates) {
    const EmbeddedAsset* asset = find_asset(table, candidate);
    if (asset == nullptr) continue;
    auto body = platform::decode_asset(asset->stored);
    if (!body) return std::nullopt;  // a damaged table: nothing sensible to serve
    ServedAsset served{std::string(asset->path), content_type_for(asset->path), std::move(*body),
                       std::nullopt};
    if (served.content_type == "text/html") {
      served.content_security_policy = std::string(content_security_policy);
    }
    return served;
  }
  return std::nullopt;
}

}  // namespace stepwright
