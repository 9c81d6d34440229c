#include "shell/gtk/url_launcher.hpp"

#include <gio/gio.h>

namespace stepwright::shell::gtk {

Status launch_default_for_uri(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  std::string message = "Could not open the address: ";
  message += error != nullptr ? error->message : "no program handles it";
  if (error != nullptr) g_error_free(error);
  return std::unexpected(message);
}

}  // namespace stepwright::shell::gtk
