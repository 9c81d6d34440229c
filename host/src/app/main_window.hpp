// The one window, `main`. Every setting not listed is the shell's default.
#pragma once

#include <string>

#include "build_identity.hpp"
#include "shell/shell.hpp"

namespace stepwright::app {

inline shell::WindowSettings main_window() {
  return {
      .label = "main",
      .title = std::string(stepwright::identity::product_name) +
               " \u2014 Build Apple Shortcuts for iPhone",
      .width = 600,
      .height = 820,
      .min_width = 420,
      .min_height = 640,
      .centred = true,
      .resizable = true,
      .maximizable = true,
      .decorated = true,
      .visible = true,
      .focused = true,
      .page_zoom = false,
  };
}

// The embedded page the window opens.
inline constexpr const char* entry_path = "/index.html";

// Microsoft's WebView2 download page, linked from the dialog that a missing
// runtime shows on Windows.
inline constexpr const char* runtime_download_page =
    "https://developer.microsoft.com/en-us/microsoft-edge/webview2/";

}  // namespace stepwright::app
