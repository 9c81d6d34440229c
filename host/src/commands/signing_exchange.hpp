// The one HTTP exchange of a signing call.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "commands/commands.hpp"
#include "commands/signing_answer.hpp"

namespace stepwright {

// POSTs the JSON body to the service's endpoint with a fresh client and the
// client's defaults (no time-out, no redirects followed). The failure is the
// client's description when no response arrived.
std::expected<SigningResponse, std::string> post_signing_request(const SigningService& service,
                                                                 std::string_view json_body);

}  // namespace stepwright
