// The web context with the application's persistent profile, and the web view.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

namespace stepwright::shell::gtk {

// Local storage and the rest of the profile live in the user's data directory
// ($XDG_DATA_HOME, else ~/.local/share) under the identifier, shared by every
// process of the application, so they survive restarts.
WebKitWebContext* create_web_context(std::string_view identifier);

WebKitWebView* create_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                               bool controlled_by_automation);

}  // namespace stepwright::shell::gtk
