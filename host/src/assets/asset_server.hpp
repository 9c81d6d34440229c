// Serving the embedded UI from the application-private origin: path resolution,
// decoding, content types and the Content-Security-Policy of HTML files.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stepwright {

// One entry of the generated table: the path with its leading "/" and the
// content in the build's stored form (platform/asset_codec.hpp).
struct EmbeddedAsset {
  std::string_view path;
  std::span<const unsigned char> stored;
};

// The generated table of dist/ (see tools/); empty spans in a build without UI.
std::span<const EmbeddedAsset> embedded_assets();

struct CspSettings {
  std::string backend_url;                    // connect-src follows it
  std::vector<std::string> injected_scripts;  // hashed into script-src
};

struct ServedAsset {
  std::string path;                                    // the table entry served, e.g. "/index.html"
  std::string content_type;                            // e.g. "text/html"
  std::string body;                                    // decoded
  std::optional<std::string> content_security_policy;  // HTML only
};

// The four directives plus script-src with 'self' and one sha256 source per
// script; the hashing's own sentence when a script could not be hashed.
std::expected<std::string, std::string> build_content_security_policy(const CspSettings& settings);

// Resolves a request path against a table: the name, name + ".html",
// name + "/index.html", then "index.html". Nothing when even that is missing.
// HTML carries content_security_policy (built once, at start).
std::optional<ServedAsset> serve_asset(std::string_view request_path,
                                       std::span<const EmbeddedAsset> table,
                                       std::string_view content_security_policy);

}  // namespace stepwright
