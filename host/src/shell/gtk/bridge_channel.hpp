// Carries the page's bridge requests to the shell and the answers and host
// events back, through a script message handler with reply.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/shell_base.hpp"

namespace stepwright::shell::gtk {

// ShellBase::handle_page_message.
using PageMessageHandler = std::function<void(
    std::string_view page_url, std::optional<std::string_view> text, PageAnswer answer)>;

class BridgeChannel {
 public:
  BridgeChannel(const AppOrigin& origin, const InjectedScripts& scripts,
                PageMessageHandler handler);
  ~BridgeChannel();
  BridgeChannel(const BridgeChannel&) = delete;
  BridgeChannel& operator=(const BridgeChannel&) = delete;

  // The content manager to build the web view with: both scripts and the handler.
  WebKitUserContentManager* content_manager() const { return manager_; }
  // The view whose main frame may talk to the host; set once it exists.
  void attach(WebKitWebView* view) { view_ = view; }

  // Delivers a host event's JSON detail to the page through the relay.
  void deliver(const std::string& detail);

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  void handle(JSCValue* value, WebKitScriptMessageReply* reply);

  PageMessageHandler handler_;
  WebKitUserContentManager* manager_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace stepwright::shell::gtk
