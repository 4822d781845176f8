#pragma once
// Finding the desktop user: the home from the environment, and the effective
// user's account record from the password database. Paths keep raw bytes.
#include <filesystem>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace tavo {

struct OsAccountIdentity {
  std::filesystem::path home;
  std::optional<std::string> shell;
};

// HOME, else USERPROFILE; an empty value counts as unset.
Result<std::filesystem::path> user_home();

// The effective user's account home and login shell; never reads HOME.
Result<OsAccountIdentity> os_account_identity();

// Checks one account record's fields; null means the field is missing.
Result<OsAccountIdentity> account_identity_from_fields(const char* home_or_null, const char* shell_or_null);

}  // namespace tavo
