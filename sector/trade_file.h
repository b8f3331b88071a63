#pragma once
// The sector's trade as polisium computed it: base.trd, beside the other files of the set.
// Layout in docs/trade.md; written whole as one sector commit, or not at all.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/trade_goods.h"

inline constexpr uint16_t kTradeFileVersion = 1;
inline constexpr int kTradePartners = 3;

namespace lane_kind {
enum Code : uint8_t { kTrace = 0, kMinor = 1, kMajor = 2, kMain = 3 };
inline constexpr int kCount = 4;
}  // namespace lane_kind

struct TradePartnerRecord {
    int32_t world = -1;  // index into the file's worlds; -1 none
    int64_t volume = 0;  // kCr a year, both ways
};

struct TradeWorldRecord {
    int32_t colony = -1;      // .col record; -1 for a native home without one
    uint16_t race = 0;        // .aln record of the people
    uint16_t owner = 65535;   // .aln record of the empire; 65535 independent
    uint8_t world_kind = 1;   // 1 planet, 2 moon
    uint8_t starport = 5;     // 1..5
    uint8_t tech = 1;         // 1..10
    int32_t world_id = 0;     // .pln or .mon record
    int32_t system = 0;       // .sun record
    int16_t x = 0, y = 0, z = 0;  // parsecs
    float production = 0;     // MCr a year
    float wealth = 0;         // MCr a year per million people
    std::array<uint8_t, trade_goods::kCount> makes{}, needs{};  // share x 255
    int64_t exports = 0, imports = 0;  // kCr a year
    int32_t partner_count = 0;
    std::array<TradePartnerRecord, kTradePartners> partners{};
};

struct TradeLaneRecord {
    int32_t from = 0, to = 0;  // .sun records, from < to
    int64_t volume = 0;        // kCr a year
    uint8_t kind = lane_kind::kTrace;
};

struct TradeFile {
    // The model's parameters as computed.
    double jump = 0, decay = 0, scale = 0, minor = 0, major = 0, main = 0;  // pc; ; ; MCr a year
    int32_t max_jumps = 0;
    // The sector it was computed from: a file of other counts is out of date.
    int64_t systems = 0, races = 0, colonies = 0, contacts = 0;
    std::vector<TradeWorldRecord> worlds;
    std::vector<TradeLaneRecord> lanes;  // in (from, to) order
};

std::string EncodeTradeFile(const TradeFile& t);
// Throws std::runtime_error naming what is wrong with bytes that are not a whole trade file.
TradeFile DecodeTradeFile(const std::string& bytes);

// Writes base.trd whole, under the sector's lock (IoError naming the file; the previous file
// stays as it was).
void WriteTradeFile(const std::string& base, const TradeFile& t);
// Nothing when the sector has no trade file; IoError when it cannot be read or is damaged.
std::optional<TradeFile> ReadTradeFile(const std::string& base);
// Whether the stored trade was made from the sector as it is now.
bool TradeIsCurrent(const TradeFile& t, const RecordCounts& now);

// MCr from the file's kCr.
inline double Mcr(int64_t kcr) { return static_cast<double>(kcr) / 1000.0; }
// A share byte as 0..1.
inline double Share(uint8_t b) { return b / 255.0; }

// What trade brings each empire in a year, MCr: `share` of the trade (both ways) of every world
// owing it allegiance, by .aln record (races entries; independent worlds bring nobody anything).
std::vector<double> TradeIncomeByRace(const TradeFile& t, size_t races, double share = 0.1);

// Names for queries and lists: the goods (from 0) and the lane classes (1 minor .. 3 main).
extern const NameTable TradeGoodNames;
extern const NameTable LaneClassNames;
