#include "shell/bridge_script.hpp"

namespace stepwright::shell {

// Names are spelled out: the text must stay byte-for-byte stable for its hash.
std::string_view bridge_script() {
  return R"js((() => {
  'use strict';
  const pending = new Map();
  let nextId = 0;
  let sink = () => {};
  document.addEventListener('flowkiln-bridge:answer', (event) => {
    let answer;
    try {
      answer = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (typeof answer.listener === 'number') {
      sink(answer.listener, answer.payload);
      return;
    }
    const waiting = pending.get(answer.id);
    if (!waiting) return;
    pending.delete(answer.id);
    if (answer.ok) waiting.resolve(answer.value);
    else waiting.reject(answer.error);
  });
  const bridge = Object.freeze({
    request(message) {
      return new Promise((resolve, reject) => {
        const id = ++nextId;
        pending.set(id, { resolve, reject });
        const detail = JSON.stringify({ id, message });
        document.dispatchEvent(new CustomEvent('flowkiln-bridge:request', { detail }));
      });
    },
    setEventSink(next) {
      sink = typeof next === 'function' ? next : () => {};
    },
  });
  Object.defineProperty(window, '__FLOWKILN_BRIDGE__', { value: bridge });
})();
)js";
}

}  // namespace stepwright::shell
