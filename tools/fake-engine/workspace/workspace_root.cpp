/*
 * Prepares the directories under a Workspace root and settles its lasting instance id. The root
 * itself must exist already. The identity file is written only if there is none, so later starts
 * on the same root answer the same id.
 */
#include "workspace/workspace_root.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "base/private_file.hpp"
#include "base/random_ids.hpp"

namespace tavo::fake_engine {
namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

void ensure_private_directory(const std::filesystem::path& dir) {
  // A umask of 0277, for example, would turn the requested 0700 into 0500, hence the chmod.
  if (mkdir(dir.c_str(), 0700) == 0) {
    // The umask may have narrowed the mode; the layout wants exactly 0700.
    if (chmod(dir.c_str(), 0700) != 0) fail("cannot set the mode of", dir, errno);
  } else if (errno != EEXIST) {
    fail("cannot create", dir, errno);
  }
}

std::string existing_instance_id(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed or empty text gives a discarded value that is not an
  // object, so it ends in the same error as a missing instanceId.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || !doc.is_object() || !doc.contains("instanceId") || !doc["instanceId"].is_string()) {
    throw std::runtime_error(file.string() + " holds no string \"instanceId\"");
  }
  return doc["instanceId"].get<std::string>();
}

}  // namespace

std::string prepare_workspace_root(const WorkspacePaths& paths) {
  struct stat root_stat {};
  if (stat(paths.root.c_str(), &root_stat) != 0 || !S_ISDIR(root_stat.st_mode)) {
    throw std::runtime_error("Workspace root " + paths.root.string() + " is not an existing directory");
  }
  // Parents come before children, because mkdir makes one level at a time: home, then its .tavo,
  // then workspace-runtime.
  for (const auto& dir : {paths.metadata_dir(), paths.home(), paths.data_dir(), paths.runtime_dir()}) {
    ensure_private_directory(dir);
  }

  nlohmann::ordered_json identity;
  identity["schemaVersion"] = 1;
  identity["kind"] = "tavo-workspace";
  identity["instanceId"] = random_uuid();
  // Creation is exclusive, so when two starts race, one writes the file and the other gets EEXIST,
  // drops its own new id and takes the stored one.
  const int error = create_file_exclusive(paths.identity_file(), identity.dump(), 0600);
  if (error == EEXIST) return existing_instance_id(paths.identity_file());
  if (error != 0) fail("cannot create", paths.identity_file(), error);
  return identity["instanceId"].get<std::string>();
}

}  // namespace tavo::fake_engine
