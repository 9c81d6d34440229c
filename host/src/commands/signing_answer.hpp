// How the signing service's answer is judged. Pure functions over what the HTTP
// exchange received, so every rule can be tested without a server.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http_post.hpp"

namespace stepwright {

// What the signing service answered, as the platform's HTTP client read it.
using SigningResponse = platform::HttpResponse;

// "404 Not Found"; a code without a standard reason phrase gives "599 <unknown status code>".
std::string status_text(long status);

// The first Content-Type value lower-cased, or empty text when it is absent or holds
// anything but visible ASCII and tabs.
std::string content_type_text(const std::optional<std::string>& first_value);

// Names an answer that is not a signed shortcut: "an HTML error page", "a JSON error
// response", "an unrecognized response" or "an empty response".
std::string_view response_kind(std::string_view content_type, std::string_view body);

// The signed shortcut's bytes, or the sentence saying why the answer is not one.
std::expected<std::string, std::string> signed_shortcut_from(SigningResponse response);

}  // namespace stepwright
