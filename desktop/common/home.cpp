/*
 * Finds the desktop user's home in two independent ways. One takes the first environment variable
 * that holds text. The other looks up the effective user's record in the password database and
 * hands its raw fields to a separate check, which alone decides whether they are acceptable.
 * Neither falls back on the other, so a changed HOME does not alter the account identity.
 */
#include "common/home.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tavo {
namespace {

constexpr std::size_t passwd_buffer_size = 65536;

const char* non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// "/", "//" and "/./" all name the root directory itself.
bool names_root_itself(const std::filesystem::path& path) {
  // relative_path() drops the leading slashes, so "/" has no parts left to reject, while "/home"
  // stops at "home".
  for (const auto& part : path.relative_path()) {
    if (!part.empty() && part != ".") return false;
  }
  return true;
}

}  // namespace

Result<std::filesystem::path> user_home() {
  if (const char* home = non_empty_env("HOME")) return std::filesystem::path(std::string(home));
  if (const char* profile = non_empty_env("USERPROFILE")) return std::filesystem::path(std::string(profile));
  return fail("no user home directory (HOME and USERPROFILE are unset)");
}

Result<OsAccountIdentity> account_identity_from_fields(const char* home_or_null, const char* shell_or_null) {
  if (home_or_null == nullptr) return fail("OS account Home unavailable; no data-Home fallback");
  std::filesystem::path home(std::string{home_or_null});
  if (!home.is_absolute() || names_root_itself(home)) return fail("Invalid OS account Home");
  std::optional<std::string> shell;
  if (shell_or_null != nullptr) shell = std::string(shell_or_null);
  return OsAccountIdentity{std::move(home), std::move(shell)};
}

Result<OsAccountIdentity> os_account_identity() {
  // One attempt with a fixed buffer: an oversized record is an error, not a retry.
  std::vector<char> buffer(passwd_buffer_size, '\0');
  struct passwd entry {};
  struct passwd* found = nullptr;
  const int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
  // A user without a record gives rc 0 and a null `found`, so both are tested.
  if (rc != 0 || found == nullptr) return fail("OS account Home unavailable; no data-Home fallback");
  // The fields point into `buffer`, so they must be copied before this function returns; the
  // callee builds its own strings.
  return account_identity_from_fields(found->pw_dir, found->pw_shell);
}

}  // namespace tavo
