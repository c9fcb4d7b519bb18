// Output handed to a debug adapter's client goes in pieces that end in whole UTF-8 characters.
#include "debug/console_capture.h"

#include <gtest/gtest.h>

namespace vortan {
namespace {

TEST(WholeCharacters, KeepsACharacterCutByTheEndOfAPiece) {
  struct Case {
    std::string text;
    size_t whole;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"a\xC3\xA9", 3},              // é complete
      {"a\xC3", 1},                  // é cut after its first byte
      {"a\xE2\x82", 1},              // € cut after two of three bytes
      {"a\xE2\x82\xAC", 4},          // € complete
      {"\xF0\x9F\x98", 0},           // a four-byte character cut after three
      {"\xF0\x9F\x98\x80", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeCharacters(c.text), c.whole) << c.text.size();
}

}  // namespace
}  // namespace vortan
