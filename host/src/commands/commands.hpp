// The four native command bodies. Each stands alone and keeps nothing between calls.
#pragma once

#include <string>
#include <string_view>

#include "commands/records.hpp"

namespace stepwright {

// Where signing requests go; the build settings in production, a local server in tests.
struct SigningService {
  std::string endpoint;
  std::string origin;
};

// Reply: {"path": ...}
CommandResult save_unsigned_shortcut(const UnsignedShortcutRequest& request);

// Reply: {"path": ..., "bytes": the signed file as a binary value, which the reply
// writer spells [0..255, ...]}. Blocking; the bridge runs it on the pool.
CommandResult sign_and_stage_shortcut(const UnsignedShortcutRequest& request,
                                      const SigningService& service);

// Reply: {"path": ...}
CommandResult save_project(const ProjectRequest& request);

// Reply: the file's text as a JSON string.
CommandResult read_project(std::string_view path);

}  // namespace stepwright
