#include "shell/gtk/app_origin.hpp"

namespace stepwright::shell::gtk {

std::string app_url(std::string_view path) { return std::string(app_origin) + std::string(path); }

bool is_app_url(std::string_view uri) {
  if (!uri.starts_with(app_origin)) return false;
  const auto rest = uri.substr(app_origin.size());
  // "flowkiln-app://app.evil/" or "flowkiln-app://app@x/" are other hosts.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace stepwright::shell::gtk
