#pragma once
// The updater: finds a newer release in the manifests of its endpoints,
// downloads its artifact, verifies the minisign signature and installs it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "update/https_fetch.hpp"
#include "update/image_install.hpp"
#include "update/minisign.hpp"
#include "update/semantic_version.hpp"

namespace tavo::update {

// A newer release found by a check. The page holds it by resource id and
// hands it back to download and install it.
struct PendingUpdate {
  std::string current_version;
  std::string version;
  std::optional<std::string> body;  // release notes
  std::optional<std::string> date;  // formatted publication date
  nlohmann::ordered_json raw_json;
  std::string url;
  std::string signature;  // Base64 of the minisign signature document
  MinisignPublicKey public_key;
  std::optional<std::filesystem::path> ca_file;
  // What install replaces; empty means the running application image.
  std::filesystem::path install_target;

  // The verified download, waiting beside the target. Guarded by `lock`;
  // dropped (and removed) with the update unless installed.
  std::mutex lock;
  std::optional<StagedImage> downloaded;

  std::optional<std::filesystem::path> downloaded_path();
};

// Called for each chunk received, with the length the server announced.
using DownloadProgress = std::function<void(std::size_t chunk_length, std::optional<uint64_t> content_length)>;

// Downloads the artifact beside the install target and verifies its
// signature. On any failure nothing is left on disk.
Status download_update(PendingUpdate& update, const DownloadProgress& progress);

// Puts the verified download in place of the install target.
Status install_update(PendingUpdate& update);

class Updater {
 public:
  // The first endpoint whose manifest reads decides. Null when its release
  // is not newer than the running one.
  Result<std::shared_ptr<PendingUpdate>> check() const;

 private:
  friend class UpdaterBuilder;
  Updater() = default;

  MinisignPublicKey public_key_;
  std::string current_version_;
  SemanticVersion current_;
  std::vector<std::string> endpoints_;
  FetchOptions options_;
};

class UpdaterBuilder {
 public:
  // `pubkey`: Base64 of a minisign public key document.
  UpdaterBuilder(std::string pubkey, std::string current_version);

  // Refuses an empty list or any address that is not HTTPS.
  Status set_endpoints(const std::vector<ParsedUrl>& endpoints);
  void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // Trust this CA bundle instead of the system store, for the check and
  // the download.
  void set_ca_file(std::filesystem::path ca_file) { ca_file_ = std::move(ca_file); }

  // Fails on a key or version that does not read, or without endpoints.
  Result<Updater> build() const;

 private:
  std::string pubkey_;
  std::string current_version_;
  std::vector<std::string> endpoints_;
  std::chrono::milliseconds timeout_{20'000};
  std::optional<std::filesystem::path> ca_file_;
};

}  // namespace tavo::update
