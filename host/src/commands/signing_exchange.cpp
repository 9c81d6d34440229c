#include "commands/signing_exchange.hpp"

#include "platform/http_post.hpp"

namespace stepwright {

std::expected<SigningResponse, std::string> post_signing_request(const SigningService& service,
                                                                 std::string_view json_body,
                                                                 std::stop_token stop) {
  // The service expects exactly these headers, in this order.
  const platform::HttpHeader headers[] = {
      {"User-Agent", "cherri/1.0"},
      {"Origin", service.origin},
      {"Referer", service.origin + "/"},
      {"Content-Type", "application/json"},
  };
  return platform::http_post(service.endpoint, headers, json_body, service.limits,
                             kSignedFileSizeLimit, stop);
}

}  // namespace stepwright
