// The application-private origin: a custom scheme, registered as secure and
// CORS-enabled, that only this process serves. Not the "stepwright" deep-link scheme.
#pragma once

#include <string>
#include <string_view>

namespace stepwright::shell::gtk {

inline constexpr std::string_view app_scheme = "flowkiln-app";
inline constexpr std::string_view app_origin = "flowkiln-app://app";

// origin + path, the path with its leading "/".
std::string app_url(std::string_view path);

// True for any address on the origin (exact scheme and host, any path).
bool is_app_url(std::string_view uri);

}  // namespace stepwright::shell::gtk
