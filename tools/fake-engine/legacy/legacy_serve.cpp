#include "legacy/legacy_serve.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "base/discovery_record.hpp"
#include "base/http_server.hpp"
#include "base/random_ids.hpp"
#include "base/serve_loop.hpp"

namespace tavo::fake_engine {
namespace {

std::filesystem::path data_directory() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') throw std::runtime_error("HOME is not set");
  const std::filesystem::path dir = std::filesystem::path(home) / ".tavo";
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot create " + dir.string() + ": " + std::strerror(errno));
  }
  return dir;
}

void write_log_lines(std::uint16_t port, int count) {
  std::printf("fake engine: tavo serve listening on 127.0.0.1:%u\n", static_cast<unsigned>(port));
  for (int i = 1; i <= count; ++i) std::printf("fake engine: log line %d\n", i);
  std::fflush(stdout);
}

}  // namespace

int run_legacy_serve(const std::vector<std::string>& args, const Scenario& scenario) {
  const auto port_arg = args.size() == 2 && args[0] == "--port" ? parse_port(args[1]) : std::nullopt;
  if (!port_arg) {
    std::fputs("usage: tavo serve --port <port>\n", stderr);
    return 2;
  }

  ServeLoop run;
  return exit_status_of([&] {
    const auto record_file = data_directory() / "serve.json";
    const std::string token = scenario.record_token.value_or(random_token());
    // No routes yet: the older protocol's endpoint attaches to this server.
    LoopbackHttpServer server({});
    const std::uint16_t port = server.listen(*port_arg);

    run.handle_stop_signals(scenario.ignore_sigterm, [&] {
      std::fputs("fake engine: stopping on SIGTERM\n", stderr);
      if (scenario.rewrite_record_on_stop) {
        try {
          publish_discovery_record(record_file, legacy_discovery_record(port, random_token(), scenario),
                                   scenario.record_mode);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "fake engine: %s\n", e.what());
        }
      } else {
        unlink(record_file.c_str());
      }
      run.stop(0);
    });
    write_log_lines(port, scenario.log_lines);
    run.publish_record_as_scripted(scenario, [&] {
      publish_discovery_record(record_file, legacy_discovery_record(port, token, scenario), scenario.record_mode);
    });
    run.run();
    return run.exit_status();
  });
}

}  // namespace tavo::fake_engine
