/*
 * Finds a panel's address in free text by trying each piece in turn; pieces that fail to parse or
 * break a rule are passed over.
 */
#include "panels/panel_url.hpp"

#include "common/unicode_space.hpp"
#include "common/utf8_text.hpp"
#include "panels/http_url.hpp"

namespace tavo::panels {

bool is_loopback_host(std::string_view host) {
  // The match is exact, so the host must already be in lower case.
  if (host == "localhost" || host == "[::1]") return true;
  // The parser has already turned every IPv4 form into dotted decimal.
  if (host.substr(0, 4) != "127.") return false;
  // Refuses names that merely begin like an address, such as 127.example.com.
  return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::optional<PanelUrl> accepted_panel_url(std::string_view piece, std::optional<uint16_t> hint) {
  auto url = parse_http_url(piece);
  if (!url || url->has_credentials || !is_loopback_host(url->host)) return std::nullopt;
  if (!url->port || *url->port == 0 || (hint && *url->port != *hint)) return std::nullopt;
  return PanelUrl{url->serialize(), *url->port};
}

std::optional<PanelUrl> find_panel_url(std::string_view out, std::string_view err, std::optional<uint16_t> hint) {
  const std::string text = utf8_lossy(std::string(out) + std::string(err));
  for (auto piece : split_unicode_white_space(text)) {
    if (auto accepted = accepted_panel_url(piece, hint)) return accepted;
  }
  return std::nullopt;
}

}  // namespace tavo::panels
