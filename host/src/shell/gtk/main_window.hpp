// The top-level window built from the window settings, with the application's icon.
#pragma once

#include <gtk/gtk.h>

#include "shell/shell.hpp"

namespace stepwright::shell::gtk {

GtkWindow* create_main_window(const WindowSettings& settings);

}  // namespace stepwright::shell::gtk
