/*
 * Performs one blocking HTTP exchange with the local engine through libcurl. fetch checks its
 * arguments, copies the remembered connection and sets up a fresh handle whose callbacks fill a
 * Transfer on its own stack. on_header collects the head and decides when it is complete; on_body
 * then gathers the body within the limit. Once the head is complete, a later failure costs the
 * caller the body but not the status and headers.
 */
#include "media/engine_media_client.hpp"

#include <curl/curl.h>

#include <atomic>
#include <charconv>
#include <memory>
#include <mutex>

#include "engine/engine_connection.hpp"

namespace tavo::media {
namespace {

constexpr long kConnectTimeoutMs = 2000;
// Atomic because it can be set while requests run on other threads. A request reads it once during
// setup, so a change affects only later ones.
std::atomic<long> total_timeout_ms{10000};

// State that one request shares with its two callbacks. fetch sets `head` and `body_limit` before
// the transfer, and the callbacks fill in the rest. curl calls them on the thread inside
// curl_easy_perform, so no lock is needed.
struct Transfer {
  bool head = false;
  std::size_t body_limit = 0;
  int status = 0;
  bool headers_done = false;
  bool body_too_large = false;
  HttpHeaders headers;
  std::string body;
};

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// The whole text must be digits: "12a", "-1", empty text and a value too large for size_t all give
// none.
std::optional<std::size_t> decimal(std::string_view text) {
  std::size_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes the three characters after the first space, so "HTTP/1.1 206 Partial Content" gives 206. A
// malformed line gives 0, which fetch treats as no reply.
int status_of(std::string_view status_line) {
  const auto space = status_line.find(' ');
  if (space == std::string_view::npos) return 0;
  const auto code = decimal(status_line.substr(space + 1, 3));
  return code ? static_cast<int>(*code) : 0;
}

// Returning anything but `size` aborts the transfer.
size_t on_header(char* data, size_t item, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t size = item * count;
  // Trailers of a chunked body come through here too; they are ignored.
  if (t.headers_done) return size;
  const std::string_view line(data, size);
  const std::string_view content = trim_blanks(line);
  // Every status line begins a new head, so headers gathered from an interim answer are dropped
  // here.
  if (line.substr(0, 5) == "HTTP/") {
    t.status = status_of(content);
    t.headers.clear();
    return size;
  }
  if (content.empty()) {
    // An interim 1xx answer is followed by the real one.
    if (t.status >= 100 && t.status < 200) return size;
    t.headers_done = true;
    // The length in a HEAD answer describes a body that is not sent, so it must not be held
    // against the limit.
    if (t.head) return size;
    if (const std::string* length = first_header(t.headers, "Content-Length")) {
      const auto announced = decimal(*length);
      if (announced && *announced > t.body_limit) {
        t.body_too_large = true;
        // The blank line is never zero bytes long, so 0 aborts the transfer before any body is
        // read. The head is already marked complete, and fetch still returns it.
        return 0;
      }
      // The announced length is within the limit by now, so the engine cannot force a larger
      // reservation.
      if (announced) t.body.reserve(*announced);
    }
    return size;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return size;
  // Only the first colon separates, so a value may itself contain colons.
  t.headers.emplace_back(std::string(line.substr(0, colon)), std::string(trim_blanks(line.substr(colon + 1))));
  return size;
}

size_t on_body(char* data, size_t item, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t size = item * count;
  // Tested before appending, so the stored body never exceeds the limit even when no length was
  // announced. With a limit of 4, chunks of 3 and 2 bytes stop at the second, while 3 and 1 fit.
  if (t.body.size() + size > t.body_limit) {
    t.body_too_large = true;
    return 0;
  }
  t.body.append(data, size);
  return size;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool append_header(std::unique_ptr<curl_slist, ListDeleter>& list, const std::string& line) {
  curl_slist* grown = curl_slist_append(list.get(), line.c_str());
  // On failure curl leaves the old list intact and `list` still owns it.
  if (grown == nullptr) return false;
  // The grown list contains the old nodes, so ownership is released first; a plain reset would
  // free nodes still in use.
  list.release();
  list.reset(grown);
  return true;
}

void init_curl_once() {
  static std::once_flag once;
  // Simultaneous first requests wait here until the single initialisation has finished.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::chrono::milliseconds media_request_timeout() { return std::chrono::milliseconds(total_timeout_ms.load()); }

void set_media_request_timeout(std::chrono::milliseconds total) { total_timeout_ms = static_cast<long>(total.count()); }

std::optional<EngineReply> fetch(std::string_view id, std::string_view suffix, std::string_view method,
                                 const std::optional<std::string>& range, std::size_t body_limit) {
  // The id is placed in the URL path as it stands, so it is checked before anything is built.
  if (!is_media_id(id)) return std::nullopt;
  // Copied out so no lock is held across the network.
  const std::optional<engine::Connection> engine = engine::remembered_connection();
  if (!engine) return std::nullopt;
  if (method != "GET" && method != "HEAD") return std::nullopt;
  if (range && range->size() > kMaxRangeLength) return std::nullopt;
  // A range goes on the wire as a header line; it must stay one line.
  if (range && !is_printable_header_value(*range)) return std::nullopt;

  init_curl_once();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return std::nullopt;

  Transfer transfer;
  transfer.head = method == "HEAD";
  transfer.body_limit = body_limit;
  const std::string url =
      "http://127.0.0.1:" + std::to_string(engine->port) + "/workspace-media/" + std::string(id) + std::string(suffix);

  // curl keeps a pointer to this list rather than a copy, so it must outlive the transfer.
  std::unique_ptr<curl_slist, ListDeleter> headers;
  if (!append_header(headers, "Authorization: Bearer " + engine->token)) return std::nullopt;
  // "Name;" is how an empty value is sent; "Name:" alone would drop the header.
  if (range && !append_header(headers, range->empty() ? std::string("Range;") : "Range: " + *range))
    return std::nullopt;

  CURL* h = easy.get();
  // The first option that fails ends the chain and the request is never sent. The proxy settings
  // override those from the environment, and redirects are not followed, so the bearer token goes
  // only to the loopback port. NOSIGNAL keeps curl's timeouts from using signals, which do not
  // suit a process with several threads.
  bool configured = curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_PROXY, "") == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_NOPROXY, "*") == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, total_timeout_ms.load()) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body) == CURLE_OK &&
                    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  if (transfer.head) configured = configured && curl_easy_setopt(h, CURLOPT_NOBODY, 1L) == CURLE_OK;
  if (!configured) return std::nullopt;

  const CURLcode outcome = curl_easy_perform(h);
  // Without a complete head there is no reply to speak of.
  if (!transfer.headers_done || transfer.status == 0) return std::nullopt;
  EngineReply reply{transfer.status, std::move(transfer.headers), std::nullopt};
  // A body cut short by a timeout or a lost connection is dropped whole, never returned in part.
  if (outcome == CURLE_OK && !transfer.body_too_large) reply.body = std::move(transfer.body);
  return reply;
}

}  // namespace tavo::media
