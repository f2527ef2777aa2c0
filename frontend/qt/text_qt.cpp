// Program text in Qt's strings (see text_qt.h).
#include "frontend/qt/text_qt.h"

#include "ports/font_engine.h"
#include "ports/text_chars.h"

// Converts between program bytes and Qt strings. Decoding walks the bytes one character at a time
// with text_char_at. Encoding gives UTF-8 unless bytes kept for a control still show as the same
// text.
QString dialog_text(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size();) {
    const text_char ch = text_char_at(bytes, i);
    // Codes above 0xFFFF need a UTF-16 surrogate pair.
    if (ch.code < 0x10000) {
      text += QChar(static_cast<char16_t>(ch.code));
    } else {
      text += QChar(QChar::highSurrogate(ch.code));
      text += QChar(QChar::lowSurrogate(ch.code));
    }
    i += ch.size;
  }
  return text;
}

std::string dialog_bytes(const QString& text) { return text.toUtf8().toStdString(); }

std::string dialog_bytes(const QString& text, std::string_view shown) {
  // Unchanged text returns the kept bytes exactly; edited text falls back to UTF-8.
  if (text == dialog_text(shown)) return std::string(shown);
  return dialog_bytes(text);
}

unsigned char typed_byte(const QString& typed) {
  if (typed.isEmpty()) return 0;
  const char16_t c = typed.front().unicode();
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  // Only bytes 0x80–0x9F need a search; an unmatched character becomes '?'.
  for (unsigned b = 0x80; b < 0xA0; ++b)
    if (cp1252_to_unicode(static_cast<unsigned char>(b)) == c) return static_cast<unsigned char>(b);
  return '?';
}
