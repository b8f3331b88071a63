#pragma once
// Naming one system: the system, its planets and moons, and its native races. A system with
// a native race is named in that race's language; one with a nitrogen-oxygen world, by
// settlers; any other, like a star catalogue. Planets and moons take their system's name:
// "Tau Velorum b" (planets of the second and third star: "Tau Velorum Bb", "... Cb"), moons
// "Tau Velorum b II".
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "names/words.h"
#include "sector/records.h"

namespace names {

// One system's records. Planets are in star order (the first star's planet_count[0] first);
// the planet_id of moons and races is an index into planets, not a record number.
struct SystemRecords {
    SystemRecord& system;
    std::span<PlanetRecord> planets;
    std::span<MoonRecord> moons;
    std::span<AlienRecord> races;
};

// Where a system's names come from: the sector's seed and the system's own key (the sweep's
// cell number, or the system's record number).
struct NamingKey {
    uint64_t seed = 0;
    uint64_t key = 0;
};

enum class Style { Catalogue, Colonial, Alien };

Style StyleOf(const SystemRecords& records);
// The language of the race at index `race` of a system.
Language RaceLanguage(const NamingKey& key, size_t race);

// Fills every empty name of the system; names already there are kept. A later attempt draws
// other system and race names, for a collision.
void NameSystem(SystemRecords& records, const NamingKey& key, int attempt = 0);

// "b".."s" for the planets of the first star, "Bb".. and "Cb".. for those of the others.
std::string PlanetSuffix(int star, int index);
// 1 -> "I", 12 -> "XII".
std::string Roman(int n);

// The system and race names given so far in a sector, kept as 64-bit hashes (8 to 16 bytes a
// name): a hash collision costs a needless second draw, never a repeated name.
class UsedNames {
public:
    bool contains(std::string_view name) const;
    void add(std::string_view name);
    bool insert(std::string_view name);  // false when it was there already
    size_t size() const { return count_; }

private:
    static uint64_t Hash(std::string_view name);
    void grow();
    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};

// Names the empty names of a system so that its new system and race names are not yet in
// `used`, and adds them. Given names are left alone.
void NameSystemUnique(SystemRecords& records, const NamingKey& key, UsedNames& used);

// For a system named by NameSystem from blank records: keeps its names when they are free,
// otherwise names it again from blank with further attempts. Adds the names to `used`.
void ClaimNames(SystemRecords& records, const NamingKey& key, UsedNames& used);

}  // namespace names
