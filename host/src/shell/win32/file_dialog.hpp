// The open-file dialog of the bridge: IFileOpenDialog, modal to the window.
#pragma once

#include "platform/windows/windows_api.hpp"
#include "shell/bridge_router.hpp"

namespace stepwright::shell::win32 {

// Replies with the chosen path as UTF-8 text (a list when multiple), or no
// value when the user cancels. A dialog that cannot be shown replies with why.
void show_open_file_dialog(HWND owner, const FileDialogOptions& options, BridgeReplyCallback reply);

}  // namespace stepwright::shell::win32
