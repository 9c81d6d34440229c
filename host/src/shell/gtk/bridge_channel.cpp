#include "shell/gtk/bridge_channel.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/gtk/bridge_relay.hpp"

namespace stepwright::shell::gtk {
namespace {

WebKitUserScript* top_frame_script(const AppOrigin& origin, std::string_view source,
                                   const char* world) {
  // Only pages of the private origin get the scripts (the relay checks again).
  const std::string pattern = origin.text() + "/*";
  const char* allow[] = {pattern.c_str(), nullptr};
  const std::string text(source);
  if (world == nullptr) {
    return webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  }
  return webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, allow,
                                          nullptr);
}

// Keeps what an answer needs alive until the router replies. A message the
// host does not answer (it named no id) is still settled: WebKit's reply must
// be returned, and the relay then refuses the request it came from.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* reply, JSCValue* message)
      : reply(webkit_script_message_reply_ref(reply)),
        context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  bool sent = false;
  ~PendingReply() {
    if (!sent) {
      const std::string sentence(request_not_understood);
      webkit_script_message_reply_return_error_message(reply, sentence.c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void send(const std::string& text) {
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    sent = true;
  }
};

}  // namespace

BridgeChannel::BridgeChannel(const AppOrigin& origin, const InjectedScripts& scripts,
                             PageMessageHandler handler)
    : handler_(std::move(handler)), manager_(webkit_user_content_manager_new()) {
  const std::string world(relay_world);
  for (WebKitUserScript* script : {top_frame_script(origin, scripts.bridge, nullptr),
                                   top_frame_script(origin, scripts.relay, world.c_str())}) {
    webkit_user_content_manager_add_script(manager_, script);
    webkit_user_script_unref(script);
  }
  const std::string signal = "script-message-with-reply-received::" + std::string(relay_handler);
  g_signal_connect(manager_, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager_, std::string(relay_handler).c_str(), world.c_str());
}

BridgeChannel::~BridgeChannel() {
  g_signal_handlers_disconnect_by_data(manager_, this);
  g_object_unref(manager_);
}

gboolean BridgeChannel::on_message(WebKitUserContentManager*, JSCValue* value,
                                   WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<BridgeChannel*>(self)->handle(value, reply);
  return TRUE;
}

void BridgeChannel::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  std::optional<std::string> text;
  if (jsc_value_is_string(value)) {
    gchar* chars = jsc_value_to_string(value);
    text = chars;
    g_free(chars);
  }
  auto pending = std::make_shared<PendingReply>(reply, value);
  handler_(uri != nullptr ? uri : "", text,
           [pending](std::string answer) { pending->send(answer); });
}

void BridgeChannel::deliver(const std::string& detail) {
  if (view_ == nullptr) return;
  // A JSON string is a valid script string literal.
  const std::string script =
      std::string(relay_deliver_function) + "(" + nlohmann::json(detail).dump() + ")";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, std::string(relay_world).c_str(),
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace stepwright::shell::gtk
