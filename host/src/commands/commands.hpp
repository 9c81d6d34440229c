// The four native command bodies. Each stands alone and keeps nothing between calls.
#pragma once

#include <chrono>
#include <stop_token>
#include <string>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright {

// How long a signing call may wait before it is abandoned. A real signing takes
// seconds; these only end calls to a service that accepted the request and then
// went silent or trickles its answer, which would otherwise hold a background
// thread (of two) for good.
struct SigningLimits {
  // Name resolution, connection and TLS handshake.
  std::chrono::seconds connect{20};
  // Abandoned when fewer than this many bytes a second move for the whole window:
  // a service thinking for a minute without sending anything, or one dripping its
  // answer a byte a second, is given up.
  long low_speed_bytes_per_second = 1024;
  std::chrono::seconds low_speed_window{60};
  // The whole exchange, upload included, for a service that keeps just above the
  // low-speed limit.
  std::chrono::seconds overall{180};
};

// Where signing requests go; the build settings in production, a local server in tests.
struct SigningService {
  std::string endpoint;
  std::string origin;
  SigningLimits limits{};
};

// Reply: {"path": ...}
CommandResult save_unsigned_shortcut(const UnsignedShortcutRequest& request);

// Reply: {"path": ..., "bytes": the signed file as a binary value, which the reply
// writer spells [0..255, ...]}. Blocking; the bridge runs it on the pool. A stop
// request (the window closing) abandons the exchange at once.
CommandResult sign_and_stage_shortcut(const UnsignedShortcutRequest& request,
                                      const SigningService& service, std::stop_token stop = {});

// Reply: {"path": ...}
CommandResult save_project(const ProjectRequest& request);

// Reply: the file's text as a JSON string.
CommandResult read_project(std::string_view path);

}  // namespace stepwright
