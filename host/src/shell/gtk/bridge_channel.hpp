// Carries the page's bridge requests to the router and the answers and host
// events back, through a script message handler with reply.
#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "shell/bridge_router.hpp"

namespace stepwright::shell::gtk {

class BridgeChannel {
 public:
  explicit BridgeChannel(BridgeRouter& router);
  ~BridgeChannel();
  BridgeChannel(const BridgeChannel&) = delete;
  BridgeChannel& operator=(const BridgeChannel&) = delete;

  // The content manager to build the web view with: both scripts and the handler.
  WebKitUserContentManager* content_manager() const { return manager_; }
  // The view whose main frame may talk to the host; set once it exists.
  void attach(WebKitWebView* view) { view_ = view; }

  // Delivers a host event to one listener of the page.
  void deliver(std::int64_t listener, const nlohmann::json& payload);

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* value, WebKitScriptMessageReply* reply);

  BridgeRouter& router_;
  WebKitUserContentManager* manager_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace stepwright::shell::gtk
