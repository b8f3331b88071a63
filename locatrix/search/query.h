#pragma once
// A search as words: "type=Ocean temperature=0..30 within=6:system:1234". The parser knows
// every field from one table (kFields) that the form, the result columns and the help text
// read as well; it never looks at a sector, so a query can be checked before one is open.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sector/tables.h"

struct AlienRecord;

namespace locatrix {

struct Cell;
struct Criterion;
struct SectorIndex;
struct SystemValues;
struct WorldValues;

// What the results are: one row per system, planet (belts included), moon, world (planets
// then moons) or race.
enum class Subject { Systems, Planets, Moons, Worlds, Races };

// What a field describes: the system (any of its stars), the world (planet or moon), the
// world's native race, or the place (distance criteria).
enum class Scope { System, World, Race };

enum class ValueKind {
    Range,  // a number, "a..b", "a..", "..b"
    Codes,  // one or more names or code numbers, separated by commas: any of them
    Flag,   // yes or no
    Text,   // a part of a name, case-insensitive
};

enum class FieldId : uint8_t {
    StarType, StarClass, StarCount, SystemName,
    WorldType, Temperature, Gravity, Atmosphere, Composition, Breathable, Habitable, Water,
    CharAny, CharAll, CharNone, Life, WorldName, Colony, ColonyOwner, TradeLane, TradeMakes, TradeMarket, FleetBase,
    RaceTech, RaceSpatial, RaceGovernment, RaceEnvironment, RaceBiology, RaceAppearance, RaceDiet,
    RaceReligion, RaceCover, RaceMilitancy, RaceDetermination, RaceTolerance, RaceProgressiveness,
    RaceLoyalty, RaceCohesion, RacePsi, RaceArt, RaceIndividualism, RaceName,
};
inline constexpr size_t kFieldCount = static_cast<size_t>(FieldId::RaceName) + 1;  // the last field + 1

// A one-byte or 16-bit field of a planet and a moon record that a scan can test on the bytes
// before it gathers a world's values (offsets of sector/record_layout.h).
struct RawField {
    bool held = false;
    size_t planet = 0, moon = 0;
    bool wide = false;  // int16 rather than one byte
};

// One field of the query language with everything it does: a new field is one row of kFields
// (fields.cpp) and the functions it names; the parser, the form, the result columns, the scan
// and the help read the table.
struct FieldDef {
    FieldId id;
    std::string_view key;     // the query word's name
    std::string_view alias;   // a second name ("" = none)
    Scope scope;
    ValueKind kind;
    const NameTable* names;   // the code table of a Codes field, nullptr otherwise
    std::string_view label;   // form label and result column header
    // A System field: whether a system's values pass, and its result cell.
    bool (*system)(const Criterion& c, const SystemValues& s) = nullptr;
    Cell (*systemCell)(const SystemValues& s) = nullptr;
    // A World field: whether a planet's or moon's values pass, and its result cell (nullptr:
    // no column of its own).
    bool (*world)(const SectorIndex& ix, const Criterion& c, const WorldValues& w) = nullptr;
    Cell (*worldCell)(const SectorIndex& ix, const Criterion& c, const WorldValues& w) = nullptr;
    // A Race field of numbers or codes: the value tested (a Text field tests the race's name).
    int (*race)(const AlienRecord& a) = nullptr;
    // The codes a word names when it is not a name of `names` (star classes).
    std::vector<int> (*codesOf)(std::string_view word) = nullptr;
    bool verdicts = false;  // reads the gravity, air and habitability of worlds
    bool colonies = false;  // reads the colony list
    RawField raw;
};

// Every field, in the order the form shows them.
std::span<const FieldDef> Fields();
const FieldDef& Field(FieldId id);

struct Criterion {
    const FieldDef* field = nullptr;
    bool negated = false;  // "!word": no world/race of the system, or the subject, matches
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    std::vector<int> codes;  // Codes: sorted, unique
    bool flag = false;
    std::string text;        // Text: lower-case UTF-8
};

// A point of the sector: a system's cell, or coordinates.
struct Place {
    int32_t system = -1;  // -1: the coordinates below
    double x = 0, y = 0, z = 0;
};

struct Reach {
    double radius = 0;  // parsecs, inclusive
    Place centre;
};

struct Nearest {
    int64_t count = 0;
    Place centre;
};

struct Query {
    Subject subject = Subject::Systems;
    std::vector<Criterion> criteria;
    std::optional<Reach> within;
    std::optional<Nearest> nearest;
    bool has(Scope scope) const;
};

struct ParseError {
    std::string word;    // the word that could not be read
    std::string reason;  // why, in words
    // "Cannot read 'WORD' in the query: REASON"
    std::string message() const;
};

struct Parsed {
    std::optional<Query> query;
    std::optional<ParseError> error;
};

Parsed ParseQuery(std::string_view text);

// Splits on blanks; double quotes keep blanks inside a word and are removed.
std::vector<std::string> SplitWords(std::string_view text);

// Lower-case letters and digits only: "Gas Giant", "gas-giant" and "GasGiant" compare equal.
std::string Folded(std::string_view text);

std::string_view SubjectName(Subject s);

}  // namespace locatrix
