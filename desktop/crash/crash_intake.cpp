/*
 * Turns one crash report into a receipt or a fixed error message with a single libcurl transfer.
 * The origin is first rebuilt into an endpoint, then the request runs with two callbacks that
 * share one Exchange on the sender's stack. Headers of a reply arrive before its body, so the body
 * callback can rely on the status noted by the header callback. The outcome is judged only after
 * the transfer, from the Exchange first and curl's own code second.
 */
#include "crash/crash_intake.hpp"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>

#include "build_settings.hpp"
#include "common/https_only.hpp"
#include "common/versions.hpp"

namespace tavo::crash {
namespace {

constexpr const char* kReportPath = "/v1/desktop/crash-reports";
constexpr std::size_t kMaxReceiptBytes = 64 * 1024;

struct Exchange {
  long status = 0;             // of the last header block
  bool final_headers = false;  // a reply that is not a redirect or interim one has arrived
  std::string body;
  bool body_too_large = false;
};

// curl calls this once per header line, for interim and redirect replies too, and the data carries
// no terminator. For a 302 followed by a 201, the second status line starts the state over, and
// the blank line closing the 201 block marks it final.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    exchange.final_headers = false;
    const auto blank = line.find(' ');
    // Takes the three characters after the first blank: "HTTP/1.1 201 Created" gives 201. A line
    // without a blank, or with no number there, gives 0, which can never count as final.
    exchange.status =
        blank == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(blank + 1, 3)).c_str(), nullptr, 10);
  } else if (line == "\r\n" || line == "\n") {
    exchange.final_headers = exchange.status >= 200 && !(exchange.status >= 300 && exchange.status < 400);
  }
  // Any other count would make curl abort the transfer.
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  // A failure reply is answered by its status; its body is not read.
  if (exchange.status < 200 || exchange.status > 299) return CURL_WRITEFUNC_ERROR;
  // The body comes in pieces, so the sum is tested before each append. With 65,000 bytes held, 536
  // more reach the limit and pass; 537 stop the transfer.
  if (exchange.body.size() + size * count > kMaxReceiptBytes) {
    exchange.body_too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  exchange.body.append(data, size * count);
  return size * count;
}

// The endpoint when the origin is an HTTPS address.
std::optional<std::string> endpoint_of(const std::string& origin) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  // c_str() would end at an embedded NUL and only part of the origin would be parsed, so such an
  // origin is refused whole.
  if (!url || origin.find('\0') != std::string::npos ||
      curl_url_set(url.get(), CURLUPART_URL, origin.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return std::nullopt;
  // Compared before curl_free, as the view points into curl's allocation.
  const bool https = std::string_view(scheme) == "https";
  curl_free(scheme);
  // Replaces any path the origin carries; host and port stay as given.
  if (!https || curl_url_set(url.get(), CURLUPART_PATH, kReportPath, 0) != CURLUE_OK) return std::nullopt;
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
  std::string endpoint = text;
  curl_free(text);
  return endpoint;
}

}  // namespace

IntakeOptions configured_intake() {
  IntakeOptions options;
  options.origin = build::crash_intake_origin;
#ifdef TAVO_TEST_BUILD
  // Test seam: lets a test point submissions at its own loopback intake.
  if (const char* origin = std::getenv("TAVO_TEST_CRASH_INTAKE_ORIGIN"); origin && *origin) options.origin = origin;
  if (const char* ca = std::getenv("TAVO_TEST_CRASH_INTAKE_CA_FILE"); ca && *ca) options.ca_file = ca;
#endif
  return options;
}

Result<DesktopCrashReceipt> send_crash_report(const IntakeOptions& options, const DesktopCrashSubmission& report) {
  // Runs once per process, at the first call, even when threads race to it. The result is kept, so
  // a failed start makes every later call fail as well.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  const auto endpoint = endpoint_of(options.origin);
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  curl_slist* raw_headers = curl_slist_append(nullptr, "Content-Type: application/json");
  // No "Expect: 100-continue" pause before a larger body.
  if (raw_headers != nullptr) raw_headers = curl_slist_append(raw_headers, "Expect:");
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(raw_headers, &curl_slist_free_all);
  if (initialised != CURLE_OK || !endpoint || !curl || !headers) {
    return fail("could not prepare the crash report connection");
  }

  const std::string body = submission_body(report);
  const std::string user_agent = "Tavo-Desktop/" + std::string(desktop_version);
  Exchange exchange;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, endpoint->c_str());
  restrict_to_verified_https(c, options.ca_file);
  // curl reads 0 as no limit, so time_limit must be positive to have an effect.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.time_limit.count()));
  curl_easy_setopt(c, CURLOPT_USERAGENT, user_agent.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // curl keeps this pointer without copying, so body must stay alive and unchanged until the
  // transfer returns.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &exchange);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &exchange);

  const CURLcode code = curl_easy_perform(c);
  if (!exchange.final_headers) {
    // A redirect without a place to go is the final reply; anything else
    // that ended before a final reply never reached the intake.
    if (code == CURLE_OK) return fail("crash report intake returned HTTP " + std::to_string(exchange.status));
    return fail("could not reach Tavo crash report intake");
  }
  // Tested before the curl code: on_body aborts a failure reply that has a body, so a 503 may also
  // come with a curl error, and the status is the more useful answer.
  if (exchange.status < 200 || exchange.status > 299) {
    return fail("crash report intake returned HTTP " + std::to_string(exchange.status));
  }
  // The status is 2xx here, so an error means the body was cut short, by the size limit, the time
  // limit or a lost connection.
  if (code != CURLE_OK) return fail("crash report intake returned an invalid receipt");
  auto receipt = decode_crash_receipt(exchange.body);
  if (!receipt || !receipt_is_acceptable(receipt.value()))
    return fail("crash report intake returned an invalid receipt");
  return receipt;
}

}  // namespace tavo::crash
