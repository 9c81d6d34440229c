// Turns one request of the page's bridge object into a command invocation or a
// facility call, and its outcome into one reply. Platform neutral: a shell
// supplies the transport and the facilities.
#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "commands/records.hpp"
#include "shell/host_events.hpp"
#include "shell/shell.hpp"

namespace stepwright::shell {

// A value (nothing for "no value") or an error value, passed to the page unchanged.
using BridgeReply = std::expected<std::optional<nlohmann::json>, nlohmann::json>;
using BridgeReplyCallback = std::function<void(BridgeReply)>;

// The answer to a request the host cannot read; only a programming error in the
// page reaches it.
inline constexpr std::string_view request_not_understood =
    "The host did not understand the request.";

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct FileDialogOptions {
  bool multiple = false;
  bool directory = false;
  std::optional<std::string> title;
  std::vector<FileFilter> filters;
};

// The facilities only a platform can provide.
class HostFacilities {
 public:
  virtual ~HostFacilities() = default;
  // Replies with the chosen path (a list when multiple), or no value when cancelled.
  virtual void open_file_dialog(const FileDialogOptions& options, BridgeReplyCallback reply) = 0;
  // Hands an address, already checked, to the user's default browser.
  virtual Status open_url(const std::string& url) = 0;
};

class BridgeRouter {
 public:
  BridgeRouter(const Dispatcher& dispatcher, TaskRunner& runner, HostFacilities& facilities,
               StartDeepLinks start_deep_links, HostEvents& events);

  // One message of the page's bridge object. reply is called exactly once, on
  // the main thread, possibly before this returns.
  void handle(const nlohmann::json& message, BridgeReplyCallback reply);

 private:
  const Dispatcher& dispatcher_;
  TaskRunner& runner_;
  HostFacilities& facilities_;
  StartDeepLinks start_deep_links_;
  HostEvents& events_;
};

// The answer text the page's bridge object expects for the request of that id.
std::string answer_text(const nlohmann::json& request_id, const BridgeReply& reply);

}  // namespace stepwright::shell
