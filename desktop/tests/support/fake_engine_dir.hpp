#pragma once
// A private copy of the built fake engine in bin/, beside its own scenario
// and logs, and an empty owner-only Workspace root next to it, all in one
// temporary directory removed at scope end.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/background_child.hpp"
#include "support/temp_dir.hpp"

namespace tavo::test {

// The fake engine as the build left it.
std::filesystem::path built_fake_engine();

class FakeEngineDir {
 public:
  // Copies the fake in and makes the root; false when either fails.
  bool prepare() const;

  const std::filesystem::path& path() const { return temp_.path(); }
  std::filesystem::path bin() const { return path() / "bin"; }
  std::filesystem::path engine() const { return bin() / "tavo"; }
  std::filesystem::path root() const { return path() / "root"; }
  std::filesystem::path identity_file() const { return root() / ".tavo" / "workspace-root-v1.json"; }
  std::filesystem::path runtime_dir() const { return root() / "home" / ".tavo" / "workspace-runtime"; }
  std::filesystem::path record_file() const { return runtime_dir() / "serve-v2.json"; }

  void write_scenario(const nlohmann::json& scenario) const;
  // The lines of one of the fake's logs in bin/, such as "fake-engine-log.jsonl".
  std::vector<nlohmann::json> log(const std::string& name) const;

  std::vector<std::string> serve_argv() const;
  // Starts `tavo workspace serve` on a free port; `env` is its whole environment.
  std::unique_ptr<BackgroundChild> serve(const std::vector<std::string>& env) const;
  // The record once it is on disk; discarded JSON when it never comes.
  nlohmann::json wait_for_record(int timeout_ms = 10000) const;

 private:
  TempDir temp_;
};

}  // namespace tavo::test
