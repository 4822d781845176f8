/*
 * Turns text into a normalized http URL, or refuses it. parse_http_url cleans the input, checks
 * the scheme, cuts off the authority, and splits that into credentials, host and port before
 * parse_rest builds path, query and fragment. Hosts are decoded and lowercased first and only then
 * tested for being IPv4, so different spellings of one address give the same host. The fields are
 * stored already encoded, which lets serialize simply join them.
 */
#include "panels/http_url.hpp"

#include <arpa/inet.h>

#include <array>
#include <cstdio>
#include <vector>

namespace tavo::panels {
namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leading and trailing C0 controls and spaces go, and tabs and newlines
// anywhere.
std::string cleaned(std::string_view input) {
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) input.remove_prefix(1);
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) input.remove_suffix(1);
  std::string out;
  for (char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

enum class EncodeSet { Path, Query, Fragment };

// '%' is in none of the sets, so escapes already in the input pass through: "%20" stays "%20" and
// is not encoded twice. Bytes above 0x7E are encoded one by one, so a UTF-8 "é" becomes "%C3%A9".
bool must_encode(unsigned char b, EncodeSet set) {
  if (b < 0x20 || b > 0x7E) return true;
  switch (set) {
    case EncodeSet::Fragment:
      return b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
    case EncodeSet::Query:
      return b == ' ' || b == '"' || b == '#' || b == '<' || b == '>' || b == '\'';
    case EncodeSet::Path:
      return b == ' ' || b == '"' || b == '#' || b == '<' || b == '>' || b == '?' || b == '`' || b == '{' || b == '}';
  }
  return false;
}

void append_encoded(std::string& out, char c, EncodeSet set) {
  const auto b = static_cast<unsigned char>(c);
  if (!must_encode(b, set)) {
    out.push_back(c);
    return;
  }
  // Exactly room for '%', two hex digits and the terminator.
  char hex[4];
  std::snprintf(hex, sizeof hex, "%%%02X", b);
  out += hex;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// append_encoded leaves "%2e" as written, so dot segments have to be recognized in that spelling
// too.
bool is_single_dot(std::string_view s) { return s == "." || equals_ignoring_case(s, "%2e"); }
bool is_double_dot(std::string_view s) {
  return s == ".." || equals_ignoring_case(s, ".%2e") || equals_ignoring_case(s, "%2e.") ||
         equals_ignoring_case(s, "%2e%2e");
}

// Gives at least one part, even for empty text, so callers may use back() unchecked. "a." gives
// "a" and an empty part. The parts are views into the caller's text.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto dot = s.find('.');
    parts.push_back(s.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    s.remove_prefix(dot + 1);
  }
}

// An IPv4 part: decimal, 0x-hex or 0-octal. Saturates well above any
// accepted value so a long part cannot overflow.
std::optional<uint64_t> ipv4_number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int radix = 10;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    radix = 16;
  } else if (s.size() >= 2 && s[0] == '0') {
    s.remove_prefix(1);
    radix = 8;
  }
  // A bare "0x" has no digits left here and counts as 0.
  uint64_t value = 0;
  for (char c : s) {
    const int digit = hex_value(c);
    if (digit < 0 || digit >= radix) return std::nullopt;
    // Before each step the value is at most 2^40, so multiplying by 16 stays far inside 64 bits.
    // The highest limit ipv4_host applies is 2^32, so a capped value is still refused.
    value = std::min<uint64_t>(value * radix + digit, uint64_t{1} << 40);
  }
  return value;
}

// Decides whether a host has to be an IPv4 address; one trailing dot is ignored. A last part of
// digits counts even when it is no valid number: "a.09" answers true here, then fails in ipv4_host
// as bad octal, and is refused instead of being taken for a name.
bool ends_in_number(std::string_view domain) {
  auto parts = split_dots(domain);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return ipv4_number(last).has_value();
}

std::optional<std::string> ipv4_host(std::string_view domain) {
  auto parts = split_dots(domain);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<uint64_t> numbers;
  for (auto part : parts) {
    auto number = ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  if (numbers.back() >= (uint64_t{1} << (8 * (5 - numbers.size())))) return std::nullopt;
  uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
         std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

std::optional<std::string> ipv6_host(std::string_view inner) {
  in6_addr address{};
  if (::inet_pton(AF_INET6, std::string(inner).c_str(), &address) != 1) return std::nullopt;
  std::array<unsigned, 8> pieces{};
  for (std::size_t i = 0; i < 8; ++i) pieces[i] = (address.s6_addr[2 * i] << 8) | address.s6_addr[2 * i + 1];
  // The first longest run of two or more zero pieces is written "::".
  std::size_t best_start = 8, best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && pieces[j] == 0) ++j;
    // Starting from length 1 leaves a lone zero piece written as "0", and the strict comparison
    // keeps the first of equally long runs. Without a run, best_start stays 8 and is never reached
    // below.
    if (j - i > best_length) {
      best_start = i;
      best_length = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  std::string out = "[";
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == best_start) {
      // A piece before the run has already written its own colon, so one more makes "::"; at the
      // start both are needed. For ::1 the run covers pieces 0 to 6, the loop resumes at 7, and
      // the result is "[::1]".
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", pieces[i]);
    out += hex;
    if (i != 7) out += ":";
  }
  return out + "]";
}

// '%' is refused because the host is decoded only once: "%2541" decodes to "%41", which still
// holds an escape.
bool is_forbidden_in_domain(unsigned char b) {
  static constexpr std::string_view forbidden = " #/:<>?@[\\]^|%";
  return b <= 0x1F || b == 0x7F || forbidden.find(static_cast<char>(b)) != std::string_view::npos;
}

std::optional<std::string> parse_host(std::string_view text) {
  if (text.front() == '[') {
    if (text.size() < 2 || text.back() != ']') return std::nullopt;
    return ipv6_host(text.substr(1, text.size() - 2));
  }
  std::string domain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      domain.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      domain.push_back(text[i]);
    }
  }
  for (char& c : domain) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;  // would need IDNA
    c = ascii_lower(c);
  }
  for (auto label : split_dots(domain)) {
    if (label.substr(0, 4) == "xn--") return std::nullopt;  // would need IDNA
  }
  for (char c : domain) {
    if (is_forbidden_in_domain(static_cast<unsigned char>(c))) return std::nullopt;
  }
  if (ends_in_number(domain)) return ipv4_host(domain);
  return domain;
}

// False when the port does not parse; `port` stays none when it is empty
// or the default 80.
bool parse_port(std::string_view digits, std::optional<uint16_t>& port) {
  // Leading zeros go before the length is tested, so "00080" is 80 and leaves `port` none. With at
  // most five digits left, stoul cannot overflow.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  if (digits.empty()) return true;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > 5) return false;
  const unsigned long value = std::stoul(std::string(digits));
  if (value > 65535) return false;
  if (value != 80) port = static_cast<uint16_t>(value);
  return true;
}

// Path, query and fragment from what follows the authority.
void parse_rest(std::string_view rest, HttpUrl& url) {
  // The leading slash is dropped because joining the segments puts one before each. Empty input
  // still yields one empty segment, so the path is at least "/".
  if (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
  std::vector<std::string> segments;
  std::string buffer;
  std::size_t i = 0;
  for (;; ++i) {
    const bool at_end = i >= rest.size();
    const char c = at_end ? '\0' : rest[i];
    if (at_end || c == '/' || c == '\\' || c == '?' || c == '#') {
      const bool slash = !at_end && (c == '/' || c == '\\');
      if (is_double_dot(buffer)) {
        if (!segments.empty()) segments.pop_back();
        // A dot segment at the end leaves an empty segment to keep the trailing slash: "/a/b/.."
        // becomes "/a/". At the root there is nothing to pop, so "/.." becomes "/".
        if (!slash) segments.emplace_back();
      } else if (is_single_dot(buffer)) {
        if (!slash) segments.emplace_back();
      } else {
        segments.push_back(buffer);
      }
      buffer.clear();
      // Leaves i on the '?' or '#', where the query and fragment steps pick up.
      if (!slash) break;
      continue;
    }
    append_encoded(buffer, c, EncodeSet::Path);
  }
  for (const auto& segment : segments) url.path += "/" + segment;
  if (i < rest.size() && rest[i] == '?') {
    // Set even when nothing follows, so a bare "?" survives serialize and differs from no query.
    url.query.emplace();
    for (++i; i < rest.size() && rest[i] != '#'; ++i) append_encoded(*url.query, rest[i], EncodeSet::Query);
  }
  if (i < rest.size() && rest[i] == '#') {
    url.fragment.emplace();
    for (++i; i < rest.size(); ++i) append_encoded(*url.fragment, rest[i], EncodeSet::Fragment);
  }
}

}  // namespace

// Credentials are not written; parse_http_url only records that there were some.
std::string HttpUrl::serialize() const {
  std::string out = "http://" + host;
  if (port) out += ":" + std::to_string(*port);
  out += path;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::optional<HttpUrl> parse_http_url(std::string_view input) {
  const std::string text = cleaned(input);
  // The views below point into `text`, which must stay alive; the returned HttpUrl owns its
  // strings.
  std::string_view s = text;
  if (s.empty() || !is_ascii_alpha(s.front())) return std::nullopt;
  const auto colon = s.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = s.substr(0, colon);
  for (char c : scheme) {
    if (!is_ascii_alpha(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  if (!equals_ignoring_case(scheme, "http")) return std::nullopt;
  s.remove_prefix(colon + 1);
  while (!s.empty() && (s.front() == '/' || s.front() == '\\')) s.remove_prefix(1);

  // The authority is cut before '@' is looked for, so an '@' in the path or query cannot be taken
  // for the end of credentials.
  const auto authority_end = s.find_first_of("/?#\\");
  std::string_view authority = s.substr(0, authority_end);
  const std::string_view rest = authority_end == std::string_view::npos ? std::string_view() : s.substr(authority_end);

  HttpUrl url;
  // The last '@' separates: "a@b@localhost" has host "localhost". An empty user part or a lone ":"
  // does not count as credentials.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    url.has_credentials = !(userinfo.empty() || userinfo == ":");
    authority.remove_prefix(at + 1);
  }
  if (authority.empty()) return std::nullopt;

  // Colons inside brackets belong to an IPv6 address, so "[::1]:8080" splits at the colon after
  // the ']'.
  bool in_brackets = false;
  std::size_t split = std::string_view::npos;
  for (std::size_t i = 0; i < authority.size(); ++i) {
    if (authority[i] == '[') in_brackets = true;
    if (authority[i] == ']') in_brackets = false;
    if (authority[i] == ':' && !in_brackets) {
      split = i;
      break;
    }
  }
  const std::string_view host_text = authority.substr(0, split);
  if (host_text.empty()) return std::nullopt;
  auto host = parse_host(host_text);
  if (!host) return std::nullopt;
  url.host = std::move(*host);
  if (split != std::string_view::npos) {
    if (!parse_port(authority.substr(split + 1), url.port)) return std::nullopt;
  }
  parse_rest(rest, url);
  return url;
}

}  // namespace tavo::panels
