// WebKit's painter, chosen once before WebKit starts: its web process reads
// the choice from the environment it inherits.
#pragma once

#include <filesystem>

namespace stepwright::shell::gtk {

// Whether `dri` (the kernel's /dev/dri) holds a GPU render node.
bool has_gpu_render_node(const std::filesystem::path& dri);

// Without a render node Mesa can only run WebKit's GPU painter in software,
// which compiles shaders at every first start and keeps their caches in the
// web process. Skia's own CPU painter draws the same page with less memory
// and sooner, as Chromium does on software GPUs. A painter the user chose in
// the environment is kept.
void choose_web_painter(const std::filesystem::path& dri = "/dev/dri");

}  // namespace stepwright::shell::gtk
