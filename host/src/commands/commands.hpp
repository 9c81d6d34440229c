// The native command bodies. Each stands alone and keeps nothing between calls.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "commands/records.hpp"
#include "platform/http_post.hpp"

namespace stepwright {

// How long a signing call may wait before it is abandoned. A real signing takes
// seconds; these only end calls to a service that accepted the request and then
// went silent or trickles its answer, which would otherwise hold a background
// thread (of two) for good.
using SigningLimits = platform::HttpLimits;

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

// Reply: the file's bytes as one base64 string (a list of numbers would be about
// four times the file's size). The same checks and size limit as read_project,
// for the extensions the import dialog offers, and any content.
CommandResult read_file_bytes(std::string_view path);

// The page's draft in the profile folder (commands/drafts.hpp). Reply: null.
CommandResult save_draft(std::string_view text);

// Reply: the draft's text as a JSON string, or null when there is none.
CommandResult read_draft();

// Moves the draft aside unchanged, beside any kept earlier, where saving never
// reaches it. Reply: {"path": ...} of the kept copy.
CommandResult keep_draft_aside();

}  // namespace stepwright
