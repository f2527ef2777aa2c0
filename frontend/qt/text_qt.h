// Program text in Qt's strings: the program's bytes are read the way the
// output box and the graph read them (text_char_at: UTF-8 where valid,
// Windows-1252 otherwise, character by character); text typed by the user
// goes back as UTF-8, as the command line sends it.
#pragma once
#include <QString>
#include <string>
#include <string_view>

QString dialog_text(std::string_view bytes);
std::string dialog_bytes(const QString& text);
// The bytes for text that was shown from shown: shown itself while text is
// still what shown reads as (an untouched field gives back the program's own
// bytes, Windows-1252 ones included), else text's UTF-8.
std::string dialog_bytes(const QString& text, std::string_view shown);
// The one byte a typed character gives a program that reads single bytes:
// its Windows-1252 byte, '?' when that code page has none, 0 for none typed.
unsigned char typed_byte(const QString& typed);
