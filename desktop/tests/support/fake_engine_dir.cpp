/*
 * Fills a temporary directory with a runnable copy of the fake engine and an empty root, then
 * starts that copy and reads back what it wrote. prepare() has to succeed first: write_scenario()
 * writes into the bin/ it creates, and serve() runs the copied program against its root.
 */
#include "support/fake_engine_dir.hpp"

#include <sys/stat.h>

#include <fstream>
#include <system_error>

#include "support/read_files.hpp"

namespace tavo::test {

namespace fs = std::filesystem;

fs::path built_fake_engine() { return TAVO_FAKE_ENGINE_EXE; }

bool FakeEngineDir::prepare() const {
  std::error_code error;
  // create_directory() is false for a directory that is already there, so a second prepare() on
  // the same object fails.
  if (!fs::is_regular_file(built_fake_engine(), error) || !fs::create_directory(bin(), error)) return false;
  if (!fs::copy_file(built_fake_engine(), engine(), error)) return false;
  return ::mkdir(root().c_str(), 0700) == 0;
}

void FakeEngineDir::write_scenario(const nlohmann::json& scenario) const {
  std::ofstream(bin() / "fake-engine-scenario.json") << scenario.dump();
}

std::vector<nlohmann::json> FakeEngineDir::log(const std::string& name) const { return read_json_lines(bin() / name); }

std::vector<std::string> FakeEngineDir::serve_argv() const {
  return {engine().string(), "workspace", "serve", "--root", root().string(), "--port", "0"};
}

std::unique_ptr<BackgroundChild> FakeEngineDir::serve(const std::vector<std::string>& env) const {
  return std::make_unique<BackgroundChild>(engine().string(), serve_argv(), env);
}

nlohmann::json FakeEngineDir::wait_for_record(int timeout_ms) const {
  // The wait's own result is dropped: after a timeout the file is still missing and read_json()
  // turns that into discarded JSON.
  wait_until([&] { return fs::exists(record_file()); }, timeout_ms);
  return read_json(record_file());
}

}  // namespace tavo::test
