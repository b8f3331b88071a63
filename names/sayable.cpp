/*
 * Decides whether a name can be said aloud and holds no blocked word. The name is folded to plain
 * letters and split into words, and one failing word fails it all. Blocked words go through the
 * same fold, so both sides compare alike.
 */
#include "names/sayable.h"

#include <string>
#include <vector>

#include "display/name_fold.h"
#include "sector/text.h"

namespace names {
namespace {

struct Blocked {
    std::string word;
    bool atStart = true, atEnd = true;
};

const std::vector<Blocked>& BlockedWords() {
    // Parsed once, at the first call, and kept for the life of the program.
    static const std::vector<Blocked> words = [] {
        static constexpr std::string_view kText =
#include "blocked_words.inc"
            ;
        std::vector<Blocked> out;
        size_t at = 0;
        while (at < kText.size()) {
            size_t end = kText.find('\n', at);
            if (end == std::string_view::npos) end = kText.size();
            std::string_view line = kText.substr(at, end - at);
            at = end + 1;
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
            if (line.empty() || line.front() == '#') continue;
            Blocked b;
            // A hyphen marks the side where more letters may stand: "-xyz" blocks "abxyz" but not
            // "xyzab", and "xyz-" the reverse.
            if (line.front() == '-') b.atStart = false, line.remove_prefix(1);
            if (!line.empty() && line.back() == '-') b.atEnd = false, line.remove_suffix(1);
            b.word = display::FoldName(line);
            if (!b.word.empty()) out.push_back(std::move(b));
        }
        return out;
    }();
    return words;
}

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

bool WordIsSayable(std::string_view word) {
    for (const Blocked& b : BlockedWords()) {
        if (b.atStart && word.starts_with(b.word)) return false;
        if (b.atEnd && word.ends_with(b.word)) return false;
    }
    int same = 0, consonants = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        // Run lengths up to this letter: "aaa" fails at its third letter, and "strng" at its fifth
        // consonant.
        same = i > 0 && word[i] == word[i - 1] ? same + 1 : 1;
        consonants = IsVowel(word[i]) ? 0 : consonants + 1;
        if (same >= 3 || consonants >= 5) return false;
    }
    return true;
}

}  // namespace

bool IsSayable(std::string_view name) {
    // Folded, a generated name is plain lower-case ASCII letters, blanks and apostrophes
    // (æ, œ, ß and þ count as the two letters they are said as).
    const std::string folded = display::FoldName(Cp1252ToUtf8(name));
    size_t start = 0;
    // Running one step past the end closes the last word as a separator would. Empty pieces
    // between separators are skipped.
    for (size_t i = 0; i <= folded.size(); ++i) {
        if (i < folded.size() && folded[i] != ' ' && folded[i] != '\'') continue;
        if (i > start && !WordIsSayable(std::string_view(folded).substr(start, i - start))) return false;
        start = i + 1;
    }
    return true;
}

}  // namespace names
