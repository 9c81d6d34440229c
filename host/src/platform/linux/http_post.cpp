// The HTTP exchange through libcurl.
#include "platform/http_post.hpp"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace stepwright::platform {
namespace {

// What one transfer gathered; owned by the calling thread alone.
struct Transfer {
  CURL* handle = nullptr;
  // Set once the final (non-1xx) response's header block has ended.
  bool headers_done = false;
  long status = 0;
  std::optional<std::string> content_type;
  std::string body;
  std::size_t max_body = 0;
  // Set when the body went past max_body and reading stopped.
  bool too_large = false;
};

std::string_view trim_blanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool names_content_type(std::string_view name) {
  constexpr std::string_view kName = "content-type";
  if (name.size() != kName.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c) != kName[i]) return false;
  }
  return true;
}

// Called once per header line of every response, interim ones and trailers included.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new response begins (after an interim 1xx or a proxy's CONNECT answer).
    transfer.headers_done = false;
    transfer.content_type.reset();
  } else if (transfer.headers_done) {
    // Trailers after the body: not part of the answer's headers.
  } else if (trim_blanks(line).empty()) {
    long status = 0;
    curl_easy_getinfo(transfer.handle, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) {
      transfer.status = status;
      transfer.headers_done = true;
    }
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    if (!transfer.content_type && names_content_type(line.substr(0, colon))) {
      transfer.content_type = std::string(trim_blanks(line.substr(colon + 1)));
    }
  }
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  // A rejected answer's body is never read: stopping here ends the transfer.
  if (!is_success_status(transfer.status)) return 0;
  if (size * count > transfer.max_body - transfer.body.size()) {
    transfer.too_large = true;
    return 0;
  }
  transfer.body.append(data, size * count);
  return size * count;
}

struct HandleDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void ensure_curl_initialised() {
  // The library's global set-up must happen once, before any handle exists.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
}

// Runs the transfer to its end, or until a stop request, which wakes the wait at
// once rather than at the next poll. The result is the transfer's own outcome.
CURLcode perform(CURL* handle, std::stop_token stop) {
  const std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  {
    const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
    int running = 1;
    while (!stop.stop_requested()) {
      if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
      if (running == 0) {
        int left = 0;
        const CURLMsg* message = curl_multi_info_read(multi.get(), &left);
        result = message != nullptr && message->msg == CURLMSG_DONE ? message->data.result
                                                                    : CURLE_FAILED_INIT;
        break;
      }
      // The transfer's own time limits end the wait as well.
      if (curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        break;
      }
    }
  }
  curl_multi_remove_handle(multi.get(), handle);
  return result;
}

}  // namespace

std::expected<HttpResponse, std::string> http_post(const std::string& url,
                                                   std::span<const HttpHeader> headers,
                                                   std::string_view body, const HttpLimits& limits,
                                                   std::size_t max_body, std::stop_token stop) {
  ensure_curl_initialised();
  const std::unique_ptr<CURL, HandleDeleter> handle(curl_easy_init());
  if (!handle) return std::unexpected("the HTTP client could not be created");

  // curl's own User-Agent would come before the given headers, and its
  // "Accept: */*" and "Expect: 100-continue" are not ours: the given lines
  // replace or remove them.
  std::vector<std::string> lines;
  for (const auto& header : headers)
    lines.push_back(std::string(header.name) + ": " + header.value);
  lines.emplace_back("Accept:");
  lines.emplace_back("Expect:");
  curl_slist* list = nullptr;
  for (const auto& line : lines) {
    curl_slist* extended = curl_slist_append(list, line.c_str());
    if (extended == nullptr) {
      curl_slist_free_all(list);
      return std::unexpected("the HTTP client could not be created");
    }
    list = extended;
  }
  const std::unique_ptr<curl_slist, ListDeleter> header_list(list);

  Transfer transfer;
  transfer.handle = handle.get();
  transfer.max_body = max_body;
  char error_text[CURL_ERROR_SIZE] = {};
  CURL* const h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_text);
  // Calls run on several threads at once; signals are process-wide.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);

  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes_per_second);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.low_speed_window.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(limits.overall.count()));

  const CURLcode result = perform(h, stop);
  std::string description = error_text[0] != '\0' ? error_text : curl_easy_strerror(result);
  if (transfer.too_large) {
    description = body_too_large_text(max_body);
  } else if (stop.stop_requested()) {
    description = std::string(kAbandonedText);
  }
  if (!transfer.headers_done) {
    return std::unexpected(result == CURLE_OK ? "the service sent no response" : description);
  }
  HttpResponse response{transfer.status, std::move(transfer.content_type), {}};
  if (is_success_status(transfer.status)) {
    if (result == CURLE_OK) {
      response.body = std::move(transfer.body);
    } else {
      response.body = std::unexpected(description);
    }
  }
  return response;
}

}  // namespace stepwright::platform
