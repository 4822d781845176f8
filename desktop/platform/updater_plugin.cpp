/*
 * Checks the page's arguments on the calling thread, then downloads or installs on the runtime's
 * blocking pool and replies from there. Updates are found by resource id. A plain download adds a
 * DownloadedBytes entry and answers with its id, which the install command needs together with the
 * update's id; download and install in one step adds no such entry. ProgressEvents reports to the
 * page while the download runs.
 */
#include "platform/updater_plugin.hpp"

#include <chrono>

#include "commands/command_args.hpp"
#include "update/updater.hpp"

namespace tavo::platform {
namespace {

using update::PendingUpdate;

// A finished download, held by the page until it installs or closes it.
// It does not keep the update alive: when the page closes the update, its
// download goes with it.
struct DownloadedBytes {
  // Once the update is gone, lock() gives null, so the entry no longer matches any live update.
  std::weak_ptr<PendingUpdate> update;
};

// Progress reaches the page at most every 100 ms; chunk lengths in between
// are added up so the page's total stays exact.
class ProgressEvents {
 public:
  ProgressEvents(PluginHost& host, std::string label, std::optional<uint32_t> channel)
      : host_(host), label_(std::move(label)), channel_(channel) {}

  // With chunks of 1000 bytes at 0 ms, 500 at 40 ms and 700 at 120 ms, where the first is sent at
  // once, the second Progress event carries 1200. An unknown total is sent as null.
  void chunk(std::size_t length, std::optional<uint64_t> total) {
    if (!started_) {
      started_ = true;
      send({{"event", "Started"}, {"data", {{"contentLength", total ? Json(*total) : Json(nullptr)}}}});
    }
    pending_ += length;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ >= std::chrono::milliseconds(100)) flush(now);
  }

  // Sends what the interval still held back before Finished, so the lengths add up by then. A
  // download without chunks gets Finished alone.
  void finished() {
    flush(std::chrono::steady_clock::now());
    send({{"event", "Finished"}});
  }

 private:
  void flush(std::chrono::steady_clock::time_point now) {
    if (pending_ == 0) return;
    send({{"event", "Progress"}, {"data", {{"chunkLength", pending_}}}});
    pending_ = 0;
    last_ = now;
  }

  void send(Json message) {
    if (channel_) host_.deliver_callback(label_, *channel_, std::move(message));
  }

  PluginHost& host_;
  std::string label_;
  std::optional<uint32_t> channel_;
  bool started_ = false;
  uint64_t pending_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

std::string invalid_rid(uint32_t rid) { return "resource id " + std::to_string(rid) + " is invalid"; }

}  // namespace

void updater_download(PluginHost& host, const std::string& window_label,
                      const std::shared_ptr<ResourceTable>& resources, const Json& args, const Reply& reply,
                      bool then_install) {
  const std::string name = then_install ? "plugin:updater|download_and_install" : "plugin:updater|download";
  CommandArgs read(name, args);
  auto rid = read.required<uint32_t>("rid");
  auto channel = read.optional<uint32_t>("onEvent");
  if (!rid) return reply(fail(rid.error()));
  if (!channel) return reply(fail(channel.error()));
  // The job below captures this shared pointer, so the update outlives the download even if the
  // page closes it meanwhile.
  auto pending = resources ? resources->get<PendingUpdate>(rid.value()) : nullptr;
  if (!pending) return reply(fail(invalid_rid(rid.value())));
  // Downloads take long and block; they run on the blocking pool.
  host.runtime().spawn_blocking(
      [&host, window_label, resources, pending, channel = channel.value(), reply, then_install] {
        // Lives on the job's stack and is used within this job alone, so its counters need no
        // lock.
        ProgressEvents events(host, window_label, channel);
        auto downloaded = update::download_update(
            *pending, [&](std::size_t length, std::optional<uint64_t> total) { events.chunk(length, total); });
        if (!downloaded) return reply(fail(downloaded.error()));
        events.finished();
        if (then_install) {
          auto installed = update::install_update(*pending);
          return reply(installed ? CommandOutcome(Json(nullptr)) : CommandOutcome(fail(installed.error())));
        }
        reply(Json(resources->add(std::make_shared<DownloadedBytes>(DownloadedBytes{pending}))));
      });
}

void updater_install(PluginHost& host, const std::shared_ptr<ResourceTable>& resources, const Json& args,
                     const Reply& reply) {
  CommandArgs read("plugin:updater|install", args);
  auto update_rid = read.required<uint32_t>("updateRid");
  auto bytes_rid = read.required<uint32_t>("bytesRid");
  if (!update_rid) return reply(fail(update_rid.error()));
  if (!bytes_rid) return reply(fail(bytes_rid.error()));
  auto pending = resources ? resources->get<PendingUpdate>(update_rid.value()) : nullptr;
  if (!pending) return reply(fail(invalid_rid(update_rid.value())));
  auto bytes = resources->get<DownloadedBytes>(bytes_rid.value());
  // `pending` is not null here, so this one comparison refuses both a download whose update has
  // gone and one that belongs to another update.
  if (!bytes || bytes->update.lock() != pending) return reply(fail(invalid_rid(bytes_rid.value())));
  host.runtime().spawn_blocking([resources, pending, rid = bytes_rid.value(), reply] {
    auto installed = update::install_update(*pending);
    // Runs after success and failure alike, and before the reply, so the page hears the result
    // when the download's id has already been given up.
    resources->close(rid);
    reply(installed ? CommandOutcome(Json(nullptr)) : CommandOutcome(fail(installed.error())));
  });
}

}  // namespace tavo::platform
