#include "shell/gtk/bridge_relay.hpp"

namespace stepwright::shell::gtk {

// Passes the request text through unparsed; the host answers with the text
// the page's bridge object expects. When the host refuses a request as a whole
// (one it could not read, so it cannot name its id), the relay answers that
// request with the host's sentence, so that every call of the page settles.
// Names are spelled out to keep the hash stable.
std::string_view relay_script() {
  return R"js((() => {
  'use strict';
  if (window !== window.top || location.protocol !== 'flowkiln-app:' || location.host !== 'app') return;
  const handler = window.webkit.messageHandlers.flowkiln;
  const answer = (detail) =>
    document.dispatchEvent(new CustomEvent('flowkiln-bridge:answer', { detail }));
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
  document.addEventListener('flowkiln-bridge:request', (event) => {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    handler.postMessage(detail).then(answer, (error) => refuse(detail, error));
  });
  Object.defineProperty(window, '__flowkilnDeliver', { value: answer });
})();
)js";
}

}  // namespace stepwright::shell::gtk
