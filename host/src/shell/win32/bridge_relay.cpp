#include "shell/win32/bridge_relay.hpp"

#include "shell/bridge_script.hpp"

namespace stepwright::shell::win32 {

// Passes the request text through unparsed (WebMessageReceived reads it with
// TryGetWebMessageAsString); the host posts every answer and host event as
// JSON (PostWebMessageAsJson), which the relay hands to the page's bridge
// object as the text it expects.
std::string relay_script(const AppOrigin& origin) {
  return R"js((() => {
  'use strict';
  if (window !== window.top || location.origin !== ')js" +
         origin.text() + R"js(') return;
  const webview = window.chrome && window.chrome.webview;
  if (!webview) return;
  const post = webview.postMessage.bind(webview);
  webview.addEventListener('message', (event) => {
    document.dispatchEvent(
      new CustomEvent(')js" +
         std::string(bridge_answer_event) + R"js(', { detail: JSON.stringify(event.data) }),
    );
  });
  document.addEventListener(')js" +
         std::string(bridge_request_event) + R"js(', (event) => {
    if (typeof event.detail === 'string') post(event.detail);
  });
})();
)js";
}

}  // namespace stepwright::shell::win32
