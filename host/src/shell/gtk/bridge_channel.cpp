#include "shell/gtk/bridge_channel.hpp"

#include <memory>
#include <string>

#include "shell/bridge_script.hpp"
#include "shell/gtk/app_origin.hpp"
#include "shell/gtk/bridge_relay.hpp"

namespace stepwright::shell::gtk {
namespace {

using nlohmann::json;

WebKitUserScript* top_frame_script(std::string_view source, const char* world) {
  // Only pages of the private origin get the scripts (the relay checks again).
  const std::string pattern = std::string(app_origin) + "/*";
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

// Keeps what an answer needs alive until the router replies.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* reply, JSCValue* message)
      : reply(webkit_script_message_reply_ref(reply)),
        context(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void send(const std::string& text) const {
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }
};

}  // namespace

BridgeChannel::BridgeChannel(BridgeRouter& router)
    : router_(router), manager_(webkit_user_content_manager_new()) {
  const std::string world(relay_world);
  for (WebKitUserScript* script : {top_frame_script(bridge_script(), nullptr),
                                   top_frame_script(relay_script(), world.c_str())}) {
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
  // The relay runs only in the top frame of the private origin; the view's
  // address is checked too, so a page elsewhere never gets an answer.
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  if (uri == nullptr || !is_app_url(uri) || !jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "The host answers only its own page.");
    return;
  }
  gchar* text = jsc_value_to_string(value);
  // Text the reader refuses (an unpaired surrogate escaped by the page, say) is
  // refused as a whole; the relay then answers the request with this sentence.
  const json request = json::parse(text != nullptr ? text : "", nullptr, false);
  g_free(text);
  const auto id = request.is_object() ? request.find("id") : request.end();
  if (id == request.end() || !id->is_number_integer()) {
    webkit_script_message_reply_return_error_message(reply,
                                                     std::string(request_not_understood).c_str());
    return;
  }
  auto pending = std::make_shared<PendingReply>(reply, value);
  // Without a message the router answers that it did not understand.
  const auto message = request.find("message");
  router_.handle(message != request.end() ? *message : json(),
                 [pending, request_id = *id](BridgeReply answer) {
                   pending->send(answer_text(request_id, answer));
                 });
}

void BridgeChannel::deliver(std::int64_t listener, const json& payload) {
  if (view_ == nullptr) return;
  const json event = {{"listener", listener}, {"payload", payload}};
  // A JSON string is a valid script string literal.
  const std::string detail =
      json(event.dump(-1, ' ', false, json::error_handler_t::replace)).dump();
  const std::string script = std::string(relay_deliver_function) + "(" + detail + ")";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, std::string(relay_world).c_str(),
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace stepwright::shell::gtk
