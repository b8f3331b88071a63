/*
 * Folds names to lower case without accents and matches a typed name against offered ones.
 * FoldName copies ASCII straight through, decodes the rest with Next, looks it up in two tables
 * and re-encodes with Put what neither table replaces. NamePick folds the typed text once, then
 * sorts offered records into whole and prefix matches, from which chosen() takes a sole best one.
 */
#include "display/name_fold.h"

#include <array>

namespace display {
namespace {

// U+00C0..U+00FF without their accents, lower case; "" keeps the character (× and ÷).
constexpr std::array<const char*, 64> kLatin1 = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // À..Ï
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",  // Ð..ß
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // à..ï
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",   // ð..ÿ
};

// The other letters a sector's Windows-1252 names can hold.
struct Extra {
    char32_t code;
    const char* plain;
};
constexpr std::array<Extra, 8> kExtras = {{
    {0x152, "oe"}, {0x153, "oe"}, {0x160, "s"}, {0x161, "s"}, {0x178, "y"}, {0x17D, "z"}, {0x17E, "z"}, {0x192, "f"},
}};

// One code point from UTF-8 at i (advanced past it); a malformed byte stands for itself.
char32_t Next(std::string_view s, size_t& i) {
    // i must be below s.size(), as the loop condition in FoldName ensures.
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // Covers stray continuation bytes and a sequence cut off by the end of the text. Advancing by
    // one byte keeps the caller's loop moving; a lone final 0xE9 comes back as U+00E9 and so folds
    // to "e".
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. For "ë", stored as C3 AB, 3 << 6 | 0x2B gives 0xEB.
    char32_t c = b & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (t & 0x3F);
    }
    i += extra + 1;
    return c;
}

// A malformed byte arrives here as a code point too, so a stray 0x80 grows from one input byte to
// two output bytes.
void Put(std::string& out, char32_t c) {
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

}  // namespace

std::string FoldName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        // Plain ASCII, the bulk of every name, without decoding.
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 0x20 : b);
            ++i;
            continue;
        }
        const char32_t c = Next(utf8, i);
        if (c >= 0x300 && c <= 0x36F) continue;  // a combining accent
        // For "ë", 0xEB - 0xC0 is entry 43, "e". An empty entry falls through to Put, which writes
        // the character back unchanged.
        if (c >= 0xC0 && c <= 0xFF && *kLatin1[c - 0xC0] != '\0') {
            out += kLatin1[c - 0xC0];
            continue;
        }
        bool done = false;
        for (const Extra& e : kExtras) {
            if (e.code == c) {
                out += e.plain;
                done = true;
                break;
            }
        }
        if (!done) Put(out, c);
    }
    return out;
}

NameFit FitOf(std::string_view foldedName, std::string_view foldedText) {
    // An empty text would otherwise count as a prefix of every name.
    if (foldedText.empty() || foldedName.size() < foldedText.size()) return NameFit::None;
    if (foldedName == foldedText) return NameFit::Whole;
    if (foldedName.starts_with(foldedText)) return NameFit::Prefix;
    return foldedName.find(foldedText) != std::string_view::npos ? NameFit::Inside : NameFit::None;
}

NamePick::NamePick(std::string_view typedUtf8) : text_(FoldName(typedUtf8)) {
    // Blanks around a typed name are no part of it.
    while (!text_.empty() && text_.front() == ' ') text_.erase(0, 1);
    while (!text_.empty() && text_.back() == ' ') text_.pop_back();
}

void NamePick::offer(int64_t record, std::string_view utf8Name) {
    if (text_.empty() || utf8Name.empty()) return;
    switch (FitOf(FoldName(utf8Name), text_)) {
        case NameFit::Whole: whole_.push_back(record); break;
        case NameFit::Prefix: prefix_.push_back(record); break;
        case NameFit::Inside:
        case NameFit::None: break;
    }
}

std::optional<int64_t> NamePick::chosen() const {
    const auto& b = best();
    // Two whole matches leave the choice open; prefixes are not consulted then. A record offered
    // twice under a fitting name also counts as two.
    if (b.size() == 1) return b.front();
    return std::nullopt;
}

}  // namespace display
