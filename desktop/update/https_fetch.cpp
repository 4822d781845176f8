/*
 * Runs one blocking HTTPS GET through libcurl and hands the body to a sink chunk by chunk. fetch
 * turns away an address that is not HTTPS, sets up a handle and performs it; during that call curl
 * runs on_body, which checks status and size before the sink sees a chunk. A Transfer on fetch's
 * stack carries the state between the two, including the reason for a stop, which fetch turns into
 * its error. fetch_text is fetch with a sink that appends to a string, and is_https_url rests on
 * parse_url.
 */
#include "update/https_fetch.hpp"

#include <curl/curl.h>

#include <memory>

#include "common/https_only.hpp"
#include "common/versions.hpp"

namespace tavo::update {
namespace {

// The function-local static makes curl_global_init run once, even when several threads arrive
// together. It has to come before the first curl handle.
void ensure_curl_initialised() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
}

// Borrows the handle, options and sink for the length of one fetch call and owns none of them.
// abort_reason is set whenever on_body stops the transfer.
struct Transfer {
  CURL* curl = nullptr;
  const FetchOptions* options = nullptr;
  const ChunkSink* sink = nullptr;
  uint64_t received = 0;
  std::optional<std::string> abort_reason;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  long status = 0;
  // The status is read here because body bytes arrive before curl_easy_perform returns; otherwise
  // an error page would reach the sink as if it were the file.
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    t.abort_reason = "the server answered HTTP " + std::to_string(status);
    return CURL_WRITEFUNC_ERROR;
  }
  t.received += length;
  // Counted before the sink runs, so a chunk that crosses the limit is dropped whole: with
  // max_bytes 100 and 90 received, a 20-byte chunk makes 110 and ends the transfer. Exactly 100
  // passes.
  if (t.received > t.options->max_bytes) {
    t.abort_reason = "the answer is larger than " + std::to_string(t.options->max_bytes) + " bytes";
    return CURL_WRITEFUNC_ERROR;
  }
  curl_off_t announced = -1;
  curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  std::optional<uint64_t> content_length;
  // Curl reports -1 for an unknown length, which the sink sees as an empty optional.
  if (announced >= 0) content_length = static_cast<uint64_t>(announced);
  if (auto taken = (*t.sink)(std::string_view(data, length), content_length); !taken) {
    t.abort_reason = taken.error();
    return CURL_WRITEFUNC_ERROR;
  }
  return length;
}

// detail is curl's error buffer; when curl left it empty, the library's fixed text for the code is
// used.
std::string describe_failure(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "refused an address that is not HTTPS";
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects";
    case CURLE_FILESIZE_EXCEEDED:
      return "the answer is too large";
    case CURLE_OPERATION_TIMEDOUT:
      return "the request timed out";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return std::string("the server's certificate was not accepted: ") + (*detail ? detail : curl_easy_strerror(code));
    default:
      return *detail ? detail : curl_easy_strerror(code);
  }
}

}  // namespace

Status fetch(const std::string& url, const FetchOptions& options, const ChunkSink& sink) {
  if (!is_https_url(url)) return fail("could not fetch " + url + ": refused an address that is not HTTPS");
  ensure_curl_initialised();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return fail("could not fetch " + url + ": no HTTP client available");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
  if (!options.accept.empty()) headers.reset(curl_slist_append(nullptr, ("Accept: " + options.accept).c_str()));

  Transfer transfer{curl.get(), &options, &sink, 0, std::nullopt};
  char detail[CURL_ERROR_SIZE] = "";
  const std::string user_agent = "Tavo/" + std::string(desktop_version);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  restrict_to_verified_https(c, options.ca_file);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
  // Curl applies the two values together: with 1000 bytes per second and a 30 second window, a
  // transfer that stays below that speed for 30 seconds ends as a timeout. The total timeout
  // applies as well.
  if (options.stall_window.count() > 0) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.stall_bytes_per_second));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stall_window.count()));
  }
  // Lets curl give up as soon as an announced length is over the limit; on_body's count covers
  // answers that announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_bytes));
  curl_easy_setopt(c, CURLOPT_USERAGENT, user_agent.c_str());
  // Curl does not copy the list, so headers must stay alive until the transfer has ended.
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);

  const CURLcode code = curl_easy_perform(c);
  // Tested before the curl code: a stop by on_body comes back as a general write error, and
  // abort_reason holds the real cause.
  if (transfer.abort_reason) return fail("could not fetch " + url + ": " + *transfer.abort_reason);
  if (code != CURLE_OK) return fail("could not fetch " + url + ": " + describe_failure(code, detail));
  // An empty body never reaches the write callback, so its status is
  // checked here.
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    return fail("could not fetch " + url + ": the server answered HTTP " + std::to_string(status));
  }
  return {};
}

Result<std::string> fetch_text(const std::string& url, const FetchOptions& options) {
  std::string body;
  auto fetched = fetch(url, options, [&](std::string_view chunk, std::optional<uint64_t>) -> Status {
    body.append(chunk);
    return {};
  });
  if (!fetched) return std::move(fetched).take_error();
  return body;
}

Result<ParsedUrl> parse_url(std::string_view text) {
  ensure_curl_initialised();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
  const std::string copy(text);
  // A null byte would end the text early at c_str(), so the part behind it would go unchecked;
  // such input is refused. The flag admits schemes curl cannot fetch, leaving that choice to the
  // caller.
  if (!handle || copy.find('\0') != std::string::npos ||
      curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return fail("\"" + copy + "\" is not a URL");
  }
  ParsedUrl parsed;
  char* part = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &part, 0) != CURLUE_OK) return fail("\"" + copy + "\" is not a URL");
  parsed.scheme = part;
  // Curl allocates each part it returns, so it is freed before the pointer is used again.
  curl_free(part);
  if (curl_url_get(handle.get(), CURLUPART_URL, &part, 0) != CURLUE_OK) return fail("\"" + copy + "\" is not a URL");
  parsed.text = part;
  curl_free(part);
  return parsed;
}

bool is_https_url(std::string_view text) {
  auto parsed = parse_url(text);
  return parsed.ok() && parsed->scheme == "https";
}

}  // namespace tavo::update
