/*
 * Takes an update through three stages: Updater::check finds it, download_update stages and
 * verifies its artifact, and install_update consumes the staged image. UpdaterBuilder validates
 * the key, version and endpoints first, so check works with parsed values. The stages share one
 * PendingUpdate, whose lock makes a second concurrent download or install fail at once instead of
 * waiting. An image reaches `downloaded` only after its signature verifies, and install_update
 * accepts nothing else.
 */
#include "update/updater.hpp"

#include <algorithm>

#include "update/artifact_binding.hpp"
#include "update/update_manifest.hpp"

namespace tavo::update {
namespace {

// 1 MiB, or 1,048,576 bytes, for a manifest; the artifact limit below is 512 MiB, or 536,870,912
// bytes.
constexpr uint64_t max_manifest_bytes = 1u << 20;
constexpr uint64_t max_artifact_bytes = 512ull << 20;

// A large image over a slow link may take long; what is abandoned is a
// transfer that has stalled.
FetchOptions artifact_options(const PendingUpdate& update) {
  FetchOptions options;
  options.connect_timeout = std::chrono::seconds(20);
  options.total_timeout = std::chrono::hours(1);
  options.stall_bytes_per_second = 1024;
  options.stall_window = std::chrono::seconds(60);
  options.max_bytes = max_artifact_bytes;
  options.ca_file = update.ca_file;
  return options;
}

}  // namespace

std::optional<std::filesystem::path> PendingUpdate::downloaded_path() {
  // Unlike download and install, this waits for the lock, so a call made during a download blocks
  // until the transfer and verification end.
  std::lock_guard guard(lock);
  if (!downloaded) return std::nullopt;
  return downloaded->path();
}

Status download_update(PendingUpdate& update, const DownloadProgress& progress) {
  // Held until the function returns, so the whole transfer counts as busy.
  std::unique_lock guard(update.lock, std::try_to_lock);
  if (!guard) return fail("update download failed: the update is busy with another download or install");
  // A new download replaces an earlier one, which is removed.
  update.downloaded.reset();

  // Parsed before anything is fetched, because the binding check needs its trusted comment and a
  // malformed signature then costs no transfer.
  auto signature = parse_minisign_signature(update.signature);
  if (!signature) return fail("update download failed: " + signature.error());
  // Checked before the transfer; the verification afterwards proves the
  // comment genuine.
  if (auto bound = check_artifact_binding(signature->trusted_comment, update.url, update.version); !bound) {
    return fail("update download failed: " + bound.error());
  }
  std::filesystem::path target = update.install_target;
  if (target.empty()) {
    auto running = running_application_image();
    if (!running) return fail("update download failed: " + running.error());
    target = std::move(running).value();
  }
  auto staged = StagedImage::create_beside(target);
  if (!staged) return fail("update download failed: " + staged.error());

  auto fetched = fetch(update.url, artifact_options(update),
                       [&](std::string_view chunk, std::optional<uint64_t> content_length) -> Status {
                         // Progress is reported only for chunks already written. A failed write is
                         // handed back to fetch as the callback's status.
                         if (auto written = staged.value().append(chunk); !written) return written;
                         if (progress) progress(chunk.size(), content_length);
                         return {};
                       });
  if (!fetched) return fail("update download failed: " + fetched.error());
  // Verifies through the staged file's descriptor, so the check covers the bytes that were written
  // rather than the chunks in memory. On failure the local `staged` is dropped without reaching
  // `downloaded`.
  if (auto verified = verify_minisign_file(update.public_key, *signature, staged->fd()); !verified) {
    return fail("update signature does not verify: " + verified.error());
  }
  update.downloaded = std::move(staged).value();
  return {};
}

Status install_update(PendingUpdate& update) {
  std::unique_lock guard(update.lock, std::try_to_lock);
  if (!guard) return fail("update install failed: the update is busy with another download or install");
  if (!update.downloaded) return fail("update install failed: the update has not been downloaded and verified");
  auto installed = update.downloaded->install();
  // Cleared whether or not the install worked, so another attempt needs a new download. The
  // outcome is already held in `installed`.
  update.downloaded.reset();
  if (!installed) return fail("update install failed: " + installed.error());
  return {};
}

UpdaterBuilder::UpdaterBuilder(std::string pubkey, std::string current_version)
    : pubkey_(std::move(pubkey)), current_version_(std::move(current_version)) {}

Status UpdaterBuilder::set_endpoints(const std::vector<ParsedUrl>& endpoints) {
  if (endpoints.empty()) return fail("no updater endpoints");
  std::vector<std::string> texts;
  for (const auto& endpoint : endpoints) {
    if (endpoint.scheme != "https") return fail("updater endpoint " + endpoint.text + " is not HTTPS");
    texts.push_back(endpoint.text);
  }
  // Assigned only once every address has passed, so a refused list leaves the earlier endpoints in
  // place.
  endpoints_ = std::move(texts);
  return {};
}

Result<Updater> UpdaterBuilder::build() const {
  // Also catches a builder whose set_endpoints was never called or never succeeded.
  if (endpoints_.empty()) return fail("no updater endpoints");
  auto key = parse_minisign_public_key(pubkey_);
  if (!key) return std::move(key).take_error();
  auto current = parse_semantic_version(current_version_);
  if (!current) return fail("current version " + current.error());
  Updater updater;
  updater.public_key_ = *key;
  updater.current_version_ = current_version_;
  updater.current_ = std::move(current).value();
  updater.endpoints_ = endpoints_;
  updater.options_.total_timeout = timeout_;
  // Connecting gets at most 10 seconds and never more than the total: the default 20 s gives 10 s,
  // while a timeout of 5 s gives 5 s for both.
  updater.options_.connect_timeout = std::min(timeout_, std::chrono::milliseconds(10'000));
  updater.options_.max_bytes = max_manifest_bytes;
  updater.options_.ca_file = ca_file_;
  updater.options_.accept = "application/json";
  return updater;
}

Result<std::shared_ptr<PendingUpdate>> Updater::check() const {
  std::string errors;
  // Endpoints are tried in order, and only a failed fetch or an unreadable manifest moves on to
  // the next. The collected errors are reported only if no endpoint gives a readable manifest.
  for (const auto& endpoint : endpoints_) {
    auto text = fetch_text(endpoint, options_);
    if (!text) {
      errors += (errors.empty() ? "" : "; ") + text.error();
      continue;
    }
    auto parsed = parse_update_manifest(*text);
    if (!parsed) {
      // The parser does not know where its text came from, so the endpoint is put in front of its
      // error.
      errors += (errors.empty() ? "" : "; ") + endpoint + ": " + parsed.error();
      continue;
    }
    UpdateManifest& manifest = parsed.value();
    // A null pointer here is a successful answer meaning "nothing newer", distinct from the
    // failure below. Later endpoints are not asked, even if they announce a higher version.
    if (!is_newer(manifest, current_)) return std::shared_ptr<PendingUpdate>();
    // install_target stays empty, so download_update will pick the running application image
    // unless the caller sets a target.
    auto update = std::make_shared<PendingUpdate>();
    update->current_version = current_version_;
    update->version = manifest.version;
    update->body = manifest.notes;
    if (manifest.pub_date) update->date = format_update_date(*manifest.pub_date);
    // Moved out of the local manifest, which is not read again after these three moves.
    update->raw_json = std::move(manifest.raw);
    update->url = std::move(manifest.url);
    update->signature = std::move(manifest.signature);
    update->public_key = public_key_;
    update->ca_file = options_.ca_file;
    return update;
  }
  return fail("update check failed: " + errors);
}

}  // namespace tavo::update
