// The WebKit half of the bridge: a relay script in an isolated script world,
// injected only into the top frame of the application-private origin. Only that
// world can see the script message handler, so no other frame or origin can
// reach the host, whatever the page's own scripts do.
#pragma once

#include <string_view>

namespace stepwright::shell::gtk {

inline constexpr std::string_view relay_world = "flowkiln-bridge";
inline constexpr std::string_view relay_handler = "flowkiln";
// Defined by the relay in its world; the host calls it to deliver a host event.
inline constexpr std::string_view relay_deliver_function = "__flowkilnDeliver";

// The script's exact text; its hash goes into the Content-Security-Policy.
std::string_view relay_script();

}  // namespace stepwright::shell::gtk
