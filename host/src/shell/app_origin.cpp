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

std::string_view AppOrigin::path_of(std::string_view uri) const {
  if (!contains(uri)) return {};
  auto rest = uri.substr(text().size());
  rest = rest.substr(0, rest.find_first_of("?#"));
  return rest.empty() ? std::string_view("/") : rest;
}

}  // namespace stepwright::shell
