#pragma once
// HTTPS-only GET requests for the updater. Redirects are followed to HTTPS
// addresses only, a few at most; certificates are checked against the
// system store or, for tests, a given CA file.
//
// Proxies come from the environment as for other network tools (https_proxy,
// all_proxy, no_proxy): a proxy only tunnels the TLS connection, which is
// still verified against the origin's certificate.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::update {

struct FetchOptions {
  std::chrono::milliseconds total_timeout{20'000};
  std::chrono::milliseconds connect_timeout{10'000};
  // A transfer slower than `stall_bytes_per_second` for `stall_window` is
  // abandoned; a zero window turns the check off.
  uint32_t stall_bytes_per_second = 0;
  std::chrono::seconds stall_window{0};
  uint64_t max_bytes = 1u << 20;
  // Trust only this CA bundle instead of the system store.
  std::optional<std::filesystem::path> ca_file;
  std::string accept;  // the Accept header, when not empty
};

// Takes each chunk of the body with the length the server announced, if
// any. A failure stops the transfer and becomes its message.
using ChunkSink = std::function<Status(std::string_view chunk, std::optional<uint64_t> content_length)>;

// Fetches `url`; only a 2xx answer reaches the sink.
Status fetch(const std::string& url, const FetchOptions& options, const ChunkSink& sink);

// The whole body, at most `options.max_bytes` long.
Result<std::string> fetch_text(const std::string& url, const FetchOptions& options);

struct ParsedUrl {
  std::string scheme;  // lower case
  std::string text;    // normalised
};

// Any absolute URL, whatever its scheme.
Result<ParsedUrl> parse_url(std::string_view text);

bool is_https_url(std::string_view text);

}  // namespace tavo::update
