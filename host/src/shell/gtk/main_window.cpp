#include "shell/gtk/main_window.hpp"

#include <array>

namespace stepwright::shell::gtk {
namespace {

// The embedded icon sizes (see host/resources).
constexpr std::array kIconSizes = {16, 24, 32, 48, 64, 256};

void set_icon(GtkWindow* window) {
  GList* icons = nullptr;
  for (const int size : kIconSizes) {
    const std::string path = "/com/quillmoor/stepwright/icons/" + std::to_string(size) + ".png";
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path.c_str(), nullptr)) {
      icons = g_list_append(icons, icon);
    }
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

gboolean set_icon_when_idle(gpointer window) {
  set_icon(GTK_WINDOW(window));
  return G_SOURCE_REMOVE;
}

}  // namespace

GtkWindow* create_main_window(const WindowSettings& settings) {
  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_role(window, settings.label.c_str());
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, settings.width, settings.height);
  GdkGeometry limits{};
  limits.min_width = settings.min_width;
  limits.min_height = settings.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  if (settings.centred) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, settings.resizable);
  gtk_window_set_decorated(window, settings.decorated);
  // A normal, resizable top-level window is maximizable in GTK; nothing to set.
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_NORMAL);
  gtk_window_set_focus_on_map(window, settings.focused);
  // Decoding the icons and handing them to the window system held the first
  // paint back by about 12 ms; done once the main loop has nothing else to do,
  // they are in place long before anyone looks for them.
  g_idle_add_full(G_PRIORITY_LOW, set_icon_when_idle, g_object_ref(window), g_object_unref);
  return window;
}

}  // namespace stepwright::shell::gtk
