// Keeps the web view where the shell's policy lets it go: every navigation and
// new-window request is put to the decision, and only what it allows happens.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string_view>

namespace stepwright::shell::gtk {

// ShellBase::allow_navigation.
using NavigationDecision =
    std::function<bool(std::string_view uri, bool user_gesture, bool opens_new_window)>;

// decide must outlive the view.
void keep_on_app_origin(WebKitWebView* view, NavigationDecision decide);

}  // namespace stepwright::shell::gtk
