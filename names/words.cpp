/*
 * Builds names by joining sounds drawn from the SoundTables pools, one Windows-1252 byte per
 * letter. Place, star and race names all go through Fitting, which calls a small drawing function
 * again until the result fits its length and can be said. Alien names first need a Language from
 * DrawLanguage, whose indices point into the alien pools. The caller's NameRng is the state that
 * moves from draw to draw, so adding, dropping or reordering a draw changes the names that come
 * after it.
 */
#include "names/words.h"

#include <algorithm>

#include "names/sayable.h"
#include "names/sounds.h"

namespace names {
namespace {

// Used twice in Fitting: 12 whole draws, then up to 12 more that are cut, so one name costs at
// most 24 draws.
constexpr int kTriesPerName = 12;

// The pool must not be empty: there would be no index to draw. The reference points into the pool
// itself.
const std::string& Pick(const Pool& pool, NameRng& rng) { return pool[rng.below(static_cast<uint32_t>(pool.size()))]; }

unsigned char Upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Accented small letters lie 0x20 above their capitals, so é (0xE9) becomes É (0xC9). 0xF7 is
    // the division sign, and ß (0xDF) stays below the range and is left as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
    }
}

bool IsVowelLetter(unsigned char c) {
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': case 'y':
        return true;
    default:
        return c >= 0xE0 && c != 0xF7 && c != 0xF1 && c != 0xE7;  // accented vowels (not ñ, ç)
    }
}

std::string Capitalised(std::string word) {
    if (!word.empty()) word[0] = static_cast<char>(Upper(static_cast<unsigned char>(word[0])));
    return word;
}

// Cuts at maxLength and drops what would leave a separator at the end.
std::string Fit(std::string name, size_t maxLength) {
    // One byte is one letter, so the cut cannot split a character. "Port Harlan" cut at 5 gives
    // "Port ", and the loop below shortens it to "Port".
    if (name.size() > maxLength) name.resize(maxLength);
    while (!name.empty() && !IsNameLetter(static_cast<unsigned char>(name.back()))) name.pop_back();
    return name;
}

// Draws with make() until a name fits and can be said (IsSayable); a name that never fits is
// cut, and drawn again while the cut cannot be said.
template <typename Make>
std::string Fitting(size_t maxLength, Make&& make) {
    std::string name;
    for (int i = 0; i < kTriesPerName; ++i) {
        name = make();
        if (name.size() <= maxLength && IsSayable(name)) return name;
    }
    // The twelfth draw is not wasted: it is cut first, and new draws follow only if the cut cannot
    // be said. The last cut is returned whatever it sounds like, so the call ends.
    name = Fit(std::move(name), maxLength);
    for (int i = 0; i < kTriesPerName && !IsSayable(name); ++i) name = Fit(make(), maxLength);
    return name;
}

// Draws count distinct indices below n.
std::vector<uint16_t> Distinct(NameRng& rng, size_t n, int count) {
    // A shuffle stopped after count steps: step i swaps a random entry of the part not yet chosen
    // into place i, so no index comes twice. With n = 5 and count = 2, j comes from 0..4 and then
    // from 1..4. count must not exceed n.
    std::vector<uint16_t> all(n);
    for (size_t i = 0; i < n; ++i) all[i] = static_cast<uint16_t>(i);
    for (int i = 0; i < count; ++i) {
        const uint32_t j = static_cast<uint32_t>(i) + rng.below(static_cast<uint32_t>(n - static_cast<size_t>(i)));
        std::swap(all[static_cast<size_t>(i)], all[j]);
    }
    all.resize(static_cast<size_t>(count));
    return all;
}

// Both ends are included: (5, 9) draws below 5 and adds 5. high must not be less than low.
int Between(NameRng& rng, int low, int high) { return low + static_cast<int>(rng.below(static_cast<uint32_t>(high - low + 1))); }

// Left in small letters, as CatalogueName may put a prefix directly before it.
std::string StarWord(NameRng& rng, int syllables) {
    const CatalogueSounds& s = SoundTables().catalogue;
    std::string w;
    for (int i = 0; i < syllables; ++i) {
        w += Pick(s.starOnsets, rng);
        w += Pick(s.starVowels, rng);
        w += Pick(i + 1 < syllables ? s.starInnerCodas : s.starFinalCodas, rng);
    }
    return w;
}

std::string Person(NameRng& rng) {
    const ColonialSounds& s = SoundTables().colonial;
    return Pick(s.personStarts, rng) + Pick(s.personEnds, rng);
}

std::string Place(NameRng& rng, int extraSyllables) {
    const ColonialSounds& s = SoundTables().colonial;
    std::string w;
    if (rng.percent(40)) {
        w = Pick(s.roots, rng);
        for (int i = 0; i < 1 + extraSyllables; ++i) w += Pick(s.links, rng);
    } else {
        // A made root takes no link: one syllable before the ending reads best.
        w = Pick(s.rootOnsets, rng);
        w += Pick(s.rootVowels, rng);
        w += Pick(s.rootCodas, rng);
        // Only later attempts lengthen a made root, with one link for each extra syllable.
        for (int i = 0; i < extraSyllables; ++i) w += Pick(s.links, rng);
    }
    return w + Pick(s.placeEnds, rng);
}

}  // namespace

bool IsNameLetter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    switch (c) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

bool IsWellFormedName(std::string_view name) {
    if (name.empty() || name.size() > kNameLength) return false;
    if (!IsNameLetter(static_cast<unsigned char>(name.front())) || !IsNameLetter(static_cast<unsigned char>(name.back()))) {
        return false;
    }
    // The ends are known to be letters, so refusing a separator after another one leaves each
    // between two letters: "Tau  b" fails at its second space.
    for (size_t i = 1; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool separator = c == ' ' || c == '\'';
        if (!separator && !IsNameLetter(c)) return false;
        if (separator && !IsNameLetter(static_cast<unsigned char>(name[i - 1]))) return false;
    }
    return true;
}

// The same seed must give the same language, since callers draw it afresh whenever they need it.
// The pools must hold at least 9 onsets, 5 vowels and 5 codas for Distinct.
Language DrawLanguage(uint64_t seed) {
    NameRng rng(seed);
    const AlienSounds& s = SoundTables().alien;
    Language lang;
    lang.onsets = Distinct(rng, s.onsets.size(), Between(rng, 5, 9));
    lang.vowels = Distinct(rng, s.vowels.size(), Between(rng, 3, 5));
    lang.codas = Distinct(rng, s.codas.size(), Between(rng, 2, 5));
    lang.codaPercent = static_cast<uint8_t>(Between(rng, 10, 60));
    lang.vowelStartPercent = static_cast<uint8_t>(Between(rng, 0, 25));
    lang.apostrophePercent = rng.percent(30) ? static_cast<uint8_t>(Between(rng, 15, 35)) : 0;
    lang.minSyllables = static_cast<uint8_t>(Between(rng, 1, 2));
    // The maximum is thus 2 to 4, never below 2, which the syllable ranges in AlienName and
    // RaceName rely on.
    lang.maxSyllables = static_cast<uint8_t>(lang.minSyllables + Between(rng, 1, 2));
    lang.peopleEnd = static_cast<uint16_t>(rng.below(static_cast<uint32_t>(s.peopleEnds.size())));
    return lang;
}

std::string AlienWord(const Language& lang, NameRng& rng, int syllables) {
    const AlienSounds& s = SoundTables().alien;
    std::string w;
    bool afterVowel = false;
    for (int i = 0; i < syllables; ++i) {
        // A language without apostrophes spends no draw here. After an apostrophe the next
        // syllable may start with a vowel again.
        if (i > 0 && lang.apostrophePercent > 0 && rng.percent(lang.apostrophePercent)) {
            w += '\'';
            afterVowel = false;
        }
        // No onset only where it cannot run two vowels together.
        const bool onset = afterVowel || !rng.percent(lang.vowelStartPercent);
        if (onset) w += s.onsets[lang.onsets[rng.below(static_cast<uint32_t>(lang.onsets.size()))]];
        w += s.vowels[lang.vowels[rng.below(static_cast<uint32_t>(lang.vowels.size()))]];
        afterVowel = true;
        if (rng.percent(lang.codaPercent)) {
            w += s.codas[lang.codas[rng.below(static_cast<uint32_t>(lang.codas.size()))]];
            afterVowel = false;
        }
    }
    return Capitalised(std::move(w));
}

std::string AlienName(const Language& lang, NameRng& rng, size_t maxLength, int extraSyllables) {
    return Fitting(maxLength, [&] {
        // A minimum of 1 is raised to 2: a language of 1 to 2 syllables gives names of exactly 2,
        // plus the extra ones.
        const int syllables = Between(rng, std::max<int>(lang.minSyllables, 2), lang.maxSyllables) + extraSyllables;
        return AlienWord(lang, rng, syllables);
    });
}

std::string RaceName(const Language& lang, NameRng& rng, size_t maxLength, int extraSyllables) {
    const std::string& end = SoundTables().alien.peopleEnds[lang.peopleEnd];
    return Fitting(maxLength, [&] {
        const int syllables = Between(rng, std::max<int>(lang.minSyllables, 2), lang.maxSyllables) + extraSyllables;
        std::string w = AlienWord(lang, rng, syllables);
        // One vowel where word and ending meet.
        while (w.size() > 1 && IsVowelLetter(static_cast<unsigned char>(w.back()))) w.pop_back();
        // Dropping vowels can bare an apostrophe: "Tar'a" becomes "Tar'" and then "Tar" before the
        // ending. The loop above keeps the first letter, so back() has something to read.
        if (w.back() == '\'') w.pop_back();
        return w + end;
    });
}

std::string CatalogueName(NameRng& rng, size_t maxLength, int extraSyllables) {
    const CatalogueSounds& s = SoundTables().catalogue;
    return Fitting(maxLength, [&] {
        // Greek-letter names are few: a fifth of the draws, none once a name must grow.
        if (extraSyllables == 0 && rng.percent(20)) {
            std::string genitive = Pick(s.genitiveStarts, rng);
            genitive += Pick(s.genitiveLinks, rng);
            genitive += Pick(s.genitiveEnds, rng);
            return Pick(s.greek, rng) + " " + genitive;
        }
        const int syllables = (rng.percent(35) ? 2 : 3) + extraSyllables;
        // The prefix counts as one syllable. One ending in a space starts a separate word, which
        // needs its own capital; otherwise the two run together.
        if (rng.percent(25)) {
            const std::string& prefix = Pick(s.starPrefixes, rng);
            const std::string word = StarWord(rng, syllables - 1);
            return prefix.back() == ' ' ? prefix + Capitalised(word) : prefix + word;
        }
        return Capitalised(StarWord(rng, syllables));
    });
}

std::string ColonialName(NameRng& rng, size_t maxLength, int extraSyllables) {
    const ColonialSounds& s = SoundTables().colonial;
    return Fitting(maxLength, [&]() -> std::string {
        // One draw settles the pattern: 62 in 100 a plain place, 20 a title and person, 17 a title
        // and place, 1 a virtue. With extra syllables it is always a plain place, the pattern that
        // can grow.
        const uint32_t pattern = rng.below(100);
        if (pattern < 62 || extraSyllables > 0) return Place(rng, extraSyllables);
        if (pattern < 82) return Pick(s.titles, rng) + " " + Person(rng);
        if (pattern < 99) return Pick(s.titles, rng) + " " + Place(rng, 0);
        return Pick(s.virtues, rng);
    });
}

}  // namespace names
