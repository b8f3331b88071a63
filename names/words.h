#pragma once
// Single names in each style. Every function returns Windows-1252 text of at most the given
// length, made of letters, with a space between words and, in some alien languages, an
// apostrophe between syllables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "names/rng.h"

namespace names {

// A system's own name leaves room for its planets' and moons' suffixes (" Bb VIII").
constexpr size_t kBaseNameLength = 12;
// Every name fits the smallest name field (planets, 20 bytes).
constexpr size_t kNameLength = 20;

// An alien language: the few sounds one race uses, drawn from the shared inventory.
struct Language {
    std::vector<uint16_t> onsets, vowels, codas;  // indices into the alien inventory
    uint8_t codaPercent = 0;       // chance of a closed syllable
    uint8_t vowelStartPercent = 0; // chance of a syllable without an onset
    uint8_t apostrophePercent = 0; // chance of an apostrophe between syllables
    uint8_t minSyllables = 2, maxSyllables = 3;
    uint16_t peopleEnd = 0;        // index into the race-name endings
};

Language DrawLanguage(uint64_t seed);

// One word of a language, capitalised, of `syllables` syllables (apostrophes included).
std::string AlienWord(const Language& lang, NameRng& rng, int syllables);
// A place name in the language: 1 + the language's syllable range, at most maxLength.
std::string AlienName(const Language& lang, NameRng& rng, size_t maxLength, int extraSyllables = 0);
// The name a race calls itself: a word of its language with its people's ending.
std::string RaceName(const Language& lang, NameRng& rng, size_t maxLength, int extraSyllables = 0);

std::string CatalogueName(NameRng& rng, size_t maxLength, int extraSyllables = 0);
std::string ColonialName(NameRng& rng, size_t maxLength, int extraSyllables = 0);

// Letters of Windows-1252 (A-Z, a-z, Š Œ Ž š œ ž Ÿ, À-ÿ without × and ÷).
bool IsNameLetter(unsigned char c);
// A generated name's shape: 1..kNameLength bytes, letters, single spaces or apostrophes
// between letters only.
bool IsWellFormedName(std::string_view name);

}  // namespace names
