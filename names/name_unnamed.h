#pragma once
// "Name unnamed": gives every record of an existing sector whose name is empty a generated
// name, all or nothing. Names already given are never touched, and the new system and race
// names differ from every name in the sector.
#include <cstdint>
#include <string>

namespace names {

class UsedNames;

// Adds the system and race names already in a sector (none when its files are missing). IoError.
void AddSectorNames(const std::string& base, UsedNames& used);

struct NamedCounts {
    int64_t systems = 0, planets = 0, moons = 0, races = 0;
    int64_t total() const { return systems + planets + moons + races; }
};

// How many records have no name (what the question before naming reports). IoError.
NamedCounts CountUnnamed(const std::string& base);

// Names them. Every name is worked out before the first byte is written; the records are then
// rewritten in place, and a write that fails restores the bytes already changed and throws
// IoError. The names depend on the sector's name and its records only.
NamedCounts NameUnnamed(const std::string& base);

}  // namespace names
