#pragma once
// The local URL a panel command prints: the first piece of its output that
// is an http URL on a loopback host with an explicit port (the hinted one,
// when there is a hint).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavo::panels {

struct PanelUrl {
  std::string url;  // as the URL Standard serializes it
  uint16_t port = 0;
};

// "localhost" in any letter case, 127.0.0.0/8 or [::1].
bool is_loopback_host(std::string_view serialized_host);

std::optional<PanelUrl> accepted_panel_url(std::string_view piece, std::optional<uint16_t> hint);

// Standard output then standard error, joined with nothing between them,
// split at white space.
std::optional<PanelUrl> find_panel_url(std::string_view out, std::string_view err, std::optional<uint16_t> hint);

}  // namespace tavo::panels
