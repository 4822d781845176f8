#pragma once
// minisign signatures: the public key and signature documents as the
// minisign tool writes them, each carried as Base64 text, and their check.
// Both the legacy form ("Ed", the file signed as is) and the prehashed form
// ("ED", its BLAKE2b-512 digest signed) are accepted.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tavo::update {

struct MinisignPublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// `base64_document`: Base64 of the two-line public key file.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_document);

// `base64_document`: Base64 of the four-line signature file.
Result<MinisignSignature> parse_minisign_signature(std::string_view base64_document);

// Checks the signature over the bytes and over its trusted comment.
Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature, std::string_view message);

// The same, reading the message from an open file from its start.
Status verify_minisign_file(const MinisignPublicKey& key, const MinisignSignature& signature, int fd);

}  // namespace tavo::update
