/*
 * Checks minisign parsing and verification with signatures made on the spot by two generated keys.
 * The suite shares one temporary directory and both keys; artifact() writes the file to be signed
 * there, and verify() runs a public key, a signature and a message through parsing and both forms
 * of verification. It reduces the outcome to "ok" or the error text, so a test can compare one
 * string. The cases cover altered content, a foreign key, an altered comment and documents that do
 * not parse.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "update/minisign.hpp"
#include "update_test_support.hpp"

namespace tavo::update {
namespace {

class UpdateMinisign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    key_ = new test::MinisignKey(dir_->path(), "release");
    other_key_ = new test::MinisignKey(dir_->path(), "other");
  }
  static void TearDownTestSuite() {
    // The keys were created inside dir_, so they go first and the directory last.
    delete other_key_;
    delete key_;
    delete dir_;
  }

  // The name is fixed because the signature's comment records it as "file:Tavo.AppImage". Each
  // call overwrites the file, so it has to be signed before the next call.
  std::filesystem::path artifact(const std::string& bytes) {
    auto path = dir_->path() / "Tavo.AppImage";
    test::write_file(path, bytes);
    return path;
  }

  // Checks `message` both in memory and through a file.
  static std::string verify(const std::string& pubkey, const std::string& signature, const std::string& message) {
    auto key = parse_minisign_public_key(pubkey);
    auto sig = parse_minisign_signature(signature);
    // Parsing errors end the check before any verification, and a bad public key is reported ahead
    // of a bad signature.
    if (!key) return key.error();
    if (!sig) return sig.error();
    auto in_memory = verify_minisign(*key, *sig, message);
    // A file of its own, so that checking a message does not overwrite the signed artifact.
    auto path = dir_->path() / "check";
    test::write_file(path, message);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    auto from_file = verify_minisign_file(*key, *sig, fd);
    close(fd);
    // The in-memory and file forms have to agree on the result and, when they refuse, on the
    // message too.
    EXPECT_EQ(in_memory.ok(), from_file.ok());
    if (!in_memory.ok()) {
      EXPECT_EQ(in_memory.error(), from_file.error());
    }
    return in_memory.ok() ? "ok" : in_memory.error();
  }

  static test::TempDir* dir_;
  static test::MinisignKey* key_;
  static test::MinisignKey* other_key_;
};

test::TempDir* UpdateMinisign::dir_ = nullptr;
test::MinisignKey* UpdateMinisign::key_ = nullptr;
test::MinisignKey* UpdateMinisign::other_key_ = nullptr;

TEST_F(UpdateMinisign, VerifiesBothFormsAndRefusesTamperingAndOtherKeys) {
  std::string bytes(200000, '\0');
  // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte 256
  // is 1792 + 1, which wraps to 1.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  std::string tampered = bytes;
  // Flips a single bit well inside the data, so a verifier that read only the beginning would miss
  // it.
  tampered[123456] ^= 1;

  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "prehashed");
    const auto signature = key_->sign(artifact(bytes), legacy);
    auto parsed = parse_minisign_signature(signature);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(parsed->prehashed, !legacy);
    EXPECT_EQ(parsed->trusted_comment, "timestamp:1700000000\tfile:Tavo.AppImage");

    EXPECT_EQ(verify(key_->pubkey(), signature, bytes), "ok");
    EXPECT_EQ(verify(key_->pubkey(), signature, tampered), "the signature does not match the file");
    EXPECT_EQ(verify(key_->pubkey(), signature, bytes + "x"), "the signature does not match the file");
    // The content is untouched here. The separate message shows that a foreign key is told apart
    // from a file that does not match.
    EXPECT_EQ(verify(key_->pubkey(), other_key_->sign(artifact(bytes), legacy), bytes),
              "the signature was made with another key");
  }
  // An empty file is valid input: it can be signed and verified like any other.
  const auto empty_signature = key_->sign(artifact(""), true);
  EXPECT_EQ(verify(key_->pubkey(), empty_signature, ""), "ok");
}

TEST_F(UpdateMinisign, ChecksTheTrustedComment) {
  const auto signature = key_->sign(artifact("image"));
  auto decoded = test::from_base64(signature);
  const auto at = decoded.find("file:Tavo.AppImage");
  ASSERT_NE(at, std::string::npos);
  // Skips the five characters of "file:" and swaps "Tavo" for "Evil", which has the same length.
  // The file's own signature still matches, so only the second signature, the one that covers the
  // trusted comment, can refuse.
  decoded.replace(at + 5, 4, "Evil");
  EXPECT_EQ(verify(key_->pubkey(), test::base64(decoded), "image"), "the signature's trusted comment does not verify");
}

TEST_F(UpdateMinisign, RefusesDocumentsThatDoNotRead) {
  const auto good = key_->sign(artifact("image"));
  struct Case {
    std::string pubkey;
    std::string signature;
    std::string error;
  };
  // Each row damages one document and leaves the other good, so the error can have one source
  // only. The 74 bytes of 'x' are the right length for a signature line (2 for the algorithm, 8
  // for the key id, 64 for the signature), which lets the algorithm check be reached; "ED1234" is
  // only 6 bytes and fails on length.
  const Case cases[] = {
      {"%%%", good, "invalid minisign public key: not Base64"},
      {test::base64("RWQhbT7wpBp1jO2khqlUGPQzn6Z/nOksEKvw8UDG/TFLBITwf/egbfpi\n"), good,
       "invalid minisign public key: not a public key document"},
      {test::base64("untrusted comment: k\n" + test::base64("Ed12345678") + "\n"), good,
       "invalid minisign public key: not an Ed25519 key"},
      {key_->pubkey(), "", "invalid minisign signature: not a signature document"},
      {key_->pubkey(), good + "=", "invalid minisign signature: not Base64"},
      {key_->pubkey(),
       test::base64("untrusted comment: s\n" + test::base64(std::string(74, 'x')) + "\ntrusted comment: t\n" +
                    test::base64(std::string(64, 'g')) + "\n"),
       "invalid minisign signature: unknown signature algorithm"},
      {key_->pubkey(), test::base64("untrusted comment: s\n" + test::base64("ED1234") + "\ntrusted comment: t\nAA==\n"),
       "invalid minisign signature: signature line has the wrong length"},
  };
  for (const auto& c : cases) EXPECT_EQ(verify(c.pubkey, c.signature, "image"), c.error) << c.error;
}

}  // namespace
}  // namespace tavo::update
