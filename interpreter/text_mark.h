// The UTF-8 byte-order mark some editors write at the start of a text file:
// program files and text files read by INPUT # pass over it.
#pragma once
#include <cstddef>
#include <cstdio>

constexpr std::size_t utf8_mark_size = 3;

// utf8_mark_size when text[0..length) starts with the mark, else 0.
std::size_t utf8_mark_length(const char* text, std::size_t length);

// For a line just read from stream into line[0..length) (NUL-terminated):
// when the line began at the file's first byte and starts with the mark,
// the rest of the line moves over the mark. Returns the line's length.
std::size_t drop_utf8_mark_of_first_line(FILE* stream, char* line, std::size_t length);
