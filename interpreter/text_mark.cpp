// Passing over a UTF-8 byte-order mark (see text_mark.h).
#include "interpreter/text_mark.h"

#include <cstring>

std::size_t utf8_mark_length(const char* text, std::size_t length) {
  return length >= utf8_mark_size && std::memcmp(text, "\xEF\xBB\xBF", utf8_mark_size) == 0 ? utf8_mark_size : 0;
}

std::size_t drop_utf8_mark_of_first_line(FILE* stream, char* line, std::size_t length) {
  if (utf8_mark_length(line, length) == 0) return length;
  // Only a line that starts with the mark asks where it began (a stream that
  // cannot tell, a pipe, keeps the line as it is).
  const long end = std::ftell(stream);
  if (end < 0 || static_cast<unsigned long>(end) != length) return length;
  std::memmove(line, line + utf8_mark_size, length - utf8_mark_size + 1);  // with the NUL
  return length - utf8_mark_size;
}
