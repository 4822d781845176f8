// Strict Base64: what decodes, and the decoder's words for what does not.
#include "common/strict_base64.hpp"

#include <sodium.h>

#include <gtest/gtest.h>

#include <random>

namespace tavo {
namespace {

TEST(StrictBase64Test, DecodesCanonicalPaddedText) {
  // The rows cover each padding length: one byte needs ==, two need =, three need none. The last
  // value starts with a zero byte, so its length is given explicitly.
  for (const auto& [text, bytes] :
       std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                        {"Zg==", "f"},
                                                        {"Zm8=", "fo"},
                                                        {"Zm9v", "foo"},
                                                        {"Zm9vYmFy", "foobar"},
                                                        {"AP8=", std::string("\0\xff", 2)}}) {
    const auto decoded = decode_base64_strict(text);
    ASSERT_TRUE(decoded) << text << ": " << decoded.error();
    EXPECT_EQ(decoded.value(), bytes) << text;
    EXPECT_EQ(encode_base64(bytes), text);
  }
}

TEST(StrictBase64Test, NamesTheFirstFaultAsTheDecoderDoes) {
  // Order matters where a text has several faults. "Zm9v\n" has five characters, but the newline
  // is named before the length, and misplaced padding is blamed at its first =. In "Zh==" the h
  // has value 33, binary 100001; its low four bits belong to no byte and have to be zero, so h is
  // named as the last symbol.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Zg", "Invalid padding"},
      {"Zg=", "Invalid padding"},
      {"Zm8", "Invalid padding"},
      {"Z", "Invalid input length: 1"},
      {"Zm9vZ", "Invalid input length: 5"},
      {"Zm9v\n", "Invalid symbol 10, offset 4."},
      {"Zg==\n", "Invalid symbol 10, offset 4."},
      {"Zm9v\nZm9v", "Invalid symbol 10, offset 4."},
      {"Zm9v Zm9v", "Invalid symbol 32, offset 4."},
      {"Zm-v", "Invalid symbol 45, offset 2."},
      {"Zm9v_w==", "Invalid symbol 95, offset 4."},
      {"Z===", "Invalid symbol 61, offset 1."},
      {"====", "Invalid symbol 61, offset 0."},
      {"Zg=a", "Invalid symbol 61, offset 2."},
      {"Zg==Zg==", "Invalid symbol 61, offset 2."},
      {"Zg===", "Invalid symbol 61, offset 2."},
      {"Zm9v====", "Invalid symbol 61, offset 4."},
      {"Zh==", "Invalid last symbol 104, offset 1."},
      {"Zm9=", "Invalid last symbol 57, offset 2."},
      {"Zm9vZh==", "Invalid last symbol 104, offset 5."},
  };
  for (const auto& [text, message] : cases) {
    const auto decoded = decode_base64_strict(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(decoded.error(), message) << text;
  }
}

// libsodium does the decoding; the fault finder must agree with it on what
// is acceptable, and what is acceptable must be canonical.
TEST(StrictBase64Test, FaultFinderAgreesWithLibsodium) {
  const std::string symbols = "AZaz09+/=gw\n-";
  // A fixed seed gives the same texts in every run, so a failure can be repeated.
  std::mt19937 random(20240611);
  for (int round = 0; round < 50000; ++round) {
    // Up to 12 characters decode to at most 9 bytes, which fits the 16 of the buffer below.
    std::string text(random() % 13, '\0');
    for (char& c : text) c = symbols[random() % symbols.size()];
    unsigned char out[16];
    size_t length = 0;
    // With no list of ignored characters and no end pointer, libsodium fails on a newline and on
    // anything left over after the padding.
    const bool sodium_accepts = sodium_base642bin(out, sizeof out, text.data(), text.size(), nullptr, &length, nullptr,
                                                  sodium_base64_VARIANT_ORIGINAL) == 0;
    const auto fault = base64_fault(text);
    ASSERT_EQ(sodium_accepts, !fault.has_value()) << "\"" << text << "\" " << fault.value_or("");
    if (sodium_accepts) {
      // An accepted text must survive decoding and encoding unchanged, which is what makes it
      // canonical.
      ASSERT_EQ(encode_base64(std::string(reinterpret_cast<char*>(out), length)), text);
    }
  }
}

}  // namespace
}  // namespace tavo
