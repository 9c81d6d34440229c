#include "shell/gtk/bridge_relay.hpp"

#include "shell/bridge_script.hpp"

namespace stepwright::shell::gtk {

// Passes the request text through unparsed; the host answers with the text
// the page's bridge object expects, which names the request's id. A message in
// which the host found no id is refused through WebKit's reply instead; the
// relay answers the request it came from with the host's sentence when it can
// read an id there, so that every call of the page settles.
std::string relay_script(const AppOrigin& origin) {
  return R"js((() => {
  'use strict';
  if (window !== window.top || location.protocol !== ')js" +
         origin.scheme + R"js(:' || location.host !== ')js" + origin.host + R"js(') return;
  const handler = window.webkit.messageHandlers.)js" +
         std::string(relay_handler) + R"js(;
  const answer = (detail) =>
    document.dispatchEvent(new CustomEvent(')js" +
         std::string(bridge_answer_event) + R"js(', { detail }));
  const refuse = (detail, error) => {
    let id;
    try {
      id = JSON.parse(detail).id;
    } catch {
      return;
    }
    const sentence = error && typeof error.message === 'string' ? error.message : String(error);
    answer(JSON.stringify({ id, ok: false, error: sentence }));
  };
  document.addEventListener(')js" +
         std::string(bridge_request_event) + R"js(', (event) => {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    handler.postMessage(detail).then(answer, (error) => refuse(detail, error));
  });
  Object.defineProperty(window, ')js" +
         std::string(relay_deliver_function) + R"js(', { value: answer });
})();
)js";
}

}  // namespace stepwright::shell::gtk
