#include "shell/bridge_script.hpp"

namespace stepwright::shell {

std::string bridge_script() {
  const std::string global(bridge_global_name);
  const std::string request(bridge_request_event);
  const std::string answer(bridge_answer_event);
  return R"js((() => {
  'use strict';
  const pending = new Map();
  let nextId = 0;
  let sink = () => {};
  document.addEventListener(')js" +
         answer + R"js(', (event) => {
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
        document.dispatchEvent(new CustomEvent(')js" +
         request + R"js(', { detail }));
      });
    },
    setEventSink(next) {
      sink = typeof next === 'function' ? next : () => {};
    },
  });
  Object.defineProperty(window, ')js" +
         global + R"js(', { value: bridge });
})();
)js";
}

}  // namespace stepwright::shell
