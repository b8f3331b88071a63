#pragma once
// A system with its planets, moons and races held in memory, and the one place where record
// links are shifted when records move to the end of a sector.
#include <cstdint>
#include <vector>

#include "sector/records.h"
#include "sector/sector_files.h"

// One system's records. Inside a unit every link counts from 0 within the unit: planet 0 is
// the unit's first planet, and so on; the system itself is number 0.
struct SystemUnit {
    SystemRecord system;
    std::vector<PlanetRecord> planets;
    std::vector<MoonRecord> moons;
    std::vector<AlienRecord> aliens;
    void clear() {
        system = SystemRecord{};
        planets.clear();
        moons.clear();
        aliens.clear();
    }
};

// Records a system added to each file.
struct SystemCounts {
    int64_t planets = 0;  // planets and belts
    int64_t moons = 0;    // moons and rings
    int64_t races = 0;
};

// How far each kind of record number moves: the target's record counts before the append.
struct LinkShift {
    int64_t systems = 0, planets = 0, moons = 0, aliens = 0;
};

// Which links of a record move.
enum class LinkScope {
    // A unit built in memory: every planet link (system, first moon, race) and the first
    // planet of each of the system's stars holds a number within the unit.
    Unit,
    // Records read from a file: a planet's first moon only with moons, its race only with
    // intelligent life, and the first planet of all three star slots.
    InUse,
};

// Race links (system, colony) are 16-bit with 65535 (-1) for none and move in both scopes
// when set; a planet's colony race only with its colony flag. A race's negative home planet
// stays negative and grows in magnitude. A number that leaves its field throws RangeError.
void ShiftLinks(SystemRecord& r, const LinkShift& by, LinkScope scope);
void ShiftLinks(PlanetRecord& r, const LinkShift& by, LinkScope scope);
void ShiftLinks(MoonRecord& r, const LinkShift& by, LinkScope scope);
void ShiftLinks(AlienRecord& r, const LinkShift& by, LinkScope scope);

// Colonies, contacts and empires stay with their own sector, so a world that moves to another
// sector leaves its colony mark behind: the colony flag, the planet's colony race and the crowding
// that colonies bring. True when the world had a colony.
bool DropColonyMarks(PlanetRecord& p);
bool DropColonyMarks(MoonRecord& m);

// The target's record counts, where an appended unit's records will land.
LinkShift EndsOf(SectorAppender& files);

// Where a unit's records go as file bytes, so they can be encoded away from the thread that
// writes: the file ends its links are shifted to, its record counts, and for each file a buffer
// of count x record size bytes that the caller owns.
struct EncodedUnit {
    LinkShift at;
    SystemCounts counts;
    uint8_t* sun = nullptr;  // one record
    uint8_t* pln = nullptr;
    uint8_t* mon = nullptr;
    uint8_t* aln = nullptr;
};

SystemCounts CountsOf(const SystemUnit& unit);

// Bytes a unit with these counts takes in the four files together.
size_t EncodedSize(const SystemCounts& counts);

// The unit's four buffers laid out back to back from bytes, which holds EncodedSize(counts).
EncodedUnit LayOut(const SystemCounts& counts, const LinkShift& at, uint8_t* bytes);

// Encodes the unit into out's buffers, links shifted to out.at (RangeError as ShiftLinks);
// out.counts must be CountsOf(unit).
void EncodeUnit(const SystemUnit& unit, const EncodedUnit& out);

// Moves the links of an encoded unit to other file ends, as if it had been encoded for to
// (RangeError as ShiftLinks). Lets a unit be encoded while its records are at hand and placed
// in the files later.
void MoveEncoded(EncodedUnit& unit, const LinkShift& to);

// Appends an encoded unit as one whole system; std::logic_error when it was encoded for other
// file ends than the files have. Planets, moons and races go first and the system last. On an
// error every file is rolled back to where the system began and the error is rethrown.
SystemCounts AppendEncoded(SectorAppender& files, const EncodedUnit& unit);

// Appends a unit to the open sector as one whole system: encoded at the files' ends, then
// AppendEncoded.
SystemCounts AppendSystem(SectorAppender& files, const SystemUnit& unit);
