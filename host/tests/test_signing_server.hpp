// A small HTTP server on 127.0.0.1 for the signing tests and benchmarks. It keeps
// each request's raw bytes, so tests see the request line, the headers in the
// order they were sent and the body exactly as they arrived, and it answers
// with whatever raw bytes the handler returns, malformed ones included. A
// streaming handler instead sends at its own pace, or not at all, as a slow or
// silent service would.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace stepwright::testing {

struct ReceivedRequest {
  std::string head;  // request line and header lines, up to and including the blank line
  std::string body;
};

// "HTTP/1.1 <status line>" with the given header lines, a Content-Length and the body.
inline std::string http_answer(std::string_view status_line, std::string_view header_lines,
                               std::string_view body) {
  std::string answer = "HTTP/1.1 " + std::string(status_line) + "\r\n";
  answer += header_lines;
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  answer += body;
  return answer;
}

// One client connection, as a streaming handler sees it.
class ClientConnection {
 public:
  explicit ClientConnection(int fd) : fd_(fd) {}

  // False once the client has gone.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Sends nothing until the client hangs up, or the time is up; true when it hung up.
  bool wait_for_hang_up(std::chrono::milliseconds at_most) {
    const auto deadline = std::chrono::steady_clock::now() + at_most;
    char byte;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{fd_, POLLIN | POLLRDHUP, 0};
      if (::poll(&ready, 1, 50) == 1 && ::recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0) return true;
    }
    return false;
  }

 private:
  int fd_;
};

class LocalHttpServer {
 public:
  using Handler = std::function<std::string(const ReceivedRequest&)>;
  using StreamHandler = std::function<void(const ReceivedRequest&, ClientConnection&)>;

  explicit LocalHttpServer(Handler handler)
      : LocalHttpServer(StreamHandler([handler = std::move(handler)](const ReceivedRequest& request,
                                                                     ClientConnection& client) {
          client.send(handler(request));
        })) {}

  explicit LocalHttpServer(StreamHandler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_connections(); });
  }

  ~LocalHttpServer() {
    ::shutdown(listener_, SHUT_RDWR);  // wakes the blocked accept
    acceptor_.join();
    ::close(listener_);
    for (auto& connection : connections_) connection.join();
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string url(std::string_view path = "/sign") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  std::vector<ReceivedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void accept_connections() {
    while (true) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) {
        if (errno == EINTR) continue;
        return;
      }
      connections_.emplace_back([this, connection] { serve(connection); });
    }
  }

  void serve(int connection) {
    ReceivedRequest request;
    if (read_request(connection, request)) {
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      ClientConnection client(connection);
      handler_(request, client);
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
  }

  static bool read_request(int connection, ReceivedRequest& request) {
    std::string received;
    size_t head_end = std::string::npos;
    size_t body_length = 0;
    char buffer[65536];
    while (true) {
      if (head_end == std::string::npos) {
        head_end = received.find("\r\n\r\n");
        if (head_end != std::string::npos) {
          head_end += 4;
          request.head = received.substr(0, head_end);
          body_length = content_length(request.head);
        }
      }
      if (head_end != std::string::npos && received.size() >= head_end + body_length) {
        request.body = received.substr(head_end, body_length);
        return true;
      }
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      received.append(buffer, static_cast<size_t>(got));
    }
  }

  static size_t content_length(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return std::stoul(head.substr(at + 17));
  }

  StreamHandler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor thread until it is joined
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace stepwright::testing
