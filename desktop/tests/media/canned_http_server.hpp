#pragma once
// A loopback HTTP server that answers each request with scripted raw bytes
// and keeps the request heads, for checking what the engine client sends and
// how the desktop treats odd engine replies. One connection at a time; each
// is closed after its answer. An empty answer keeps the connection silent
// until the server stops.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavo::test {

class CannedHttpServer {
 public:
  using Responder = std::function<std::string(const std::string& request_head)>;

  explicit CannedHttpServer(Responder responder) : responder_(std::move(responder)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~CannedHttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  CannedHttpServer(const CannedHttpServer&) = delete;
  CannedHttpServer& operator=(const CannedHttpServer&) = delete;

  uint16_t port() const { return port_; }

  std::vector<std::string> requests() const {
    std::lock_guard guard(lock_);
    return requests_;
  }

 private:
  bool wait_readable(int fd) const {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void serve() {
    while (wait_readable(listener_)) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string head;
      char buffer[4096];
      while (head.find("\r\n\r\n") == std::string::npos && wait_readable(client)) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
      }
      {
        std::lock_guard guard(lock_);
        requests_.push_back(head);
      }
      const std::string answer = responder_(head);
      if (answer.empty()) {
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      } else {
        std::string_view rest = answer;
        while (!rest.empty()) {
          const ssize_t n = send(client, rest.data(), rest.size(), MSG_NOSIGNAL);
          if (n <= 0) break;
          rest.remove_prefix(static_cast<size_t>(n));
        }
      }
      close(client);
    }
  }

  Responder responder_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex lock_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A raw HTTP/1.1 answer; the Content-Length is added unless a header sets
// one or `with_length` is false (then the body runs to the close).
inline std::string http_answer(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                               const std::string& body = "", bool with_length = true) {
  std::string text = "HTTP/1.1 " + std::to_string(status) + " Scripted\r\n";
  bool has_length = false;
  for (const auto& [name, value] : headers) {
    text += name + ": " + value + "\r\n";
    has_length = has_length || name == "Content-Length";
  }
  if (with_length && !has_length) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  text += "Connection: close\r\n\r\n";
  return text + body;
}

// The same body in chunks, so its size is only known by counting.
inline std::string chunked_answer(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                                  const std::string& body) {
  std::string text = "HTTP/1.1 " + std::to_string(status) + " Scripted\r\n";
  for (const auto& [name, value] : headers) text += name + ": " + value + "\r\n";
  text += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  constexpr size_t piece = 1 << 20;
  char size_line[32];
  for (size_t at = 0; at < body.size(); at += piece) {
    const size_t n = std::min(piece, body.size() - at);
    snprintf(size_line, sizeof size_line, "%zx\r\n", n);
    text += size_line + body.substr(at, n) + "\r\n";
  }
  return text + "0\r\nX-Trailer: ignored\r\n\r\n";
}

// The value of a request header line, or "" when the head has none.
inline std::string request_header(const std::string& head, const std::string& name) {
  const std::string key = "\r\n" + name + ": ";
  const auto at = head.find(key);
  if (at == std::string::npos) return "";
  const auto start = at + key.size();
  return head.substr(start, head.find("\r\n", start) - start);
}

inline bool request_has_header(const std::string& head, const std::string& name) {
  return head.find("\r\n" + name + ":") != std::string::npos || head.find("\r\n" + name + ";") != std::string::npos;
}

}  // namespace tavo::test
