// Single names: shape and length in every style, determinism, and races' languages.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "names/sayable.h"
#include "names/words.h"
#include "sector/text.h"

using namespace names;

namespace {

// Two-letter pieces of a name, lower case, separators dropped.
std::set<std::string> Pieces(const std::string& name) {
    // Separators go before the letters are paired, so pieces run across them: "K'thar" becomes
    // "kthar" and gives kt, th, ha, ar.
    std::string letters;
    for (const char c : name) {
        if (c == ' ' || c == '\'') continue;
        // Only A to Z are folded, by the fixed ASCII distance of 32. An accented byte passes
        // unchanged, so its upper and lower forms count as different letters here.
        letters += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    std::set<std::string> out;
    // Adding 2 to i, rather than taking 2 from the unsigned size, keeps names of no or one letter
    // from wrapping round; they give an empty set.
    for (size_t i = 0; i + 2 <= letters.size(); ++i) out.insert(letters.substr(i, 2));
    return out;
}

// The share of a's pieces that b also has, so the order of the arguments matters: {ta, au} against
// {ta, ar, rk} gives 1/2, the other way round 1/3. An empty a gives 0 instead of dividing by zero.
double Overlap(const std::set<std::string>& a, const std::set<std::string>& b) {
    size_t shared = 0;
    for (const auto& p : a) shared += b.count(p);
    return a.empty() ? 0.0 : static_cast<double>(shared) / static_cast<double>(a.size());
}

}  // namespace

TEST(Words, EveryStyleGivesWellFormedLettersWithinItsLength) {
    const Language lang = DrawLanguage(99);
    // The alien and race rows draw a new language for every name, while "long" keeps to the one
    // above and ignores the loop's number, passing 9 each time.
    const std::vector<std::tuple<const char*, size_t, std::function<std::string(NameRng&, int)>>> styles = {
        {"catalogue", kBaseNameLength, [](NameRng& r, int x) { return CatalogueName(r, kBaseNameLength, x); }},
        {"colonial", kBaseNameLength, [](NameRng& r, int x) { return ColonialName(r, kBaseNameLength, x); }},
        {"alien", kBaseNameLength, [&](NameRng& r, int x) { return AlienName(DrawLanguage(r.next()), r, kBaseNameLength, x); }},
        {"race", 16, [&](NameRng& r, int x) { return RaceName(DrawLanguage(r.next()), r, 16, x); }},
        {"long", kNameLength, [&](NameRng& r, int) { return AlienName(lang, r, kNameLength, 9); }},
    };
    for (const auto& [style, limit, make] : styles) {
        // Each style starts again from seed 1, so adding or moving a row leaves the names of the
        // others as they were.
        NameRng rng(1);
        std::set<std::string> seen;
        for (int i = 0; i < 20000; ++i) {
            const std::string name = make(rng, i % 3);
            ASSERT_TRUE(IsWellFormedName(name)) << style << ": \"" << Cp1252ToUtf8(name) << "\"";
            ASSERT_TRUE(IsSayable(name)) << style << ": \"" << Cp1252ToUtf8(name) << "\"";
            ASSERT_LE(name.size(), limit) << style << ": " << Cp1252ToUtf8(name);
            // Cut names must stay rare: most names are whole draws.
            seen.insert(name);
        }
        // Of 20000 draws at most 4999 may repeat an earlier name.
        EXPECT_GT(seen.size(), 15000u) << style << ": too few different names";
    }
}

// The word list at word edges, whatever the case and accents, and names that are hard to say.
TEST(Words, SayableNamesKeepOffensiveWordsAndTonguetwistersOut) {
    const std::pair<const char*, bool> cases[] = {
        {"Cuntwater", false},   {"Alshit", false},      {"Nazibret", false},    {"Cockport", false},
        {"Porndholm", false},   {"Ben Kikeib", false},  {"Port Fotze", false},  {"K'merde", false},
        {"Eta Triii", false},   {"Millleyford", false}, {"Quuuqukhou", false},  {"Harntthorpe", false},
        {"N\xCBGRO", false},    // accents and case fold: "NËGRO"
        {"Coonley", false},     {"Racoon", true},       // coon only at a word's start
        {"Scunthorpe", true},   {"Mishitan", true},     // inside a word is no edge
        {"Iota Auronis", true}, {"Port Janic", true},   {"Thaushari", true},    {"Larkden", true},
        {"Strengthsay", false}, {"Arnthorpe", true},    // "ngths" five consonants, "rnth" four
    };
    for (const auto& [name, sayable] : cases) EXPECT_EQ(IsSayable(name), sayable) << name;
}

TEST(Words, WellFormedNameRejectsWhatARecordMustNotHold) {
    // A hex escape takes in every hex digit after it, so a new case with a letter from a to f
    // behind the escape needs its literal split there.
    const std::pair<std::string, bool> cases[] = {
        {"Tau Velorum", true},        {"K'thar", true},         {"M\xFCnster", true},  // ü
        {"", false},                  {"Tau  Ceti", false},     {" Tau", false},
        {"Tau ", false},              {"'Kth", false},          {"Tau-Ceti", false},
        {"Tau7", false},              {"Ca\xD7t", false},       {"M\xC3\xBCnster", false},  // ×, UTF-8 ü
        {std::string(20, 'a'), true}, {std::string(21, 'a'), false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(IsWellFormedName(name), ok) << name;
}

TEST(Words, SameSeedSameNamesOtherSeedOtherNames) {
    const auto draw = [](uint64_t seed) {
        // All four styles draw from this one generator, so a change in how many numbers one of
        // them uses shifts every name after it.
        NameRng rng(seed);
        std::vector<std::string> out;
        const Language lang = DrawLanguage(seed);
        for (int i = 0; i < 50; ++i) {
            out.push_back(CatalogueName(rng, kBaseNameLength));
            out.push_back(ColonialName(rng, kBaseNameLength));
            out.push_back(AlienName(lang, rng, kBaseNameLength));
            out.push_back(RaceName(lang, rng, 16));
        }
        return out;
    };
    EXPECT_EQ(draw(5), draw(5));
    // One differing name among the 200 is enough here; equality above needs all of them to match.
    EXPECT_NE(draw(5), draw(6));
}

// A language's names share its sounds: two names of one language have more two-letter
// pieces in common than names of two different languages.
TEST(Words, NamesOfOneLanguageShareItsSounds) {
    constexpr int kLanguages = 40, kNames = 30;
    std::vector<std::vector<std::set<std::string>>> pieces(kLanguages);
    for (int l = 0; l < kLanguages; ++l) {
        // Languages take seeds 1000 to 1039 and names 2000 to 2039, so no seed serves both.
        const Language lang = DrawLanguage(1000 + l);
        NameRng rng(2000 + l);
        for (int i = 0; i < kNames; ++i) {
            pieces[l].push_back(Pieces(i % 3 == 0 ? RaceName(lang, rng, 16) : AlienName(lang, rng, kBaseNameLength)));
        }
    }
    double within = 0, across = 0;
    int nWithin = 0, nAcross = 0;
    for (int l = 0; l < kLanguages; ++l) {
        for (int i = 0; i < kNames; ++i) {
            for (int j = 0; j < kNames; ++j) {
                // A name shares all its pieces with itself, which would lift the within figure.
                // Skipping before both sums also gives them the same 40 * 30 * 29 = 34800 pairs.
                if (i == j) continue;
                within += Overlap(pieces[l][i], pieces[l][j]);
                ++nWithin;
                // The neighbouring language stands for "another" one; the modulo pairs the last,
                // 39, with 0.
                across += Overlap(pieces[l][i], pieces[(l + 1) % kLanguages][j]);
                ++nAcross;
            }
        }
    }
    within /= nWithin;
    across /= nAcross;
    // Both are now means between 0 and 1: with across at 0.10, within must be above 0.25.
    EXPECT_GT(within, 2.5 * across) << "within " << within << ", across " << across;
}
