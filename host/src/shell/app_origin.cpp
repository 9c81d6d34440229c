#include "shell/app_origin.hpp"

namespace stepwright::shell {

std::string AppOrigin::text() const { return scheme + "://" + host; }

std::string AppOrigin::url(std::string_view path) const { return text() + std::string(path); }

bool AppOrigin::contains(std::string_view uri) const {
  const std::string origin = text();
  if (!uri.starts_with(origin)) return false;
  const auto rest = uri.substr(origin.size());
  // "flowkiln-app://app.evil/" or "flowkiln-app://app@x/" are other hosts.
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace stepwright::shell
