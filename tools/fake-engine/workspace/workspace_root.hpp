#pragma once
// The layout a Workspace engine keeps under its root.
#include <filesystem>
#include <string>

namespace tavo::fake_engine {

struct WorkspacePaths {
  std::filesystem::path root;
  std::filesystem::path metadata_dir() const { return root / ".tavo"; }
  std::filesystem::path identity_file() const { return metadata_dir() / "workspace-root-v1.json"; }
  std::filesystem::path home() const { return root / "home"; }
  std::filesystem::path data_dir() const { return home() / ".tavo"; }
  std::filesystem::path runtime_dir() const { return data_dir() / "workspace-runtime"; }
  std::filesystem::path discovery_record() const { return runtime_dir() / "serve-v2.json"; }
};

// Creates the missing directories (mode 0700; existing ones are left as they
// are) and the identity file (mode 0600), and answers the root's instanceId.
// An existing identity file is kept and its "instanceId" is used; one without
// a string "instanceId" is an error. Throws std::runtime_error.
std::string prepare_workspace_root(const WorkspacePaths& paths);

}  // namespace tavo::fake_engine
