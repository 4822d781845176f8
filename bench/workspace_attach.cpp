// Time of attaching to a running Workspace Core (every check the desktop
// makes of the root, its identity file and the discovery record) against a
// plain read() of the same record.
// Usage: tavo-bench-workspace-attach <fake engine executable> [rounds]
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/workspace_start.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Takes a copy to sort, so the caller's samples keep their order. With 500 samples it returns
// index 250, the 251st smallest.
double median_us(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Times each call of f on its own and returns microseconds in the order of the rounds. Any check f
// makes of its result is inside the measured time.
template <class F>
std::vector<double> time_rounds(int rounds, F&& f) {
  std::vector<double> samples;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    f();
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <fake engine executable> [rounds]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 500;
  char pattern[] = "/tmp/tavo-bench-XXXXXX";
  const std::filesystem::path dir = std::filesystem::canonical(mkdtemp(pattern));
  const auto root = dir / "root";
  mkdir(root.c_str(), 0700);
  setenv("TAVO_DESKTOP_WORKSPACE_ROOT", root.c_str(), 1);
  const auto engine = dir / "tavo";
  std::filesystem::copy_file(argv[1], engine);

  tavo::engine::WorkspaceStartOptions options;
  options.sidecar = engine;
  // Starts the engine outside the timed rounds, so the calls below find one already running.
  auto first = tavo::engine::connect_or_start_workspace("en", options);
  if (!first) {
    std::fprintf(stderr, "start failed: %s\n", first.error().c_str());
    return 1;
  }

  // A failure aborts the program, so an attempt that gave up early cannot lower the median.
  const auto attach = time_rounds(rounds, [&] {
    if (!tavo::engine::connect_or_start_workspace("en", options)) std::abort();
  });
  const auto record = root / "home/.tavo/workspace-runtime/serve-v2.json";
  // Opening and closing the file count toward the baseline, as they sit inside each round. The
  // read must return something: an empty record gives 0 and aborts, like an error.
  const auto plain = time_rounds(rounds, [&] {
    char buffer[65536];
    int fd = open(record.c_str(), O_RDONLY);
    if (fd < 0 || read(fd, buffer, sizeof buffer) <= 0) std::abort();
    close(fd);
  });

  const double a = median_us(attach), p = median_us(plain);
  std::printf("attach to running engine: %8.1f us (median of %d)\n", a, rounds);
  std::printf("plain read() of record:   %8.1f us\n", p);
  // Both figures are times, so a larger ratio means a slower attach: 200 us against 10 us prints
  // 20.0.
  std::printf("ratio attach/read:        %8.1f\n", a / p);

  // The engine started for the benchmark is ours to stop.
  std::ifstream text(record);
  const auto pid = nlohmann::json::parse(text).at("pid").get<pid_t>();
  kill(pid, SIGTERM);
  std::filesystem::remove_all(dir);
  return 0;
}
