#include "shell/gtk/bridge_relay.hpp"

namespace stepwright::shell::gtk {

// Passes the request text through unparsed; the host answers with the text
// the page's bridge object expects. Names are spelled out to keep the hash stable.
std::string_view relay_script() {
  return R"js((() => {
  'use strict';
  if (window !== window.top || location.protocol !== 'flowkiln-app:' || location.host !== 'app') return;
  const handler = window.webkit.messageHandlers.flowkiln;
  const answer = (detail) =>
    document.dispatchEvent(new CustomEvent('flowkiln-bridge:answer', { detail }));
  document.addEventListener('flowkiln-bridge:request', (event) => {
    if (typeof event.detail !== 'string') return;
    handler.postMessage(event.detail).then(answer, () => {});
  });
  Object.defineProperty(window, '__flowkilnDeliver', { value: answer });
})();
)js";
}

}  // namespace stepwright::shell::gtk
