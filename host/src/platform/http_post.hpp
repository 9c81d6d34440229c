// The one HTTP exchange the commands make (signing): one POST with a fresh
// client, one implementation per platform (linux/: libcurl, windows/: WinHTTP).
// Both send the same request and read the answer by the same rules, so the
// answer's judgement (commands/signing_answer) is shared.
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

namespace stepwright::platform {

// How long an exchange may wait before it is abandoned, and how much it reads.
struct HttpLimits {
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

struct HttpHeader {
  std::string_view name;
  std::string value;
};

// A status whose body is read; any other answer is a rejection.
inline bool is_success_status(long status) { return status >= 200 && status <= 299; }

// What the server answered, as far as the commands read it.
struct HttpResponse {
  long status = 0;
  // The final (non-1xx) answer's first Content-Type value as received, blanks
  // around it trimmed; nothing when the header is absent.
  std::optional<std::string> content_type;
  // The whole body, or the HTTP client's description of why it could not be
  // read. Empty for a status outside 200-299: such a body is never read.
  std::expected<std::string, std::string> body;
};

// POSTs body to url. The request carries the request line, Host, the given
// headers in their order, then Content-Length, and no header of the client's
// own choosing where the client lets it be left out (no Accept, no
// "Expect: 100-continue"). Redirects are not followed; the limits hold; the
// body is read up to max_body bytes, what is longer fails as "the answer is
// larger than the N MiB a signed Shortcut may take". The failure is the
// client's description when no answer arrived; a failure while reading the body
// is the response's body error. A stop request abandons the exchange at once,
// reported as either.
std::expected<HttpResponse, std::string> http_post(const std::string& url,
                                                   std::span<const HttpHeader> headers,
                                                   std::string_view body, const HttpLimits& limits,
                                                   std::size_t max_body, std::stop_token stop);

// Both clients' descriptions of the limits they hold themselves.
inline std::string body_too_large_text(std::size_t max_body) {
  return "the answer is larger than the " + std::to_string(max_body / (1024 * 1024)) +
         " MiB a signed Shortcut may take";
}
inline constexpr std::string_view kAbandonedText =
    "the request was abandoned because the application is closing";

}  // namespace stepwright::platform
