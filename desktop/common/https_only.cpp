/*
 * Sets options on a handle the caller owns; it sends nothing, so it must run before the transfer
 * starts.
 */
#include "common/https_only.hpp"

namespace tavo {

void restrict_to_verified_https(CURL* c, const std::optional<std::filesystem::path>& ca_file) {
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxHttpsRedirects);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (ca_file) {
    curl_easy_setopt(c, CURLOPT_CAINFO, ca_file->c_str());
    // Clears the default certificate directory too, so it is not consulted beside the given file.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }
  // Time limits work without signals, which threads must not take.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
}

}  // namespace tavo
