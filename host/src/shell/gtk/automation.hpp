// Lets a WebDriver session drive the main window (end-to-end tests only).
#pragma once

#include <webkit2/webkit2.h>

#include "shell/shell.hpp"

namespace stepwright::shell::gtk {

// Allows automation on the context; a session that starts learns the
// application's name and version and gets *main_view as its browsing context.
// identity and main_view must outlive the context.
void allow_automation(WebKitWebContext* context, const AppIdentity& identity,
                      WebKitWebView* const* main_view);

}  // namespace stepwright::shell::gtk
