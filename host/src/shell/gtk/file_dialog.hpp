// The system's open-file dialog (the desktop portal's when there is one).
#pragma once

#include <gtk/gtk.h>

#include "shell/bridge_router.hpp"

namespace stepwright::shell::gtk {

// Shows the dialog over parent without blocking the main loop; replies with the
// chosen path (a list when multiple) or no value when cancelled.
void show_open_file_dialog(GtkWindow* parent, const FileDialogOptions& options,
                           BridgeReplyCallback reply);

}  // namespace stepwright::shell::gtk
