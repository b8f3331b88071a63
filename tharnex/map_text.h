#pragma once
// Appends for the sector report's per-system loops: a formatting call per field costs more
// than the text it writes, and a big sector has hundreds of thousands of rows.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace tharnex {

inline void AppendInt(std::string& out, int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// Right-aligned in `width` columns; a longer number is written whole.
inline void AppendRight(std::string& out, int64_t value, size_t width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto n = static_cast<size_t>(end - digits);
    if (n < width) out.append(width - n, ' ');
    out.append(digits, n);
}

// Characters of a UTF-8 text: one column each for the texts the report writes (Latin script
// and punctuation, all of which come from single-byte record strings).
inline size_t Columns(std::string_view utf8) {
    size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Left-aligned in `width` columns; a longer text is written whole.
inline void AppendLeft(std::string& out, std::string_view utf8, size_t width) {
    out.append(utf8);
    const size_t n = Columns(utf8);
    if (n < width) out.append(width - n, ' ');
}

}  // namespace tharnex
