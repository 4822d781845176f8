#pragma once
// A minimal client side of RFC 6455 over loopback, enough for unfragmented
// frames, so the fake engine's JSON-RPC and framing are checked
// independently of the library that serves them.
#include <arpa/inet.h>
#include <glib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

namespace tavo::test {

inline constexpr std::uint8_t kTextOpcode = 0x1;
inline constexpr std::uint8_t kCloseOpcode = 0x8;

struct WebSocketFrame {
  std::uint8_t opcode = 0;
  std::string payload;

  // The status code of a close frame, 0 when it carries none.
  int close_code() const {
    // The code is big-endian: bytes 0x03 0xE8 give 768 + 232 = 1000. Without the casts a signed
    // char would turn 0xE8 negative and spoil the result.
    return payload.size() >= 2 ? (static_cast<std::uint8_t>(payload[0]) << 8) | static_cast<std::uint8_t>(payload[1])
                               : 0;
  }
};

class RpcTestClient {
 public:
  RpcTestClient() = default;
  ~RpcTestClient() {
    if (fd_ >= 0) close(fd_);
  }
  // The client owns its descriptor; a copy would close the same one twice.
  RpcTestClient(const RpcTestClient&) = delete;
  RpcTestClient& operator=(const RpcTestClient&) = delete;

  // Connects to 127.0.0.1:port and upgrades "/". Answers "" on success, else
  // what went wrong.
  std::string open(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "cannot connect";

    // The protocol asks for a 16-byte nonce, which base64 turns into a 24-character key.
    std::uint8_t nonce[16];
    for (auto& byte : nonce) byte = static_cast<std::uint8_t>(random_());
    const std::string key = base64(nonce, sizeof nonce);
    if (!send_all("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                  "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                  "\r\nSec-WebSocket-Version: 13\r\n\r\n")) {
      return "cannot send the upgrade";
    }
    // One deadline covers the whole reply head, not each read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5000);
    std::size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!read_more(deadline)) return "no upgrade reply: " + buffer_;
    }
    // Keeps the line end of the last header, so the search for the value's end also succeeds when
    // the accept header comes last.
    const std::string head = buffer_.substr(0, end + 2);
    buffer_.erase(0, end + 4);  // frames may follow at once
    if (head.rfind("HTTP/1.1 101 ", 0) != 0) return "not switched: " + head;
    // The leading line break ties the match to the start of a header. Lowering keeps the length,
    // so the offset also fits `head`, where the value is compared in its original case because
    // base64 depends on it.
    const std::string accept_name = "\r\nsec-websocket-accept: ";
    const auto at = lower(head).find(accept_name);
    if (at == std::string::npos) return "no accept header: " + head;
    const auto value_at = at + accept_name.size();
    if (head.substr(value_at, head.find("\r\n", value_at) - value_at) != expected_accept(key))
      return "wrong accept: " + head;
    return "";
  }

  bool send_frame(std::uint8_t opcode, const std::string& payload) {
    std::string frame;
    frame += static_cast<char>(0x80 | opcode);
    // The length takes one of three forms, and the top bit marks the frame as masked, as a
    // client's must be. A payload of 300 bytes is sent as 0xFE, 0x01, 0x2C.
    if (payload.size() < 126) {
      frame += static_cast<char>(0x80 | payload.size());
    } else if (payload.size() <= 0xffff) {
      frame += static_cast<char>(0x80 | 126);
      frame += static_cast<char>(payload.size() >> 8);
      frame += static_cast<char>(payload.size() & 0xff);
    } else {
      frame += static_cast<char>(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((payload.size() >> shift) & 0xff);
    }
    char mask[4];
    for (auto& byte : mask) byte = static_cast<char>(random_());
    frame.append(mask, 4);
    // XOR with the repeating four-byte mask; the peer applies the same XOR to get the payload
    // back.
    for (std::size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return send_all(frame);
  }

  bool send_text(const std::string& text) { return send_frame(kTextOpcode, text); }
  bool send_json(const nlohmann::json& message) { return send_text(message.dump()); }

  // The next whole frame; nothing when none comes in time or the peer hung up.
  std::optional<WebSocketFrame> next_frame(int timeout_ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      // Looks at the buffer first, since an earlier read may already have brought the frame.
      if (auto frame = take_frame()) return frame;
      if (!read_more(deadline)) return std::nullopt;
    }
  }

  // The next text frame that holds JSON, passing over any other frame;
  // nothing when none comes in time.
  std::optional<nlohmann::json> next(int timeout_ms = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      while (auto frame = take_frame()) {
        if (frame->opcode != kTextOpcode) continue;
        // With exceptions off, malformed text gives a discarded value and is passed over.
        auto message = nlohmann::json::parse(frame->payload, nullptr, false);
        if (!message.is_discarded()) return message;
      }
      if (!read_more(deadline)) return std::nullopt;
    }
  }

  // Sends JSON-RPC request `id` and answers the response to it, passing over
  // notifications; null when none comes in time.
  nlohmann::json call(int id, const std::string& method, const nlohmann::json& params) {
    if (!send_json({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}})) return nullptr;
    // Each next() starts its own five-second wait, so the limit applies to every message and not
    // to the call as a whole.
    for (;;) {
      const auto message = next();
      if (!message) return nullptr;
      // A notification has no id, so the null default differs from `id` and the loop goes on. The
      // message has to be a JSON object for value() to work.
      if (message->value("id", nlohmann::json()) == id) return *message;
    }
  }

 private:
  static std::string base64(const std::uint8_t* bytes, std::size_t size) {
    gchar* encoded = g_base64_encode(bytes, size);
    std::string out(encoded);
    g_free(encoded);
    return out;
  }

  static std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  }

  // What a server must answer in Sec-WebSocket-Accept for `key`.
  static std::string expected_accept(const std::string& key) {
    // The accept value is the base64 of the SHA-1 of the key followed by the protocol's fixed
    // GUID.
    const std::string source = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    GChecksum* sha1 = g_checksum_new(G_CHECKSUM_SHA1);
    g_checksum_update(sha1, reinterpret_cast<const guchar*>(source.data()), static_cast<gssize>(source.size()));
    std::uint8_t digest[20];
    gsize size = sizeof digest;
    // `size` goes in as the room available and comes out as the bytes written.
    g_checksum_get_digest(sha1, digest, &size);
    g_checksum_free(sha1);
    return base64(digest, size);
  }

  bool send_all(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
      // into an error instead of a SIGPIPE that would end the test process.
      const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool read_more(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // A negative timeout would make poll() wait without limit, so a passed deadline ends here.
    if (left <= 0) return false;
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[65536];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    // Zero means that the peer closed the connection.
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  // Consumes nothing until a whole frame is there; each early return leaves the buffer as it was
  // for the next try.
  std::optional<WebSocketFrame> take_frame() {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(buffer_[i]); };
    if (buffer_.size() < 2) return std::nullopt;
    std::size_t at = 2;
    std::uint64_t length = byte(1) & 0x7f;
    const int extra = length == 126 ? 2 : length == 127 ? 8 : 0;
    if (buffer_.size() < at + extra) return std::nullopt;
    if (extra) {
      length = 0;
      // Big-endian again: 0x01 then 0x2C gives 1 * 256 + 44 = 300.
      for (int i = 0; i < extra; ++i) length = (length << 8) | byte(at++);
    }
    const bool masked = byte(1) & 0x80;
    const std::size_t mask_at = at;
    if (masked) at += 4;
    if (buffer_.size() < at + length) return std::nullopt;
    WebSocketFrame frame;
    frame.opcode = byte(0) & 0x0f;
    frame.payload = buffer_.substr(at, length);
    if (masked) {
      // The mask is read from the buffer, so the frame may be erased only after this.
      for (std::size_t i = 0; i < frame.payload.size(); ++i) frame.payload[i] ^= buffer_[mask_at + i % 4];
    }
    buffer_.erase(0, at + length);
    return frame;
  }

  int fd_ = -1;
  std::string buffer_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tavo::test
