#pragma once
// Running a query over an opened sector. Rows are record numbers; their texts are made only
// when a table shows them or a file is written, so a query that matches millions of planets
// costs a list of numbers.
#include <cmath>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "locatrix/search/index.h"
#include "locatrix/search/query.h"
#include "locatrix/search/world_verdicts.h"

namespace locatrix {

enum class RowKind : uint8_t { System, Planet, Moon, Race };

struct Row {
    RowKind kind = RowKind::System;
    int32_t record = 0;
    double distance = NAN;  // parsecs from the query's place; NaN when it has none
};

enum class ColumnKind : uint8_t { Kind, Record, System, Name, X, Y, Z, Stars, WorldType, Field, Distance };

struct Column {
    ColumnKind kind = ColumnKind::Record;
    std::string header;
    int criterion = -1;  // Field: the query criterion it shows
};

struct Cell {
    std::string text;   // plain: numbers without units ('.' decimal point), names trimmed
    double number = NAN;  // for sorting; NaN = sort by text
};

struct SearchResult {
    std::vector<Column> columns;
    std::vector<Row> rows;
    std::string error;  // set when the query cannot run on this sector (an unknown system)
};

SearchResult RunQuery(const SectorIndex& ix, const Query& q);

// One cell of a row, computed on demand.
Cell CellOf(const SectorIndex& ix, const Query& q, const Row& row, const Column& column);

// Sorts rows by a column, ascending or descending; rows that tie keep their order.
void SortRows(const SectorIndex& ix, const Query& q, const Column& column, bool descending, std::vector<Row>& rows);

// The system a row lies in, -1 when its links are broken.
int32_t SystemOfRow(const SectorIndex& ix, const Row& row);

// A query's criteria sorted by scope and sign, so a row is tested without looking them up.
struct Plan {
    std::vector<const Criterion*> system, worldAll, worldNone, raceAll, raceNone;
    bool systemName = false, worldName = false;  // a criterion reads the name
    explicit Plan(const Query& q);  // q must outlive the plan
};

// What criteria and cells read of a system, taken from the index or straight from a record.
struct SystemValues {
    int32_t record = -1;  // -1: the row's links are broken, it has no system
    int16_t x = 0, y = 0, z = 0;
    std::array<uint8_t, 3> starType{}, starSubclass{};  // types of absent stars are 0
    uint8_t starCount = 0;
    std::string name;  // UTF-8; read only when asked for
};

// The same of a planet or moon.
struct WorldValues {
    bool moon = false;
    int32_t record = -1;
    int32_t owner = -1;  // the system of a planet, the planet of a moon
    uint8_t type = 0, atmosphere = 0, composition = 0, water_pct = 0, flags = 0;
    int16_t temperature = 0;
    float gravity = 0;  // g; the verdicts are set only when the query uses them
    uint8_t air = WorldVerdict::kNotJudged;
    bool habitable = false;
    CharacteristicSet characteristics{};  // planets only
    int32_t race = -1;  // native race, -1 none
    std::string name;   // UTF-8; read only when asked for
};

// What a row shows: its system, its world (itself, the home planet of a race, the first of a
// system) and its race (-1 none).
struct RowValues {
    SystemValues system;
    std::optional<WorldValues> world;
    int32_t race = -1;
};

// A number against a range or codes criterion.
bool NumberMatches(const Criterion& c, double v);
SystemValues SystemValuesOf(const SectorIndex& ix, int32_t system, bool withName);
WorldValues WorldValuesOf(const SectorIndex& ix, bool moon, int32_t world, bool withName);
// Whether a row's system passes the system criteria.
bool SystemValuesOk(const Plan& plan, const SystemValues& system);
// Whether a planet or moon row passes the world criteria and, through its native race, the
// race criteria. The index lends only its races and colonies.
bool WorldValuesOk(const SectorIndex& ix, const Plan& plan, const WorldValues& world);
// One cell of a row from its values; the index lends only its races and colonies.
Cell CellFrom(const SectorIndex& ix, const Query& q, const Row& row, const Column& column, const RowValues& values);
std::vector<Column> ColumnsFor(const Query& q);

// Whether a system passes a query's system, world and race criteria (its distance criteria
// ignored): the route finder's test of a system it may pass through.
bool SystemPasses(const SectorIndex& ix, const Plan& plan, int32_t system);
// Whether a row passes a query's world and race criteria, its system's own criteria apart.
bool RowPasses(const SectorIndex& ix, const Plan& plan, const Row& row);

// What the index must hold for a query: moons when it finds them or asks a system about its
// worlds, the verdicts when it uses gravity, breathable or habitable. `asSystems`: the query
// tests systems (a route's --through), whatever its find= says.
IndexParts PartsFor(const Query& q, bool asSystems = false);

// Throws std::logic_error when the index was opened without what `need` asks for.
void CheckHolds(const SectorIndex& ix, const IndexParts& need);

// The place's coordinates; false when it names a system the sector lacks.
bool Resolve(const SectorIndex& ix, const Place& p, double& x, double& y, double& z);

}  // namespace locatrix
