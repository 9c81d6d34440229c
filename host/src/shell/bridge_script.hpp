// The script every shell injects into the page's own world at document start:
// it defines the bridge object the page's native-host test looks for. It talks
// to the shell's relay (a script the page cannot reach) through two DOM events
// whose detail is JSON text:
//   request  {"id": n, "message": {...}}       page to relay
//   answer   {"id": n, "ok": true, "value": v} | {"id": n, "ok": false, "error": e}
//            {"listener": n, "payload": p}       relay to page (a host event)
#pragma once

#include <string>
#include <string_view>

namespace stepwright::shell {

// The page's BRIDGE_NAME (ui/host/native-host.ts); a test holds the two together.
inline constexpr std::string_view bridge_global_name = "__FLOWKILN_BRIDGE__";
inline constexpr std::string_view bridge_request_event = "flowkiln-bridge:request";
inline constexpr std::string_view bridge_answer_event = "flowkiln-bridge:answer";

// The script's exact text; its hash goes into the Content-Security-Policy.
std::string bridge_script();

}  // namespace stepwright::shell
