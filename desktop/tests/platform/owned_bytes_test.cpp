/*
 * Checks that bytes_taking turns a moved string into a GBytes that keeps the string's buffer.
 */
#include "platform/owned_bytes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavo::platform {
namespace {

TEST(OwnedBytes, ABodyBecomesBytesWithoutACopy) {
  // Far too long for a small-string buffer, so the text is on the heap and a move can keep its
  // address.
  std::string body(8 * 1024 * 1024, 'x');
  body.back() = 'y';
  const char* read_into = body.data();
  GBytes* bytes = bytes_taking(std::move(body));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  EXPECT_EQ(data, read_into);
  ASSERT_EQ(size, 8u * 1024 * 1024);
  EXPECT_EQ(data[size - 1], 'y');
  g_bytes_unref(bytes);

  GBytes* empty = bytes_taking(std::string());
  EXPECT_EQ(g_bytes_get_size(empty), 0u);
  g_bytes_unref(empty);
}

}  // namespace
}  // namespace tavo::platform
