// How text bytes are read as characters, wherever text is shown or drawn
// (the output box, the log's display, every text of the graph): a valid UTF-8
// sequence is one character; any other byte is one character of Windows-1252,
// the five bytes that code page leaves undefined reading as U+FFFD.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

struct text_char {
  char32_t code = 0;     // the Unicode code point
  std::size_t size = 1;  // the bytes it takes (1..4)
};

// The character that starts at text[at] (at < text.size()).
text_char text_char_at(std::string_view text, std::size_t at);
// Every character of text, in order.
std::u32string text_to_unicode(std::string_view text);
// The number of characters in text.
std::size_t text_char_count(std::string_view text);
// The length of the longest front part of text that holds at most limit
// bytes and does not cut a character in two.
std::size_t text_cut(std::string_view text, std::size_t limit);
// Appends the UTF-8 form of code point c (a surrogate or a value beyond
// U+10FFFF appends U+FFFD).
void append_utf8(std::string& out, char32_t c);
