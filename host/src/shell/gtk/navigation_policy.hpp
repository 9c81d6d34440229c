// Keeps the web view on the private origin: other http, https, mailto and tel
// addresses the user follows go to the default browser, the rest are refused,
// and no new window is ever opened.
#pragma once

#include <webkit2/webkit2.h>

namespace stepwright::shell::gtk {

void keep_on_app_origin(WebKitWebView* view);

}  // namespace stepwright::shell::gtk
