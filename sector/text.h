#pragma once
// Record strings are Windows-1252 bytes (one byte a character, so a 20-character name fits
// 20 bytes). Text crosses into and out of the records only through these two functions.
#include <optional>
#include <string>
#include <string_view>

// UTF-8 -> Windows-1252; nullopt when a character has no Windows-1252 form or the text is
// not valid UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);
// The same for a name typed by a user: control characters are refused too, so a name can never
// break a line of a log or the XML of a chart.
std::optional<std::string> NameToCp1252(std::string_view utf8);
// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view text);
// Windows-1252 -> UTF-8 (the five unassigned bytes become U+FFFD).
std::string Cp1252ToUtf8(std::string_view cp1252);
// Cuts a record string to the capacity of its field.
std::string CutTo(std::string_view text, size_t capacity);

// Renaming stores at most this many characters, whatever the field's capacity.
constexpr size_t kRenameLength = 20;
