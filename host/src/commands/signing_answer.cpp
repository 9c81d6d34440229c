#include "commands/signing_answer.hpp"

#include <utility>

namespace stepwright {
namespace {

constexpr std::string_view kSafeTail =
    ". Your project is safe. Use Validate or Export now, then retry Sign & Stage later.";

struct ReasonPhrase {
  long status;
  std::string_view phrase;
};

// The reason phrases of the IANA HTTP status code registry.
// clang-format off
constexpr ReasonPhrase kReasonPhrases[] = {
    {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
    {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non-Authoritative Information"},
    {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
    {208, "Already Reported"}, {226, "IM Used"}, {300, "Multiple Choices"},
    {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"}, {304, "Not Modified"},
    {305, "Use Proxy"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
    {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
    {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"},
    {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"},
    {413, "Content Too Large"}, {414, "URI Too Long"}, {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"}, {417, "Expectation Failed"}, {421, "Misdirected Request"},
    {422, "Unprocessable Content"}, {423, "Locked"}, {424, "Failed Dependency"}, {425, "Too Early"},
    {426, "Upgrade Required"}, {428, "Precondition Required"}, {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"},
    {503, "Service Unavailable"}, {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
    {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"}, {508, "Loop Detected"},
    {510, "Not Extended"}, {511, "Network Authentication Required"}};
// clang-format on

// Empty for a code without a registered phrase.
std::string_view reason_phrase(long status) {
  for (const auto& entry : kReasonPhrases) {
    if (entry.status == status) return entry.phrase;
  }
  return {};
}

}  // namespace

std::string status_text(long status) {
  const std::string_view phrase = reason_phrase(status);
  return std::to_string(status) + " " +
         std::string(phrase.empty() ? "<unknown status code>" : phrase);
}

std::string content_type_text(const std::optional<std::string>& first_value) {
  if (!first_value) return {};
  std::string text;
  text.reserve(first_value->size());
  for (const char c : *first_value) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return {};
    text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text;
}

std::string_view response_kind(std::string_view content_type, std::string_view body) {
  // The first byte is looked at as it is: leading white space is not skipped.
  if (content_type.contains("text/html")) return "an HTML error page";
  if (body.starts_with('<')) return "an HTML error page";
  if (content_type.contains("json")) return "a JSON error response";
  if (body.starts_with('{')) return "a JSON error response";
  if (!body.empty()) return "an unrecognized response";
  return "an empty response";
}

std::expected<std::string, std::string> signed_shortcut_from(SigningResponse response) {
  const std::string content_type = content_type_text(response.content_type);
  if (!platform::is_success_status(response.status)) {
    return std::unexpected(
        "Signing is temporarily unavailable because the community signing service rejected "
        "the request (HTTP " +
        status_text(response.status) + ")" + std::string(kSafeTail));
  }
  if (!response.body) {
    return std::unexpected("Could not read the signed Shortcut: " + response.body.error());
  }
  // Signed shortcuts come as Apple encrypted archives, which begin with these bytes.
  if (response.body->starts_with("AEA1")) return std::move(*response.body);
  return std::unexpected(
      "Signing is temporarily unavailable because the community service returned " +
      std::string(response_kind(content_type, *response.body)) + ", not a signed Apple Shortcut" +
      std::string(kSafeTail));
}

}  // namespace stepwright
