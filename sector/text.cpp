/*
 * Converts text between UTF-8 and Windows-1252 and cuts it to a byte length. DecodeUtf8 checks and
 * reads one code point and reports its length, by which the loops of its callers advance. Going to
 * Windows-1252, one bad or unmapped character rejects the whole text; going back, an unassigned
 * byte becomes U+FFFD and the rest is kept.
 */
#include "sector/text.h"

#include <array>
#include <cstdint>

namespace {
// Code points of Windows-1252 bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::optional<uint8_t> ToByte(char32_t cp) {
    // Here byte and code point are equal: U+00E9 is 0xE9. U+0080 to U+009F go on to the search,
    // match nothing and are refused.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Three bytes are enough, as callers pass nothing above U+FFFD. U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

namespace {
// One code point of well-formed UTF-8 at text[i]: no overlong forms, no surrogates, nothing past
// U+10FFFF (so "C1 81" never sneaks in as "A"). Sets len; false when the bytes are not UTF-8.
bool DecodeUtf8(std::string_view text, size_t i, char32_t& cp, size_t& len) {
    const auto b = static_cast<uint8_t>(text[i]);
    char32_t least;
    if (b < 0x80) {
        cp = b;
        len = 1;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        len = 2;
        // The smallest value that needs this length; anything lower is an overlong form and fails
        // at the end.
        least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        len = 3;
        least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        len = 4;
        least = 0x10000;
    } else {
        return false;
    }
    // Keeps the loop from reading past a sequence cut off at the end.
    if (i + len > text.size()) return false;
    for (size_t k = 1; k < len; ++k) {
        const auto c = static_cast<uint8_t>(text[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}
}  // namespace

bool IsValidUtf8(std::string_view text) {
    char32_t cp;
    size_t len;
    // len is set by each successful decode before the step uses it.
    for (size_t i = 0; i < text.size(); i += len) {
        if (!DecodeUtf8(text, i, cp, len)) return false;
    }
    return true;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char32_t cp;
    size_t len;
    for (size_t i = 0; i < utf8.size(); i += len) {
        if (!DecodeUtf8(utf8, i, cp, len)) return std::nullopt;
        const auto byte = ToByte(cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

std::optional<std::string> NameToCp1252(std::string_view utf8) {
    // Bytes of multi-byte characters are all 0x80 or above, so this rejects only control
    // characters, including tab and newline.
    for (const char c : utf8) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x20 || b == 0x7F) return std::nullopt;
    }
    return Utf8ToCp1252(utf8);
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252) {
        const auto b = static_cast<uint8_t>(c);
        if (b >= 0x80 && b < 0xA0) {
            const char32_t cp = kHigh[b - 0x80];
            AppendUtf8(out, cp != 0 ? cp : 0xFFFD);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string CutTo(std::string_view text, size_t capacity) {
    // Counts bytes, which equal characters in Windows-1252 but not in UTF-8. Shorter text comes
    // back whole.
    return std::string(text.substr(0, capacity));
}
