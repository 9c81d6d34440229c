// The application-private origin, as a value each platform's shell supplies:
// a custom scheme on WebKitGTK, a virtual host or custom scheme on WebView2. It
// is never the "stepwright" deep-link scheme.
#pragma once

#include <string>
#include <string_view>

namespace stepwright::shell {

struct AppOrigin {
  std::string scheme;  // e.g. "flowkiln-app"
  std::string host;    // e.g. "app"

  // "scheme://host"
  std::string text() const;
  // text() + path, the path with its leading "/".
  std::string url(std::string_view path) const;
  // True for any address on the origin (exact scheme and host, any path).
  bool contains(std::string_view uri) const;
  // The path of an address on the origin, as written (not decoded), without
  // its query and fragment; "/" when it has none. Empty for other addresses.
  std::string_view path_of(std::string_view uri) const;
};

}  // namespace stepwright::shell
