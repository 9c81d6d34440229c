#include "commands/signing_answer.hpp"

#include <utility>

namespace stepwright {
namespace {

constexpr std::string_view kSafeTail =
    ". Your project is safe. Use Validate or Export now, then retry Sign & Stage later.";

// The reason phrases of the IANA HTTP status code registry; empty for other codes.
std::string_view reason_phrase(long status) {
  switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 103: return "Early Hints";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Too Early";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return {};
  }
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
  if (response.status < 200 || response.status > 299) {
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
      std::string(response_kind(content_type, *response.body)) +
      ", not a signed Apple Shortcut" + std::string(kSafeTail));
}

}  // namespace stepwright
