// Text bytes read as characters: counting them and cutting a text to a
// number of bytes without splitting a character.
#include <gtest/gtest.h>

#include <string>

#include "ports/text_chars.h"

namespace {

TEST(TextChars, CutsNeverSplitACharacter) {
  struct cut_case {
    std::string text;
    std::size_t limit, cut, chars;
  };
  const cut_case cases[] = {
      {"abc", 2, 2, 3},
      {"a\xC3\xA9", 2, 1, 2},               // UTF-8 e-acute is two bytes
      {"a\xC3\xA9", 3, 3, 2},
      {"\xE9\xE9", 1, 1, 2},                // Windows-1252: one byte each
      {"\xE2\x82\xAC" "x", 2, 0, 2},        // the euro sign in UTF-8
      {"\xF0\x9F\x98\x80", 3, 0, 1},
      {"\xC3", 1, 1, 1},                    // a lone lead byte is a character of its own
      {"", 5, 0, 0},
  };
  for (const cut_case& c : cases) {
    EXPECT_EQ(text_cut(c.text, c.limit), c.cut) << c.text << " " << c.limit;
    EXPECT_EQ(text_char_count(c.text), c.chars) << c.text;
  }
}

}  // namespace
