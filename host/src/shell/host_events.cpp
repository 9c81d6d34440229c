#include "shell/host_events.hpp"

#include <algorithm>

namespace stepwright::shell {

std::int64_t HostEvents::listen(std::string_view event) {
  const auto id = next_id_++;
  auto found = listeners_.find(event);
  if (found == listeners_.end())
    found = listeners_.emplace(std::string(event), std::vector<std::int64_t>{}).first;
  found->second.push_back(id);
  return id;
}

void HostEvents::unlisten(std::string_view event, std::int64_t id) {
  const auto found = listeners_.find(event);
  if (found == listeners_.end()) return;
  std::erase(found->second, id);
  if (found->second.empty()) listeners_.erase(found);
}

std::vector<std::int64_t> HostEvents::listeners(std::string_view event) const {
  const auto found = listeners_.find(event);
  return found == listeners_.end() ? std::vector<std::int64_t>{} : found->second;
}

void HostEvents::clear() { listeners_.clear(); }

}  // namespace stepwright::shell
