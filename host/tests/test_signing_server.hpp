// A small HTTP server on 127.0.0.1 for the signing tests and benchmarks. It keeps
// each request's raw bytes, so tests see the request line, the headers in the
// order they were sent and the body exactly as they arrived, and it answers
// with whatever raw bytes the handler returns, malformed ones included. A
// streaming handler instead sends at its own pace, or not at all, as a slow or
// silent service would.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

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

// The few socket calls that differ between Winsock and POSIX.
#ifdef _WIN32
using Socket = SOCKET;
using SocketLength = int;
inline Socket open_socket() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
  return ::socket(AF_INET, SOCK_STREAM, 0);
}
inline bool is_open(Socket socket) { return socket != INVALID_SOCKET; }
inline void close_socket(Socket socket) { ::closesocket(socket); }
inline Socket accept_connection(Socket listener) { return ::accept(listener, nullptr, nullptr); }
inline int send_some(Socket socket, std::string_view bytes) {
  return ::send(socket, bytes.data(), static_cast<int>(bytes.size()), 0);
}
// Closing the listener is what wakes a blocked accept here.
inline void stop_listening(Socket listener) { ::closesocket(listener); }
inline void end_sending(Socket socket) { ::shutdown(socket, SD_SEND); }
// True when the peer hung up within the slice (the client sends nothing more).
inline bool hung_up_within(Socket socket, int slice_ms) {
  WSAPOLLFD ready{socket, POLLRDNORM, 0};
  char byte;
  return ::WSAPoll(&ready, 1, slice_ms) == 1 && ::recv(socket, &byte, 1, 0) <= 0;
}
#else
using Socket = int;
using SocketLength = socklen_t;
inline Socket open_socket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
inline bool is_open(Socket socket) { return socket >= 0; }
inline void close_socket(Socket socket) { ::close(socket); }
inline Socket accept_connection(Socket listener) {
  while (true) {
    const Socket connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0 || errno != EINTR) return connection;
  }
}
inline int send_some(Socket socket, std::string_view bytes) {
  return static_cast<int>(::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL));
}
// Shutting the listener down wakes the blocked accept.
inline void stop_listening(Socket listener) { ::shutdown(listener, SHUT_RDWR); }
inline void end_sending(Socket socket) { ::shutdown(socket, SHUT_WR); }
// True when the peer hung up within the slice (the client sends nothing more).
inline bool hung_up_within(Socket socket, int slice_ms) {
  pollfd ready{socket, POLLIN | POLLRDHUP, 0};
  char byte;
  return ::poll(&ready, 1, slice_ms) == 1 && ::recv(socket, &byte, 1, MSG_DONTWAIT) <= 0;
}
#endif

// A socket bound to a free port of 127.0.0.1; port is set to it.
inline Socket bound_loopback_socket(int& port) {
  const Socket socket = open_socket();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  SocketLength length = sizeof address;
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return socket;
}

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
  explicit ClientConnection(Socket socket) : socket_(socket) {}

  // False once the client has gone.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const int sent = send_some(socket_, bytes);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Sends nothing until the client hangs up, or the time is up; true when it hung up.
  bool wait_for_hang_up(std::chrono::milliseconds at_most) {
    const auto deadline = std::chrono::steady_clock::now() + at_most;
    while (std::chrono::steady_clock::now() < deadline) {
      if (hung_up_within(socket_, 50)) return true;
    }
    return false;
  }

 private:
  Socket socket_;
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
    listener_ = bound_loopback_socket(port_);
    ::listen(listener_, 16);
    acceptor_ = std::thread([this] { accept_connections(); });
  }

  ~LocalHttpServer() {
    stop_listening(listener_);
    acceptor_.join();
#ifndef _WIN32
    close_socket(listener_);
#endif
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
      const Socket connection = accept_connection(listener_);
      if (!is_open(connection)) return;
      connections_.emplace_back([this, connection] { serve(connection); });
    }
  }

  void serve(Socket connection) {
    ReceivedRequest request;
    if (read_request(connection, request)) {
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      ClientConnection client(connection);
      handler_(request, client);
    }
    end_sending(connection);
    close_socket(connection);
  }

  static bool read_request(Socket connection, ReceivedRequest& request) {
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
      const int got = static_cast<int>(::recv(connection, buffer, sizeof buffer, 0));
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
  Socket listener_{};
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor thread until it is joined
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace stepwright::testing
