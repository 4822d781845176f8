/*
 * Reads, checks and writes the small JSON record that ties the installed tool to its path and
 * SHA-256. Reading checks the file itself first, then its size and encoding, and then hands the
 * text to the parser, which checks the JSON shape before the values. Writing goes to a staged file
 * that is synced and then renamed over the old record, so a reader finds either the old text or
 * the new one. Parse faults travel as exceptions inside; callers get them as failed results.
 */
#include "cli/cli_receipt.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/staged_file.hpp"
#include "common/unicode_space.hpp"
#include "common/unique_fd.hpp"
#include "common/utf8_text.hpp"
#include "common/versions.hpp"

namespace tavo::cli {
namespace {

using nlohmann::json;

constexpr off_t max_receipt_bytes = 16 * 1024;
constexpr const char* receipt_name = "desktop-cli.json";
constexpr const char* invalid_receipt = "Desktop CLI receipt is invalid";
// The order matters: receipt_values returns the values in this order, an array receipt must use
// it, and the parser reads them by index.
const char* const field_names[] = {"schemaVersion", "managedPath", "bundledVersion", "sha256"};

struct ParseFault {
  std::string text;
};

bool is_hex_digest(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// The four values, from an object without duplicate keys or an array.
std::vector<json> receipt_values(std::string_view text) {
  std::set<std::string> seen;
  // Depth 1 means the keys of the outermost object. The parser would otherwise accept a repeated
  // key and keep one of the values without notice.
  const auto no_duplicates = [&](int depth, json::parse_event_t event, json& parsed) {
    if (depth == 1 && event == json::parse_event_t::key && !seen.insert(parsed.get<std::string>()).second) {
      throw ParseFault{"duplicate field `" + parsed.get<std::string>() + "`"};
    }
    return true;
  };
  const json value = json::parse(text.begin(), text.end(), no_duplicates);
  std::vector<json> values;
  if (value.is_array()) {
    if (value.size() != 4) throw ParseFault{"invalid length " + std::to_string(value.size()) + ", expected 4 values"};
    for (const auto& item : value) values.push_back(item);
    return values;
  }
  if (!value.is_object()) throw ParseFault{"invalid type: expected a receipt object"};
  // Extra keys in an object are ignored, while an array must have exactly four values.
  for (const char* name : field_names) {
    const auto found = value.find(name);
    if (found == value.end()) throw ParseFault{std::string("missing field `") + name + "`"};
    values.push_back(*found);
  }
  return values;
}

std::string text_field(const json& value, const char* name) {
  if (!value.is_string()) throw ParseFault{std::string("invalid type for `") + name + "`, expected a string"};
  return value.get<std::string>();
}

}  // namespace

std::filesystem::path receipt_path(const std::filesystem::path& data_dir) { return data_dir / receipt_name; }

Result<ManagedCliReceipt> parse_managed_cli_receipt(std::string_view text) {
  ManagedCliReceipt receipt;
  try {
    const auto values = receipt_values(text);
    // The range is checked before the cast to uint8_t, because 257 would become 1 there and pass
    // as the supported version. A value such as 2 passes here and fails the version check further
    // down.
    if (!values[0].is_number_integer() || values[0].get<int64_t>() < 0 || values[0].get<int64_t>() > 255 ||
        (values[0].is_number_unsigned() && values[0].get<uint64_t>() > 255)) {
      throw ParseFault{"invalid value for `schemaVersion`, expected an integer from 0 to 255"};
    }
    receipt.schema_version = static_cast<uint8_t>(values[0].get<int64_t>());
    receipt.managed_path = text_field(values[1], field_names[1]);
    receipt.bundled_version = text_field(values[2], field_names[2]);
    receipt.sha256 = text_field(values[3], field_names[3]);
  } catch (const ParseFault& fault) {
    return fail("parse Desktop CLI receipt: " + fault.text);
  } catch (const json::exception& e) {
    return fail(std::string("parse Desktop CLI receipt: ") + e.what());
  }
  if (receipt.schema_version != 1 || trim_unicode_white_space(receipt.managed_path).empty() ||
      trim_unicode_white_space(receipt.bundled_version).empty() || !is_hex_digest(receipt.sha256)) {
    return fail(invalid_receipt);
  }
  return receipt;
}

Result<std::optional<ManagedCliReceipt>> read_managed_cli_receipt(const std::filesystem::path& data_dir) {
  const auto path = receipt_path(data_dir);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    // Only a file that does not exist counts as no receipt; a parent directory that may not be
    // searched, for example, is an error.
    if (errno == ENOENT) return std::optional<ManagedCliReceipt>();
    return fail(std::string("inspect Desktop CLI receipt: ") + std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return fail("Desktop CLI receipt must be a regular file, not a link");
  if (st.st_size <= 0 || st.st_size > max_receipt_bytes) return fail("Desktop CLI receipt has an invalid size");
  // 077 covers the group and other bits: 0600 leaves 0 and passes, 0644 leaves 044 and is refused.
  if ((st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
    return fail("Desktop CLI receipt must be private and owned by this user");
  }
  // O_NOFOLLOW makes the open fail if a link has taken the file's place since lstat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(std::string("read Desktop CLI receipt: ") + std::strerror(errno));
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    // The limit applies again while reading, since the size from lstat may be out of date: 16000
    // bytes held plus 400 more exceeds 16384. The sign of n is tested first, so the cast is not
    // reached with a negative value.
    if (n < 0 || text.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(max_receipt_bytes)) {
      const std::string reason = n < 0 ? std::strerror(errno) : "the file grew while it was read";
      ::close(fd);
      return fail("read Desktop CLI receipt: " + reason);
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!is_valid_utf8(text)) return fail("read Desktop CLI receipt: stream did not contain valid UTF-8");
  auto receipt = parse_managed_cli_receipt(text);
  if (!receipt) return std::move(receipt).take_error();
  return std::optional<ManagedCliReceipt>(std::move(receipt).value());
}

Status write_managed_cli_receipt(const std::filesystem::path& data_dir, const std::filesystem::path& managed_tool,
                                 const std::string& digest) {
  UniqueFd fd(open_directory_nofollow(AT_FDCWD, data_dir));
  if (fd.get() < 0) return fail(std::string("create staged Desktop CLI receipt: ") + std::strerror(errno));
  return write_managed_cli_receipt(OpenDirectory(std::move(fd), data_dir), managed_tool, digest);
}

Status write_managed_cli_receipt(const OpenDirectory& data_dir, const std::filesystem::path& managed_tool,
                                 const std::string& digest) {
  nlohmann::ordered_json record;
  record["schemaVersion"] = 1;
  // command_line_tavo_status_at compares this text with the same conversion of the path, so both
  // sides must keep using utf8_lossy.
  record["managedPath"] = utf8_lossy(managed_tool.native());
  record["bundledVersion"] = std::string(engine_version());
  record["sha256"] = digest;
  std::string text;
  try {
    text = record.dump();
  } catch (const std::exception& e) {
    return fail(std::string("serialize Desktop CLI receipt: ") + e.what());
  }

  auto staged =
      create_staged_file(data_dir, ".desktop-cli-receipt-", 0600,
                         {"create staged Desktop CLI receipt", "could not reserve a staged Desktop CLI receipt path"});
  if (!staged) return std::move(staged).take_error();
  std::size_t written = 0;
  int write_errno = 0;
  // write may accept only a part: if 120 of 200 bytes go through, the next call sends the last 80
  // from offset 120.
  while (written < text.size()) {
    const ssize_t n = ::write(staged->fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      write_errno = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Syncing before the rename keeps the final name from pointing at text that has not reached the
  // disk. The error is kept rather than returned at once, so the descriptor is closed before the
  // staged file is removed.
  if (write_errno == 0 && ::fsync(staged->fd) != 0) write_errno = errno;
  ::close(staged->fd);
  if (write_errno != 0) {
    ::unlinkat(data_dir.fd(), staged->name.c_str(), 0);
    return fail(std::string("persist staged Desktop CLI receipt: ") + std::strerror(write_errno));
  }
  if (::renameat(data_dir.fd(), staged->name.c_str(), data_dir.fd(), receipt_name) != 0) {
    const int rename_errno = errno;
    ::unlinkat(data_dir.fd(), staged->name.c_str(), 0);
    return fail(std::string("install Desktop CLI receipt: ") + std::strerror(rename_errno));
  }
  data_dir.flush();
  return {};
}

}  // namespace tavo::cli
