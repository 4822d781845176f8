/*
 * Checks that a JSON text becomes a command name only when it is a valid string without a zero
 * byte or newline, and that a bad one is refused whole.
 */
#include "commands/command_name.hpp"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(CommandName, WholeNamesOnlyAndNothingCutShort) {
  const struct {
    std::string json;
    std::optional<std::string> name;
  } cases[] = {
      {R"("get_home")", "get_home"},
      {R"("plugin:app|version")", "plugin:app|version"},
      {R"("caf\u00e9")", "caf\xc3\xa9"},
      {R"("get_home\u0000")", std::nullopt},
      {R"("plugin:app|version\u0000x")", std::nullopt},
      {R"("get_home\n")", std::nullopt},
      {R"("get_home\ud800")", std::nullopt},
      {R"("\udc00get_home")", std::nullopt},
      {"get_home", std::nullopt},
      {"5", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(command_name_from_json(c.json), c.name) << c.json;
}

}  // namespace
}  // namespace tavo
