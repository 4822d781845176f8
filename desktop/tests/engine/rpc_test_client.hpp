#pragma once
// A minimal client side of RFC 6455 over loopback, enough for unfragmented
// text frames, so the fake engine's JSON-RPC is checked independently of the
// library that serves it.
#include <arpa/inet.h>
#include <glib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

namespace tavo::test {

class RpcTestClient {
 public:
  RpcTestClient() = default;
  ~RpcTestClient() {
    if (fd_ >= 0) close(fd_);
  }
  RpcTestClient(const RpcTestClient&) = delete;
  RpcTestClient& operator=(const RpcTestClient&) = delete;

  // Connects to 127.0.0.1:port and upgrades "/"; false when that fails.
  bool open(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    std::uint8_t nonce[16];
    for (auto& byte : nonce) byte = static_cast<std::uint8_t>(random_());
    gchar* key = g_base64_encode(nonce, sizeof nonce);
    const bool sent = send_all("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Key: " + std::string(key) + "\r\nSec-WebSocket-Version: 13\r\n\r\n");
    g_free(key);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::size_t end;
    while (sent && (end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!read_more(deadline)) return false;
    }
    if (!sent || buffer_.rfind("HTTP/1.1 101 ", 0) != 0) return false;
    buffer_.erase(0, end + 4);
    return true;
  }

  bool send_json(const nlohmann::json& message) {
    const std::string payload = message.dump();
    std::string frame(1, static_cast<char>(0x81));
    if (payload.size() < 126) {
      frame += static_cast<char>(0x80 | payload.size());
    } else {
      frame += static_cast<char>(0x80 | 126);
      frame += static_cast<char>((payload.size() >> 8) & 0xff);
      frame += static_cast<char>(payload.size() & 0xff);
    }
    char mask[4];
    for (auto& byte : mask) byte = static_cast<char>(random_());
    frame.append(mask, 4);
    for (std::size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return send_all(frame);
  }

  // The next text frame as JSON; nothing when none comes in time.
  std::optional<nlohmann::json> next(int timeout_ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      if (auto text = take_text()) {
        auto message = nlohmann::json::parse(*text, nullptr, false);
        if (!message.is_discarded()) return message;
        continue;
      }
      if (!read_more(deadline)) return std::nullopt;
    }
  }

 private:
  bool send_all(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool read_more(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  // Server frames are unmasked; control frames are skipped.
  std::optional<std::string> take_text() {
    while (buffer_.size() >= 2) {
      const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(buffer_[i]); };
      std::size_t at = 2;
      std::uint64_t length = byte(1) & 0x7f;
      const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
      if (buffer_.size() < at + extra) return std::nullopt;
      if (extra) {
        length = 0;
        for (int i = 0; i < extra; ++i) length = (length << 8) | byte(at++);
      }
      if (buffer_.size() < at + length) return std::nullopt;
      const std::uint8_t opcode = byte(0) & 0x0f;
      std::string payload = buffer_.substr(at, length);
      buffer_.erase(0, at + length);
      if (opcode == 0x1) return payload;
    }
    return std::nullopt;
  }

  int fd_ = -1;
  std::string buffer_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tavo::test
