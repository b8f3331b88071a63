#pragma once
// The sound and syllable tables every name is built from, as Windows-1252 strings (the
// records' own encoding). Written as UTF-8 data in sounds.cpp and converted once.
#include <string>
#include <vector>

namespace names {

using Pool = std::vector<std::string>;

// Catalogue names: a Greek letter before a Latin-looking genitive ("Tau Velorum"), or a
// proper star name from a fixed sound set ("Zubenkar").
struct CatalogueSounds {
    Pool greek;                 // "Alpha" .. "Omega"
    Pool genitiveStarts;        // "Vel", "Dra", ...
    Pool genitiveLinks;         // "", "or", "on", ...
    Pool genitiveEnds;          // "is", "ae", "orum", ...
    Pool starOnsets, starVowels;
    Pool starInnerCodas, starFinalCodas;  // soft sounds inside a word, any at its end
    Pool starPrefixes;          // "Al", ...
};

// Colonial names: places and people the settlers brought along.
struct ColonialSounds {
    Pool roots;        // "Ash", "Kel", ...
    Pool rootOnsets, rootVowels, rootCodas;  // roots of the settlers' own making: "Br" "ai" "n"
    Pool links;        // "", "er", "ing", ...
    Pool placeEnds;    // "ford", "haven", ...
    Pool titles;       // "Port", "Fort", "New", ...
    Pool personStarts, personEnds;  // "Har" + "lan"
    Pool virtues;      // "Concord", ...
};

// The inventory alien languages draw their sounds from.
struct AlienSounds {
    Pool onsets, vowels, codas;
    Pool peopleEnds;   // race-name endings a language picks from ("i", "ar", ...)
};

struct Sounds {
    CatalogueSounds catalogue;
    ColonialSounds colonial;
    AlienSounds alien;
};

const Sounds& SoundTables();

}  // namespace names
