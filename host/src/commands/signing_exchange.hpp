// The one HTTP exchange of a signing call.
#pragma once

#include <cstddef>
#include <expected>
#include <stop_token>
#include <string>
#include <string_view>

#include "commands/commands.hpp"
#include "commands/signing_answer.hpp"

namespace stepwright {

// No real signed shortcut comes near this. A signed file holds the shortcut in
// compressed binary form plus a signature of a few kilobytes, so it is smaller
// than the property-list text we send; and the largest project the application
// opens (2,000,000 bytes, 500 actions) compiles to at most about 45 MB of text
// (500 text actions full of variable tokens, the largest expansion there is). A
// longer answer is not read on, so a service sending without end cannot fill
// the memory, nor pass hundreds of megabytes on to the page.
inline constexpr std::size_t kSignedFileSizeLimit = 64 * 1024 * 1024;

// POSTs the JSON body to the service's endpoint with the service's headers and
// time limits, through the platform's HTTP client (platform/http_post.hpp), the
// body read up to kSignedFileSizeLimit. A stop request abandons the exchange.
std::expected<SigningResponse, std::string> post_signing_request(const SigningService& service,
                                                                 std::string_view json_body,
                                                                 std::stop_token stop = {});

}  // namespace stepwright
