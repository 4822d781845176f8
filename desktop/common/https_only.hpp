#pragma once
// The part of every outside request that keeps it on verified HTTPS: HTTPS
// only, also for each redirect, a few redirects at most, certificates and
// host names checked against the system store or, for tests, a given CA file.
#include <curl/curl.h>

#include <filesystem>
#include <optional>

namespace tavo {

inline constexpr long kMaxHttpsRedirects = 5;

void restrict_to_verified_https(CURL* curl, const std::optional<std::filesystem::path>& ca_file);

}  // namespace tavo
