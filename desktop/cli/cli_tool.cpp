/*
 * Compares the tool bundled with the desktop with the copy under the data directory, and installs
 * or replaces that copy when needed. A status combines three sources: the bundled file, the
 * installed file and the receipt. Synchronizing decides from that status whether to leave things
 * alone, repair the receipt or install. An install makes its checks first, fills a staged copy,
 * puts it in place, writes the receipt and then computes the status again from the files to
 * confirm the result.
 */
#include "cli/cli_tool.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "cli/cli_receipt.hpp"
#include "cli/staged_file.hpp"
#include "common/managed_files.hpp"
#include "common/open_directory.hpp"
#include "common/utf8_text.hpp"
#include "common/versions.hpp"
#include "engine/sidecar_path.hpp"

namespace tavo::cli {
namespace {

constexpr const char* bundled_label = "bundled Tavo CLI";
constexpr const char* installed_label = "installed command-line Tavo";
constexpr const char* not_installable = "this Desktop build does not contain an installable Tavo CLI";

std::string system_text(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

// A receipt may hold its digest in upper case. The casts matter because tolower is undefined for
// negative char values.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Copies the open bundled tool into the staged file; the bytes copied.
Result<uint64_t> copy_all(int from, int to) {
  std::vector<char> block(65536);
  uint64_t copied = 0;
  for (;;) {
    const ssize_t n = ::read(from, block.data(), block.size());
    if (n == 0) return copied;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(system_text("copy bundled Tavo CLI"));
    }
    // A write may take less than the block: if 40000 of 65536 bytes go out, the next call sends
    // 25536 from offset 40000.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, block.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return fail(system_text("copy bundled Tavo CLI"));
      done += w;
    }
    copied += static_cast<uint64_t>(n);
  }
}

// Steps that fill and check the staged copy; on failure the caller removes it.
Status fill_staged_tool(int bundled_fd, uint64_t expected, const StagedFile& staged,
                        const std::filesystem::path& bundled, const OpenDirectory& commands) {
  auto copied = copy_all(bundled_fd, staged.fd);
  if (!copied) return std::move(copied).take_error();
  // The expected size comes from fstat before the copy, so a bundled file that shrinks or grows in
  // between is caught here.
  if (*copied != expected) return fail("the staged Tavo CLI is incomplete");
  if (::fsync(staged.fd) != 0) return fail(system_text("persist staged Tavo CLI"));
  if (::fchmod(staged.fd, 0755) != 0) return fail(system_text("make staged Tavo CLI executable"));
  auto same = files_are_identical_at(bundled, commands.fd(), staged.name);
  if (!same) return std::move(same).take_error();
  if (!*same) return fail("the staged Tavo CLI did not match the Desktop bundle");
  return {};
}

// Every step in the command directory goes through its descriptor.
Status stage_and_replace(const std::filesystem::path& bundled, const OpenDirectory& commands,
                         const std::filesystem::path& managed_name) {
  const int bundled_fd = ::open(bundled.c_str(), O_RDONLY | O_CLOEXEC);
  if (bundled_fd < 0) return fail(system_text("open bundled Tavo CLI"));
  struct stat st {};
  if (::fstat(bundled_fd, &st) != 0) {
    const Status failed = fail(system_text("inspect opened Tavo CLI"));
    ::close(bundled_fd);
    return failed;
  }
  auto staged = create_staged_file(commands, ".tavo-install-", 0700,
                                   {"create staged Tavo CLI", "could not reserve a staged Tavo CLI path"});
  if (!staged) {
    ::close(bundled_fd);
    return std::move(staged).take_error();
  }
  Status outcome = fill_staged_tool(bundled_fd, static_cast<uint64_t>(st.st_size), *staged, bundled, commands);
  ::close(bundled_fd);
  ::close(staged->fd);
  // Reached with both descriptors closed: Linux refuses to execute a file that is still open for
  // writing.
  if (outcome)
    outcome = replace_managed_file_at(commands.fd(), staged->name, managed_name, "install command-line Tavo");
  if (!outcome) {
    ::unlinkat(commands.fd(), staged->name.c_str(), 0);
    return outcome;
  }
  commands.flush();
  return {};
}

// The two flags are independent: current means the bytes equal the bundled tool, managed means the
// receipt matches the installed path and digest.
bool current_and_managed(const CommandLineTavoStatus& status) { return status.current && status.managed; }

// Handles a tool that equals the bundle but does not match its receipt. An install stopped between
// replacing the tool and writing the receipt leaves this state: new bytes, and a receipt with the
// old digest. The receipt is rewritten only if it names this path; with none, or another path, the
// status goes back unchanged and the tool stays unmanaged.
Result<CommandLineTavoStatus> recover_receipt(const std::filesystem::path& executable,
                                              const std::filesystem::path& data_dir,
                                              const CommandLineTavoStatus& status) {
  auto receipt = read_managed_cli_receipt(data_dir);
  if (!receipt) return std::move(receipt).take_error();
  if (!*receipt || (*receipt)->managed_path != status.path) return status;
  const auto bundled = engine::bundled_sidecar_path(executable);
  if (!bundled) return status;
  auto bundled_digest = regular_file_sha256(*bundled, bundled_label);
  if (!bundled_digest) return std::move(bundled_digest).take_error();
  if (!*bundled_digest) return status;
  const auto managed = managed_cli_path(data_dir);
  auto managed_digest = regular_file_sha256(managed, installed_label);
  if (!managed_digest) return std::move(managed_digest).take_error();
  // The files may have changed since the status was taken. If the digests now differ, no receipt
  // is written and a new status is returned.
  if (!*managed_digest || **managed_digest != **bundled_digest)
    return command_line_tavo_status_at(executable, data_dir);
  if (auto written = write_managed_cli_receipt(data_dir, managed, **managed_digest); !written) {
    return std::move(written).take_error();
  }
  auto recovered = command_line_tavo_status_at(executable, data_dir);
  if (!current_and_managed(recovered)) return fail("recovered command-line Tavo receipt could not be verified");
  return recovered;
}

}  // namespace

std::filesystem::path managed_cli_path(const std::filesystem::path& data_dir, bool windows) {
  return data_dir / "bin" / (windows ? "tavo.exe" : "tavo");
}

// Returns a status in every case and turns failures into flags. An error on the installed tool or
// the receipt sets blocked, while a file that is simply absent does not. Trouble with the bundled
// file leaves available false without blocking.
CommandLineTavoStatus command_line_tavo_status_at(const std::filesystem::path& executable,
                                                  const std::filesystem::path& data_dir) {
  const auto managed = managed_cli_path(data_dir);
  CommandLineTavoStatus status;
  status.path = utf8_lossy(managed.native());
  status.bundled_version = std::string(engine_version());

  const auto bundled = engine::bundled_sidecar_path(executable);
  if (bundled) {
    auto file = bounded_regular_file(*bundled, bundled_label);
    status.available = file && file->has_value();
  }
  auto installed = bounded_regular_file(managed, installed_label);
  status.installed = installed && installed->has_value();
  status.blocked = !installed;

  auto receipt = read_managed_cli_receipt(data_dir);
  status.blocked = status.blocked || !receipt;
  if (status.installed && receipt && *receipt) {
    auto digest = regular_file_sha256(managed, installed_label);
    status.blocked = status.blocked || !digest;
    if (digest && *digest) {
      const auto& record = **receipt;
      // Both must match: a tool replaced by hand with different bytes is no longer managed, even
      // though the receipt still names its path.
      status.managed = record.managed_path == status.path && equal_ignoring_ascii_case(record.sha256, **digest);
    }
  }
  if (status.available && status.installed) {
    auto same = files_are_identical(*bundled, managed);
    status.current = same && *same;
  }
  return status;
}

Result<CommandLineTavoStatus> install_command_line_tavo_at(const std::filesystem::path& executable,
                                                           const std::filesystem::path& data_dir) {
  const auto bundled = engine::bundled_sidecar_path(executable);
  if (!bundled) return fail("could not resolve the Desktop-bundled Tavo CLI");
  auto shipped = bounded_regular_file(*bundled, bundled_label);
  if (!shipped) return std::move(shipped).take_error();
  if (!*shipped) return fail(not_installable);
  auto data = open_owned_directory(nullptr, data_dir, "Tavo data directory");
  if (!data) return std::move(data).take_error();
  const auto managed = managed_cli_path(data_dir);
  auto commands = open_owned_directory(&*data, managed.parent_path().filename(), "Tavo command directory");
  if (!commands) return std::move(commands).take_error();
  // An absent receipt or tool is fine here; one that fails its checks stops the install before the
  // tool is replaced.
  if (auto receipt = read_managed_cli_receipt(data_dir); !receipt) return std::move(receipt).take_error();
  if (auto existing = bounded_regular_file_at(commands->fd(), managed.filename(), installed_label); !existing)
    return std::move(existing).take_error();
  // The digest of the bundled file can go into the receipt because the staged copy is compared
  // with that file. The status taken at the end hashes the installed file itself and has to agree.
  auto digest = regular_file_sha256(*bundled, bundled_label);
  if (!digest) return std::move(digest).take_error();
  if (!*digest) return fail(not_installable);

  if (auto replaced = stage_and_replace(*bundled, *commands, managed.filename()); !replaced)
    return std::move(replaced).take_error();
  if (auto written = write_managed_cli_receipt(*data, managed, **digest); !written)
    return std::move(written).take_error();
  auto status = command_line_tavo_status_at(executable, data_dir);
  if (!current_and_managed(status)) return fail("installed command-line Tavo could not be verified");
  return status;
}

// Works through the cases in order. A blocked, unavailable or already current and managed tool
// changes nothing; matching bytes without a matching receipt go to recover_receipt; a different
// tool without a matching receipt is left alone. What remains is a managed tool whose bytes differ
// from the bundle, or no tool at all, and both lead to an install.
Result<CommandLineTavoStatus> synchronize_command_line_tavo_at(const std::filesystem::path& executable,
                                                               const std::filesystem::path& data_dir) {
  const auto status = command_line_tavo_status_at(executable, data_dir);
  if (status.blocked || !status.available || current_and_managed(status)) return status;
  if (status.current) return recover_receipt(executable, data_dir, status);
  // A different tool that this desktop did not install is the user's.
  if (status.installed && !status.managed) return status;
  return install_command_line_tavo_at(executable, data_dir);
}

}  // namespace tavo::cli
