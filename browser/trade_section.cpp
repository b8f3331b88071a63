/*
 * Gives the trade lines for one world from a trade file that is kept decoded between calls.
 * TradeSection fetches it through TradeOf and returns a notice when the trade is absent or not
 * current.
 */
#include "browser/trade_section.h"

#include <filesystem>
#include <optional>

#include "common/errors.h"
#include "display/trade_text.h"
#include "sector/trade_file.h"

namespace {

// The trade file decoded once per version of it: pages are shown record after record.
struct Cached {
    // Path, write time and size together tell whether the cached trade still belongs to the file.
    std::string base;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::optional<TradeFile> trade;
    bool current = false;
};

const Cached& TradeOf(const std::string& base) {
    // There is one entry, so a call for another base overwrites what an earlier returned reference
    // shows.
    static Cached cache;
    std::error_code ec;
    const std::string path = base + ext::Trd;
    const auto written = std::filesystem::last_write_time(path, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    // A file that cannot be examined sets ec and never counts as a hit, so it is tried again on
    // each call.
    if (cache.base == base && !ec && cache.written == written && cache.size == size) return cache;
    cache = Cached{base, written, size, std::nullopt, false};
    try {
        cache.trade = ReadTradeFile(base);
        cache.current = cache.trade && TradeIsCurrent(*cache.trade, CountRecords(base));
    } catch (const IoError&) {
        cache.trade.reset();  // a damaged file is no trade
    }
    return cache;
}

}  // namespace

std::vector<std::string> TradeSection(const std::string& base, int32_t colony, int32_t planet) {
    const Cached& c = TradeOf(base);
    if (!c.trade || !c.current) return display::NoTradeLines(c.trade.has_value());
    const auto world = colony >= 0 ? display::TradeWorldOfColony(*c.trade, colony) : display::TradeWorldOfPlanet(*c.trade, planet);
    if (!world) return {"No people here that trade."};
    return display::TradeLines(*c.trade, *world);
}
