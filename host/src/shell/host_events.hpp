// The page's subscriptions to host events: which listener ids want which event.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace stepwright::shell {

class HostEvents {
 public:
  // A new id, unique for the life of the process.
  std::int64_t listen(std::string_view event);
  // Forgets a subscription; unknown pairs are ignored.
  void unlisten(std::string_view event, std::int64_t id);
  // The ids subscribed to the event, oldest first.
  std::vector<std::int64_t> listeners(std::string_view event) const;
  // A new page starts without subscriptions.
  void clear();

 private:
  std::int64_t next_id_ = 1;
  std::map<std::string, std::vector<std::int64_t>, std::less<>> listeners_;
};

}  // namespace stepwright::shell
