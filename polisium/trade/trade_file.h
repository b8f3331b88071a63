#pragma once
// The sector's trade as computed: base.trd, beside the other files of the set. Layout in
// docs/trade.md; written whole through a temporary file, or not at all.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "polisium/trade/flows.h"
#include "sector/sector_files.h"

namespace polisium::trade {

inline constexpr const char* kTradeExtension = ext::Trd;
inline constexpr uint16_t kTradeFileVersion = 1;

struct StoredTrade {
    TradeParameters parameters;  // threads and closed systems are not stored
    RecordCounts counts;         // systems, races, colonies and contacts of the sector it was made from
    std::vector<TradeWorld> worlds;
    std::vector<WorldTrade> trade;  // per world
    std::vector<Lane> lanes;
};

std::string EncodeTrade(const StoredTrade& t);
// Throws std::runtime_error naming what is wrong with bytes that are not a whole trade file.
StoredTrade DecodeTrade(const std::string& bytes);

// Writes base.trd whole (IoError naming the file; the previous file stays as it was).
void WriteTradeFile(const std::string& base, const StoredTrade& t);
// Nothing when the sector has no trade file; IoError when it cannot be read or is damaged.
std::optional<StoredTrade> ReadTradeFile(const std::string& base);
// Whether the stored trade was made from the sector as it is now.
bool TradeIsCurrent(const StoredTrade& t, const RecordCounts& now);

}  // namespace polisium::trade
