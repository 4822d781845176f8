#pragma once
// The URL Standard's parser and serializer for absolute http URLs, which is
// all a panel's answer may be. Any other scheme is refused, as is a host
// that would need IDNA processing (non-ASCII or "xn--" labels): neither can
// name a loopback host a panel serves on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavo::panels {

struct HttpUrl {
  bool has_credentials = false;  // a non-empty user name or password
  std::string host;              // serialized: a domain, dotted IPv4 or [IPv6]
  std::optional<uint16_t> port;  // none when absent or the default 80
  std::string path;              // serialized, starts with "/"
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  std::string serialize() const;
};

// None when `input` is not an absolute http URL by the URL Standard.
std::optional<HttpUrl> parse_http_url(std::string_view input);

}  // namespace tavo::panels
