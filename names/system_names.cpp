#include "names/system_names.h"

#include <algorithm>
#include <array>

#include "sector/codes.h"
#include "names/rng.h"

namespace names {
namespace {

// Salts keep the streams of one system apart.
constexpr uint64_t kSystemStream = 1;
constexpr uint64_t kLanguageStream = 2;
constexpr uint64_t kRaceStream = 3;

// Every eighth attempt at a unique name adds a syllable: a wider field to draw from.
constexpr int kAttemptsPerSyllable = 8;
// Settlers' names are the fewest: a colonial system that keeps meeting its name taken is
// named like a star after these attempts.
constexpr int kColonialAttempts = 4;
// After this many attempts a repeated name is kept rather than searching on.
constexpr int kMaxAttempts = 400;
// Race names are words, kept shorter than the field allows.
constexpr size_t kRaceNameLength = 16;

int ExtraSyllables(int attempt) { return attempt / kAttemptsPerSyllable; }

std::string BaseName(const SystemRecords& records, const NamingKey& key, int attempt) {
    NameRng rng(Seed(Seed(key.seed, key.key, kSystemStream), static_cast<uint64_t>(attempt)));
    const int extra = ExtraSyllables(attempt);
    switch (StyleOf(records)) {
    case Style::Alien: return AlienName(RaceLanguage(key, 0), rng, kBaseNameLength, extra);
    case Style::Colonial:
        if (attempt >= kColonialAttempts) break;
        return ColonialName(rng, kBaseNameLength, extra);
    case Style::Catalogue: break;
    }
    return CatalogueName(rng, kBaseNameLength, extra);
}

// A given system name serves as the planets' stem when it leaves room for their suffixes.
bool UsableStem(const std::string& name) { return name.size() <= kBaseNameLength && IsWellFormedName(name); }

// Star (1..3) and position within that star of every planet, from the system's counts.
std::pair<int, int> StarOf(const SystemRecord& system, size_t planet) {
    size_t first = 0;
    for (int star = 1; star <= kMaxStars; ++star) {
        const size_t count = system.planet_count[static_cast<size_t>(star - 1)];
        if (planet < first + count || star == kMaxStars) return {star, static_cast<int>(planet - first)};
        first += count;
    }
    return {1, static_cast<int>(planet)};
}

// stem + " " + suffix, cut to the field: one allocation, as this runs for every world.
std::string Joined(std::string_view stem, std::string_view suffix) {
    std::string name;
    name.reserve(stem.size() + 1 + suffix.size());
    name.append(stem).append(1, ' ').append(suffix);
    if (name.size() > kNameLength) name.resize(kNameLength);
    return name;
}

// Moon numerals as generation gives them (at most 12 moons), without building them each time.
constexpr std::array<std::string_view, 13> kNumerals = {"",    "I",   "II",   "III", "IV", "V",  "VI",
                                                        "VII", "VIII", "IX", "X",  "XI", "XII"};

void NameMoons(SystemRecords& r, std::string_view stem) {
    std::array<int, 64> few{};      // moons counted per planet; the last slot for moons of no planet
    std::vector<int> many;          // ... when a damaged system has more planets
    const size_t slots = r.planets.size() + 1;
    if (slots > few.size()) many.assign(slots, 0);
    std::string numeral;
    for (MoonRecord& moon : r.moons) {
        const bool onPlanet = moon.planet_id >= 0 && static_cast<size_t>(moon.planet_id) < r.planets.size();
        const size_t parent = onPlanet ? static_cast<size_t>(moon.planet_id) : r.planets.size();
        const int n = many.empty() ? ++few[parent] : ++many[parent];
        if (!moon.name.empty()) continue;
        const std::string_view roman =
            n < static_cast<int>(kNumerals.size()) ? kNumerals[static_cast<size_t>(n)] : (numeral = Roman(n));
        if (!onPlanet) {
            moon.name = Joined(stem, roman);
            continue;
        }
        const std::string& planet = r.planets[parent].name;
        if (planet.size() + 1 + roman.size() <= kNameLength) {
            moon.name = Joined(planet, roman);
        } else {
            const auto [star, index] = StarOf(r.system, parent);
            moon.name = Joined(Joined(stem, PlanetSuffix(star, index)), roman);
        }
    }
}

// The names NameSystem gave that must be unique in the sector: the system's, the races', and
// the stem when it is not the system's own name.
struct Claim {
    std::array<std::string, 2> system;
    std::vector<std::string> races;
};

bool Free(const Claim& c, const UsedNames& used) {
    std::vector<const std::string*> all;
    for (const std::string& s : c.system) {
        if (!s.empty()) all.push_back(&s);
    }
    for (const std::string& s : c.races) all.push_back(&s);
    for (size_t i = 0; i < all.size(); ++i) {
        if (used.contains(*all[i])) return false;
        for (size_t j = 0; j < i; ++j) {
            if (*all[i] == *all[j]) return false;
        }
    }
    return true;
}

void Add(const Claim& c, UsedNames& used) {
    for (const std::string& s : c.system) {
        if (!s.empty()) used.add(s);
    }
    for (const std::string& s : c.races) used.add(s);
}

// What to claim after naming: the system's name and stem when they were blank (given ones
// are the user's business) and the names of the races that were blank.
Claim ClaimOf(const SystemRecords& r, const NamingKey& key, int attempt, bool systemBlank,
              const std::vector<bool>& raceBlank) {
    Claim c;
    if (systemBlank) {
        c.system[0] = r.system.name;
    } else if (!UsableStem(r.system.name)) {
        c.system[1] = BaseName(r, key, attempt);
    }
    for (size_t i = 0; i < r.races.size(); ++i) {
        if (raceBlank[i]) c.races.push_back(r.races[i].name);
    }
    return c;
}

}  // namespace

Style StyleOf(const SystemRecords& records) {
    if (!records.races.empty()) return Style::Alien;
    for (const PlanetRecord& p : records.planets) {
        if (p.atmosphere_comp == composition::kNitrogenOxygen) return Style::Colonial;
    }
    for (const MoonRecord& m : records.moons) {
        if (m.atmosphere_comp == composition::kNitrogenOxygen) return Style::Colonial;
    }
    return Style::Catalogue;
}

Language RaceLanguage(const NamingKey& key, size_t race) {
    return DrawLanguage(Seed(Seed(key.seed, key.key, kLanguageStream), race));
}

std::string PlanetSuffix(int star, int index) {
    std::string suffix;
    if (star > 1) suffix += static_cast<char>('A' + star - 1);
    // Past "z" (only in damaged sectors) the letters go on in pairs.
    if (index < 25) {
        suffix += static_cast<char>('b' + index);
    } else {
        suffix += static_cast<char>('a' + (index / 26) % 26);
        suffix += static_cast<char>('a' + index % 26);
    }
    return suffix;
}

std::string Roman(int n) {
    static constexpr std::array<std::pair<int, const char*>, 13> kNumerals = {{
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}}};
    std::string out;
    for (const auto& [value, text] : kNumerals) {
        for (; n >= value; n -= value) out += text;
    }
    return out;
}

void NameSystem(SystemRecords& r, const NamingKey& key, int attempt) {
    const int extra = ExtraSyllables(attempt);
    for (size_t i = 0; i < r.races.size(); ++i) {
        if (!r.races[i].name.empty()) continue;
        NameRng rng(Seed(Seed(key.seed, key.key, kRaceStream), i, static_cast<uint64_t>(attempt)));
        r.races[i].name = RaceName(RaceLanguage(key, i), rng, kRaceNameLength, extra);
    }
    if (r.system.name.empty()) r.system.name = BaseName(r, key, attempt);
    const std::string stem = UsableStem(r.system.name) ? r.system.name : BaseName(r, key, attempt);
    for (size_t i = 0; i < r.planets.size(); ++i) {
        if (!r.planets[i].name.empty()) continue;
        const auto [star, index] = StarOf(r.system, i);
        r.planets[i].name = Joined(stem, PlanetSuffix(star, index));
    }
    NameMoons(r, stem);
}

void NameSystemUnique(SystemRecords& r, const NamingKey& key, UsedNames& used) {
    const bool systemBlank = r.system.name.empty();
    std::vector<bool> planetBlank, moonBlank, raceBlank;
    for (const PlanetRecord& p : r.planets) planetBlank.push_back(p.name.empty());
    for (const MoonRecord& m : r.moons) moonBlank.push_back(m.name.empty());
    for (const AlienRecord& a : r.races) raceBlank.push_back(a.name.empty());

    for (int attempt = 0;; ++attempt) {
        NameSystem(r, key, attempt);
        const Claim claim = ClaimOf(r, key, attempt, systemBlank, raceBlank);
        if (Free(claim, used) || attempt >= kMaxAttempts) {
            Add(claim, used);
            return;
        }
        // Blank again what this attempt named, then draw anew.
        if (systemBlank) r.system.name.clear();
        for (size_t i = 0; i < r.planets.size(); ++i) {
            if (planetBlank[i]) r.planets[i].name.clear();
        }
        for (size_t i = 0; i < r.moons.size(); ++i) {
            if (moonBlank[i]) r.moons[i].name.clear();
        }
        for (size_t i = 0; i < r.races.size(); ++i) {
            if (raceBlank[i]) r.races[i].name.clear();
        }
    }
}

void ClaimNames(SystemRecords& r, const NamingKey& key, UsedNames& used) {
    if (r.races.empty() && used.insert(r.system.name)) return;  // most systems: one look-up
    Claim claim;
    claim.system[0] = r.system.name;
    for (const AlienRecord& a : r.races) claim.races.push_back(a.name);
    if (Free(claim, used)) {
        Add(claim, used);
        return;
    }
    r.system.name.clear();
    for (PlanetRecord& p : r.planets) p.name.clear();
    for (MoonRecord& m : r.moons) m.name.clear();
    for (AlienRecord& a : r.races) a.name.clear();
    NameSystemUnique(r, key, used);
}

uint64_t UsedNames::Hash(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    h = Mix64(h);
    return h == 0 ? 1 : h;  // 0 marks an empty slot
}

bool UsedNames::contains(std::string_view name) const {
    if (slots_.empty()) return false;
    const uint64_t h = Hash(name);
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        if (slots_[i] == h) return true;
        if (slots_[i] == 0) return false;
    }
}

void UsedNames::add(std::string_view name) { insert(name); }

bool UsedNames::insert(std::string_view name) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const uint64_t h = Hash(name);
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        if (slots_[i] == h) return false;
        if (slots_[i] == 0) {
            slots_[i] = h;
            ++count_;
            return true;
        }
    }
}

void UsedNames::grow() {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (const uint64_t h : old) {
        if (h == 0) continue;
        size_t i = h & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = h;
    }
}

}  // namespace names
