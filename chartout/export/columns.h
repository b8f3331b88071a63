#pragma once
// The columns of every exported record kind: one table per kind, shared by the CSV and JSON
// writers, so a column has the same name, unit and value in both. Raw values with the unit in
// the name; codes come with their name next to the numeric code.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "chartout/export/sector_walk.h"
#include "sector/chronicle.h"
#include "sector/force_records.h"
#include "sector/records.h"
#include "sector/tables.h"
#include "sector/trade_file.h"

namespace chartout {

// Code names are views of static text, so the common case allocates nothing.
using Value = std::variant<std::monostate, int64_t, double, bool, std::string, std::string_view>;

struct StarRow {
    const WalkedSystem& sys;
    int star;  // 1..3
};
struct PlanetRow {
    const WalkedSystem& sys;
    const WalkedPlanet& planet;
};
struct MoonRow {
    const WalkedSystem& sys;
    const WalkedPlanet& planet;
    const WalkedMoon& moon;
};
struct RaceRow {
    int64_t id;
    const AlienRecord& rec;
    std::optional<int64_t> homeSystem;
};
struct ColonyRow {
    int64_t id;
    const ColonyRecord& rec;
    std::optional<int64_t> system;
};

// The sector's stored trade (polisium --trade): a world's economy and trade, a link's volume.
struct TradeWorldRow {
    int64_t id;  // index into the trade file's worlds
    const TradeWorldRecord& rec;
};
struct LaneRow {
    const TradeLaneRecord& rec;
};
// One event of the sector's chronicle, with its sentence (display/chronicle_text.h).
struct EventRow {
    const Event& event;
    bool future;          // after the present turn
    std::string text;
};

// The sector's forces (marchant): one row per record of a forces file, `id` its record number.
template <typename R>
struct ForceRow {
    int64_t id;
    const R& rec;
};
using NavyRow = ForceRow<NavyRecord>;
using ShipClassRow = ForceRow<ShipClassRecord>;
using FleetRow = ForceRow<FleetRecord>;
using SquadronRow = ForceRow<SquadronRecord>;
using GarrisonRow = ForceRow<GarrisonRecord>;
using BattleRow = ForceRow<BattleRecord>;

template <typename Row>
struct Column {
    const char* name;
    Value (*get)(const Row&);
};

std::span<const Column<WalkedSystem>> SystemColumns();
std::span<const Column<StarRow>> StarColumns();
std::span<const Column<PlanetRow>> PlanetColumns();
std::span<const Column<MoonRow>> MoonColumns();
std::span<const Column<RaceRow>> RaceColumns();
std::span<const Column<ColonyRow>> ColonyColumns();
std::span<const Column<TradeWorldRow>> TradeWorldColumns();
std::span<const Column<LaneRow>> LaneColumns();
std::span<const Column<EventRow>> EventColumns();
std::span<const Column<NavyRow>> NavyColumns();
std::span<const Column<ShipClassRow>> ShipClassColumns();
std::span<const Column<FleetRow>> FleetColumns();
std::span<const Column<SquadronRow>> SquadronColumns();
std::span<const Column<GarrisonRow>> GarrisonColumns();
std::span<const Column<BattleRow>> BattleColumns();

// A record string (Windows-1252) as UTF-8.
std::string Text(const std::string& recordString);
// A float field as the shortest decimal that reads back to the same float.
double Shortest(float v);
// A code's name without the padding some tables carry; empty outside the table.
std::string CodeName(const ::NameTable& table, int code);

}  // namespace chartout
