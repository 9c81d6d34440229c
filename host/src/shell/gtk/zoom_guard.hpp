// Turns off page zoom by keyboard (Ctrl with +, - or 0) and by Ctrl + wheel.
#pragma once

#include <webkit2/webkit2.h>

namespace stepwright::shell::gtk {

void block_page_zoom(WebKitWebView* view);

}  // namespace stepwright::shell::gtk
