#include "shell/gtk/web_painter.hpp"

#include <glib.h>

#include <system_error>

namespace stepwright::shell::gtk {

bool has_gpu_render_node(const std::filesystem::path& dri) {
  std::error_code error;
  std::filesystem::directory_iterator entry(dri, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (entry->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void choose_web_painter(const std::filesystem::path& dri) {
  if (has_gpu_render_node(dri)) return;
  g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", /*overwrite=*/FALSE);
}

}  // namespace stepwright::shell::gtk
