// Throughput of an 8 MiB media item through the "tavo-media" handler (every
// check, the engine request and the response mapping) against a direct
// curl GET of the same item from the fake engine.
// Usage: tavo-bench-media <fake engine executable> [rounds]
#include <curl/curl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine_connection.hpp"
#include "engine/workspace_start.hpp"
#include "media/media_scheme.hpp"

namespace {

using Clock = std::chrono::steady_clock;
// Doubles as the expected result of each timed fetch: a round that returns another count ends the
// benchmark.
constexpr size_t item_size = 8 * 1024 * 1024;
const std::string item_id(64, 'a');

// curl stops a transfer when the write callback reports fewer bytes than it was given, so the full
// count goes back.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Opens a new curl handle for each call, so connection set-up is part of every round. A failed
// transfer is not reported here; it shows as a body of the wrong size, which median_mib_per_s
// checks.
std::string direct_get(const tavo::engine::WorkspaceDevConnection& c) {
  std::string body;
  CURL* curl = curl_easy_init();
  const std::string url = "http://127.0.0.1:" + std::to_string(c.port) + "/workspace-media/" + item_id;
  const std::string auth = "Authorization: Bearer " + c.token;
  curl_slist* headers = curl_slist_append(nullptr, auth.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return body;
}

// Turns each round into a rate and returns the middle one: 8 MiB in 0.004 s is 2000 MiB/s. With 30
// rounds the index is 15, the 16th lowest rate, so an even count takes the upper of the two middle
// values.
template <class F>
double median_mib_per_s(int rounds, F&& fetch) {
  std::vector<double> rates;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    const size_t bytes = fetch();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (bytes != item_size) {
      std::fprintf(stderr, "short read: %zu bytes\n", bytes);
      std::exit(1);
    }
    rates.push_back(bytes / seconds / (1024 * 1024));
  }
  std::sort(rates.begin(), rates.end());
  return rates[rates.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <fake engine executable> [rounds]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;
  char pattern[] = "/tmp/tavo-bench-XXXXXX";
  const std::filesystem::path dir = std::filesystem::canonical(mkdtemp(pattern));
  const auto root = dir / "root";
  mkdir(root.c_str(), 0700);
  setenv("TAVO_DESKTOP_WORKSPACE_ROOT", root.c_str(), 1);
  std::filesystem::copy_file(argv[1], dir / "tavo");
  // The temporary stream closes at the end of this statement, so the scenario is fully written
  // before the engine starts.
  std::ofstream(dir / "fake-engine-scenario.json")
      << nlohmann::json{{"media", {{item_id, {{"type", "video/mp4"}, {"size", item_size}}}}}}.dump();

  tavo::engine::WorkspaceStartOptions options;
  options.sidecar = dir / "tavo";
  auto connection = tavo::engine::connect_or_start_workspace("en", options);
  if (!connection) {
    std::fprintf(stderr, "start failed: %s\n", connection.error().c_str());
    return 1;
  }
  // serve_media_request takes no connection, so the port and token are stored before the first
  // round.
  tavo::engine::remember(connection->port, connection->token);

  const tavo::media::MediaRequest request{"GET", "tavo-media://localhost/" + item_id, {}, true};
  const double scheme = median_mib_per_s(rounds, [&] { return tavo::media::serve_media_request(request).body.size(); });
  const double direct = median_mib_per_s(rounds, [&] { return direct_get(connection.value()).size(); });
  std::printf("through the scheme handler: %8.1f MiB/s (median of %d, 8 MiB item)\n", scheme, rounds);
  std::printf("direct curl GET:            %8.1f MiB/s\n", direct);
  // Both figures are rates, so 0.50 means the handler moves half as many bytes per second as curl.
  std::printf("ratio scheme/direct:        %8.2f\n", scheme / direct);

  // The pid has to be read before remove_all deletes the record with the rest of the directory.
  std::ifstream record(root / "home/.tavo/workspace-runtime/serve-v2.json");
  kill(nlohmann::json::parse(record).at("pid").get<pid_t>(), SIGTERM);
  std::filesystem::remove_all(dir);
  return 0;
}
