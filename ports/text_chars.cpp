// Text bytes read as characters (see text_chars.h).
#include "ports/text_chars.h"

#include "ports/font_engine.h"

namespace {

constexpr char32_t replacement_char = 0xFFFD;

// Length of the valid UTF-8 sequence at text[i] (a lead byte of 0x80 or
// more), or 0 when there is none: no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
std::size_t utf8_sequence(std::string_view text, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = b(i);
  // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above would
  // pass U+10FFFF, so they give length 0.
  const std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  // A sequence cut short by the end of text is not valid.
  if (len == 0 || len > text.size() - i) return 0;
  for (std::size_t k = 1; k < len; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  // After E0 a second byte below 0xA0 would be overlong; after ED one of 0xA0 or more would encode
  // a surrogate (U+D800..U+DFFF).
  if (len == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return 0;
  // After F0 a second byte below 0x90 would be overlong; after F4 one of 0x90 or more would pass
  // U+10FFFF.
  if (len == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
  return len;
}

}  // namespace

text_char text_char_at(std::string_view text, std::size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) return {c, 1};
  const std::size_t len = utf8_sequence(text, at);
  if (len == 0) {
    // Windows-1252; its undefined bytes map to themselves in the table.
    const char32_t mapped = cp1252_to_unicode(c);
    // Bytes 0xA0..0xFF map to themselves legitimately; only a byte below 0xA0 that the table
    // leaves unchanged is undefined.
    return {mapped == c && c < 0xA0 ? replacement_char : mapped, 1};
  }
  // 0x7F >> len keeps the lead byte's payload bits: 0x1F for 2, 0x0F for 3, 0x07 for 4. Example:
  // C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
  char32_t code = c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  return {code, len};
}

std::u32string text_to_unicode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const text_char ch = text_char_at(text, i);
    out += ch.code;
    i += ch.size;
  }
  return out;
}

std::size_t text_char_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += text_char_at(text, i).size) ++n;
  return n;
}

std::size_t text_cut(std::string_view text, std::size_t limit) {
  // Otherwise stops before a character that would cross limit, so a sequence is never split: "aé"
  // (3 bytes) with limit 2 gives 1.
  if (text.size() <= limit) return text.size();
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = i + text_char_at(text, i).size;
    if (next > limit) break;
    end = i = next;
  }
  return end;
}

void append_utf8(std::string& out, char32_t c) {
  // Values no UTF-8 can hold are written as U+FFFD (EF BF BD).
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = replacement_char;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
