/*
 * Parses minisign public keys and signatures and checks them with libsodium's Ed25519. Both
 * parsers undo an outer Base64 layer, split the text into lines and decode the Base64 lines inside
 * it into fixed-size fields. Both verify functions first go through check_key, which also readies
 * libsodium, then pass either the message or its BLAKE2b digest to verify_digest_or_message.
 * Success there takes two valid signatures: one over the content and one over the trusted comment.
 */
#include "update/minisign.hpp"

#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/strict_base64.hpp"

namespace tavo::update {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

// sodium_init returns 0 on first success, 1 when already initialised and -1 on failure, hence the
// test for zero or more.
bool ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

Result<std::string> decode_base64(std::string_view text) {
  auto bytes = decode_base64_strict(text);
  if (!bytes) return fail("not Base64");
  return bytes;
}

// Lines of a document; a final line break is optional, CR LF reads as LF.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Copies N bytes without looking at the length of from; the parsers check the decoded sizes
// beforehand.
template <size_t N>
void copy_bytes(std::array<unsigned char, N>& out, std::string_view from) {
  std::memcpy(out.data(), from.data(), N);
}

Status verify_digest_or_message(const MinisignPublicKey& key, const MinisignSignature& signature,
                                const unsigned char* message, size_t length) {
  if (crypto_sign_verify_detached(signature.signature.data(), message, length, key.key.data()) != 0) {
    return fail("the signature does not match the file");
  }
  // The second signature covers the 64 raw signature bytes followed by the comment without its
  // prefix. This ties the comment to this one signature, so it cannot be moved over from another.
  std::string signed_comment(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
  signed_comment += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()), signed_comment.size(),
                                  key.key.data()) != 0) {
    return fail("the signature's trusted comment does not verify");
  }
  return {};
}

// Has to run before the other libsodium calls here. The key id merely gives a clearer error for a
// wrong key; the proof comes from the signature check.
Status check_key(const MinisignPublicKey& key, const MinisignSignature& signature) {
  if (!ensure_sodium()) return fail("signature check unavailable");
  if (key.key_id != signature.key_id) return fail("the signature was made with another key");
  return {};
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_document) {
  const auto invalid = [](const std::string& why) { return fail("invalid minisign public key: " + why); };
  auto document = decode_base64(base64_document);
  if (!document) return invalid(document.error());
  auto lines = split_lines(*document);
  if (lines.size() != 2 || !lines[0].starts_with(untrusted_prefix)) return invalid("not a public key document");
  auto raw = decode_base64(lines[1]);
  if (!raw) return invalid("key line is " + raw.error());
  // 42 bytes are 2 of algorithm, 8 of key id and 32 of key. The algorithm reads "Ed" here even
  // when the key's signatures use the prehashed "ED" form.
  if (raw->size() != 42 || raw->compare(0, 2, "Ed") != 0) return invalid("not an Ed25519 key");
  MinisignPublicKey key;
  copy_bytes(key.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(key.key, std::string_view(*raw).substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view base64_document) {
  const auto invalid = [](const std::string& why) { return fail("invalid minisign signature: " + why); };
  auto document = decode_base64(base64_document);
  if (!document) return invalid(document.error());
  auto lines = split_lines(*document);
  if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix)) {
    return invalid("not a signature document");
  }
  auto raw = decode_base64(lines[1]);
  if (!raw) return invalid("signature line is " + raw.error());
  // 74 bytes are 2 of algorithm, 8 of key id and 64 of signature. The size is settled first, so
  // the fixed offsets below stay in range.
  if (raw->size() != 74) return invalid("signature line has the wrong length");
  MinisignSignature signature;
  if (raw->compare(0, 2, "ED") == 0) {
    signature.prehashed = true;
  } else if (raw->compare(0, 2, "Ed") != 0) {
    return invalid("unknown signature algorithm");
  }
  copy_bytes(signature.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(signature.signature, std::string_view(*raw).substr(10, 64));
  // Kept exactly as written after the prefix, since a trimmed or altered comment would no longer
  // verify.
  signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  auto global = decode_base64(lines[3]);
  if (!global || global->size() != 64) return invalid("bad global signature line");
  copy_bytes(signature.global_signature, *global);
  return signature;
}

Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature, std::string_view message) {
  if (auto checked = check_key(key, signature); !checked) return checked;
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  if (!signature.prehashed) return verify_digest_or_message(key, signature, bytes, message.size());
  unsigned char digest[crypto_generichash_BYTES_MAX];
  // Unkeyed and at the full 64 bytes, which is the digest the prehashed form signs; another length
  // would give a different digest and fail.
  crypto_generichash(digest, sizeof digest, bytes, message.size(), nullptr, 0);
  return verify_digest_or_message(key, signature, digest, sizeof digest);
}

Status verify_minisign_file(const MinisignPublicKey& key, const MinisignSignature& signature, int fd) {
  if (auto checked = check_key(key, signature); !checked) return checked;
  struct stat info {};
  if (fstat(fd, &info) != 0) return fail(std::string("cannot read the file: ") + std::strerror(errno));
  const auto size = static_cast<size_t>(info.st_size);

  if (signature.prehashed) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    // Hashing in 64 KiB pieces keeps memory use the same for an image of any size.
    std::vector<unsigned char> buffer(1 << 16);
    off_t offset = 0;
    for (;;) {
      // pread takes its own offset, so the check starts at byte 0 even though writing left the
      // file position at the end, and it leaves that position alone.
      const ssize_t n = pread(fd, buffer.data(), buffer.size(), offset);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(std::string("cannot read the file: ") + std::strerror(errno));
      if (n == 0) break;
      crypto_generichash_update(&state, buffer.data(), static_cast<size_t>(n));
      offset += n;
    }
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, digest, sizeof digest);
    return verify_digest_or_message(key, signature, digest, sizeof digest);
  }

  // The legacy form signs the whole file at once.
  if (size == 0) return verify_digest_or_message(key, signature, nullptr, 0);
  // mmap refuses a length of zero, which is why an empty file is dealt with first. Mapping gives
  // the verifier the whole message in one piece without reading it into a buffer.
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return fail(std::string("cannot read the file: ") + std::strerror(errno));
  auto verified = verify_digest_or_message(key, signature, static_cast<const unsigned char*>(mapped), size);
  munmap(mapped, size);
  return verified;
}

}  // namespace tavo::update
