// The HTTP exchange through WinHTTP, synchronously on the calling thread, with
// curl's limits mirrored: WinHTTP's connect and per-call timeouts, the
// low-speed rule while reading, and a watchdog for the overall limit and stop
// requests, which closes the request to end whatever call waits on it.
#include "platform/http_post.hpp"

#include "platform/windows/system_message.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_api.hpp"

// After windows.h.
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace stepwright::platform {
namespace {

// A WinHTTP handle that either owner may close first: closing a request from
// another thread is how WinHTTP ends a call that waits on it.
class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle), value_(handle) {}
  ~InternetHandle() { close(); }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  explicit operator bool() const { return value_ != nullptr; }
  // For calls; they fail as on an invalid handle once it is closed.
  HINTERNET get() const { return value_; }
  void close() {
    if (HINTERNET handle = handle_.exchange(nullptr)) ::WinHttpCloseHandle(handle);
  }

 private:
  std::atomic<HINTERNET> handle_;
  HINTERNET value_;
};

// Closes the request when the overall limit passes or a stop is requested.
// The stop token is polled: a stop callback would rest on std::atomic::wait,
// which loses wake-ups in mingw-w64's libstdc++ (GCC 12) and can hang the
// window's close.
class Watchdog {
 public:
  enum class Fired { kNo, kTimedOut, kStopped };

  Watchdog(InternetHandle& request, std::chrono::seconds overall, std::stop_token stop)
      : thread_([this, &request, overall, stop] { watch(request, overall, stop); }) {}
  ~Watchdog() { finish(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Ends the watch; says whether, and why, it closed the request.
  Fired finish() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  static constexpr auto kStopPoll = std::chrono::milliseconds(50);

  void watch(InternetHandle& request, std::chrono::seconds overall, const std::stop_token& stop) {
    const auto deadline = std::chrono::steady_clock::now() + overall;
    std::unique_lock lock(mutex_);
    while (!finished_) {
      const auto now = std::chrono::steady_clock::now();
      if (stop.stop_requested() || now >= deadline) {
        fired_ = stop.stop_requested() ? Fired::kStopped : Fired::kTimedOut;
        request.close();
        return;
      }
      wake_.wait_until(lock, std::min(deadline, now + kStopPoll));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::atomic<Fired> fired_ = Fired::kNo;
  std::thread thread_;  // last: it starts watching as soon as it is made
};

// Windows' texts for the WinHTTP codes a signing call meets, for a WinHTTP
// without a message table.
std::string_view winhttp_fallback_text(DWORD code) {
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
      return "The operation timed out";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "The server name or address could not be resolved";
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "A connection with the server could not be established";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "The connection with the server was terminated abnormally";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return "The server response could not be parsed";
    default:
      return "Unknown error";
  }
}

// WinHTTP's own codes take their text from its library. Wine's passes on a
// socket's time-out as the Winsock code, without a text.
std::string last_error_text() {
  const DWORD code = ::GetLastError();
  if (code == WSAETIMEDOUT)
    return windows::describe_error(code, nullptr, "The operation timed out");
  if (code < WINHTTP_ERROR_BASE || code > WINHTTP_ERROR_LAST) return windows::describe_error(code);
  return windows::describe_error(code, ::GetModuleHandleW(L"winhttp.dll"),
                                 winhttp_fallback_text(code));
}

// The header's first value, or nothing when the answer lacks it.
std::optional<std::wstring> query_header(HINTERNET request, DWORD query) {
  DWORD size = 0;
  DWORD index = 0;
  ::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &size, &index);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  index = 0;
  if (!::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             &index)) {
    return std::nullopt;
  }
  value.resize(size / sizeof(wchar_t));
  return value;
}

// WinHTTP hands header bytes over widened; anything outside ASCII stays
// outside it, which is all the answer rules need to know.
std::string narrow_header(std::wstring_view value) {
  std::string text;
  for (const wchar_t c : value) text += c < 0x80 ? static_cast<char>(c) : '\x80';
  constexpr std::string_view kBlanks = " \t";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The whole body, up to max_body bytes. A connection that ends before the
// announced length is a failure, not a shorter body; as with curl, the body is
// given up when fewer than the limit's bytes a second arrive over a window.
std::expected<std::string, std::string> read_body(HINTERNET request, const HttpLimits& limits,
                                                  std::size_t max_body) {
  std::string body;
  std::vector<char> chunk(64 * 1024);
  auto window_start = std::chrono::steady_clock::now();
  std::size_t window_bytes = 0;
  const auto window_minimum =
      static_cast<std::size_t>(limits.low_speed_bytes_per_second * limits.low_speed_window.count());
  while (true) {
    DWORD got = 0;
    if (!::WinHttpReadData(request, chunk.data(), static_cast<DWORD>(chunk.size()), &got)) {
      return std::unexpected(last_error_text());
    }
    if (got == 0) break;
    if (got > max_body - body.size()) return std::unexpected(body_too_large_text(max_body));
    body.append(chunk.data(), got);
    window_bytes += got;
    if (std::chrono::steady_clock::now() - window_start >= limits.low_speed_window) {
      if (window_bytes < window_minimum) {
        return std::unexpected("the transfer was too slow: under " +
                               std::to_string(limits.low_speed_bytes_per_second) +
                               " bytes a second for " +
                               std::to_string(limits.low_speed_window.count()) + " seconds");
      }
      window_start = std::chrono::steady_clock::now();
      window_bytes = 0;
    }
  }
  if (const auto length = query_header(request, WINHTTP_QUERY_CONTENT_LENGTH)) {
    if (narrow_header(*length) != std::to_string(body.size())) {
      return std::unexpected("the connection ended before the whole answer arrived");
    }
  }
  return body;
}

// Sends the request and reads the answer by the rules of http_post.
std::expected<HttpResponse, std::string> exchange(HINTERNET request, std::string_view body,
                                                  const HttpLimits& limits, std::size_t max_body) {
  const DWORD size = static_cast<DWORD>(body.size());
  if (!::WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                            const_cast<char*>(body.data()), size, size, 0) ||
      !::WinHttpReceiveResponse(request, nullptr)) {
    return std::unexpected(last_error_text());
  }
  DWORD status = 0;
  DWORD status_size = sizeof status;
  if (!::WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return std::unexpected(last_error_text());
  }
  HttpResponse response{static_cast<long>(status), std::nullopt, {}};
  if (const auto type = query_header(request, WINHTTP_QUERY_CONTENT_TYPE)) {
    response.content_type = narrow_header(*type);
  }
  // A rejected answer's body is never read.
  if (is_success_status(response.status)) response.body = read_body(request, limits, max_body);
  return response;
}

// The exchange's outcome with the failure, wherever it came, told as `why`.
std::expected<HttpResponse, std::string> failed_because(
    std::expected<HttpResponse, std::string> outcome, const std::string& why) {
  if (!outcome) return std::unexpected(why);
  if (is_success_status(outcome->status)) outcome->body = std::unexpected(why);
  return outcome;
}

}  // namespace

std::expected<HttpResponse, std::string> http_post(const std::string& url,
                                                   std::span<const HttpHeader> headers,
                                                   std::string_view body, const HttpLimits& limits,
                                                   std::size_t max_body, std::stop_token stop) {
  std::wstring address = windows::wide_from_utf8(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!::WinHttpCrackUrl(address.c_str(), 0, 0, &parts)) return std::unexpected(last_error_text());
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.empty()) target = L"/";

  // No agent name here: User-Agent is one of the given headers, in its place.
  const InternetHandle session(::WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return std::unexpected(last_error_text());
  // Resolving and connecting within the connection limit; a send or a receive
  // that moves nothing for the low-speed window ends the exchange.
  const auto milliseconds = [](std::chrono::seconds limit) {
    return static_cast<int>(std::chrono::milliseconds(limit).count());
  };
  ::WinHttpSetTimeouts(session.get(), milliseconds(limits.connect), milliseconds(limits.connect),
                       milliseconds(limits.low_speed_window),
                       milliseconds(limits.low_speed_window));
  const InternetHandle connection(::WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return std::unexpected(last_error_text());
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  InternetHandle request(::WinHttpOpenRequest(connection.get(), L"POST", target.c_str(), nullptr,
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              secure));
  if (!request) return std::unexpected(last_error_text());
  DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
  ::WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects,
                     sizeof no_redirects);

  std::wstring lines;
  for (const auto& header : headers) {
    lines += windows::wide_from_utf8(header.name) + L": " + windows::wide_from_utf8(header.value) +
             L"\r\n";
  }
  if (!lines.empty() &&
      !::WinHttpAddRequestHeaders(request.get(), lines.c_str(), static_cast<DWORD>(lines.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE)) {
    return std::unexpected(last_error_text());
  }

  Watchdog watchdog(request, limits.overall, stop);
  auto outcome = exchange(request.get(), body, limits, max_body);
  // A closed request fails in WinHTTP's words; the watchdog knows why it closed.
  switch (watchdog.finish()) {
    case Watchdog::Fired::kNo:
      return outcome;
    case Watchdog::Fired::kStopped:
      return failed_because(std::move(outcome), std::string(kAbandonedText));
    case Watchdog::Fired::kTimedOut:
      return failed_because(
          std::move(outcome),
          "the exchange timed out after " + std::to_string(limits.overall.count()) + " seconds");
  }
  return outcome;
}

}  // namespace stepwright::platform
