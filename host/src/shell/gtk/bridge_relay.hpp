// The WebKit half of the bridge: a relay script in an isolated script world,
// injected only into the top frame of the application-private origin. Only that
// world can see the script message handler, so no other frame or origin can
// reach the host, whatever the page's own scripts do.
#pragma once

#include <string>
#include <string_view>

#include "shell/app_origin.hpp"

namespace stepwright::shell::gtk {

inline constexpr std::string_view relay_world = "flowkiln-bridge";
inline constexpr std::string_view relay_handler = "flowkiln";
// Defined by the relay in its world; the host calls it to deliver a host event.
inline constexpr std::string_view relay_deliver_function = "__flowkilnDeliver";

// The script's exact text for the origin; its hash goes into the
// Content-Security-Policy.
std::string relay_script(const AppOrigin& origin);

}  // namespace stepwright::shell::gtk
