#include "chartout/export/export.h"

#include <fmt/format.h>

#include <filesystem>
#include <unordered_map>

#include "sector/commit.h"

#include "chartout/export/charts.h"
#include "chartout/export/tabular.h"
#include "sector/sector_files.h"
#include "sector/text.h"

namespace chartout {

std::string SectorDisplayName(const std::string& base) {
    if (auto h = ReadSectorHeader(base); h && !h->sector_name.empty()) return Cp1252ToUtf8(h->sector_name);
    return StemOf(base);
}

namespace {

// Progress is reported at most this often, counted in systems.
constexpr int64_t kProgressStep = 4096;

// The worlds and lanes of a current trade file, those in the region (a lane with either end in
// it). No trade file is no trade; a damaged or outdated one is said so and left out.
void ExportTrade(const ExportOptions& o, std::vector<std::unique_ptr<Writer>>& writers, ExportReport& report) {
    std::optional<TradeFile> trade;
    try {
        trade = ReadTradeFile(o.sector);
    } catch (const IoError& e) {
        report.warnings.push_back(std::string("trade left out: ") + e.what());
        return;
    }
    if (!trade) return;
    if (!TradeIsCurrent(*trade, CountRecords(o.sector))) {
        report.warnings.push_back("trade left out: the trade file is older than the sector (polisium --trade renews it)");
        return;
    }
    std::vector<TradeWorldRow> worlds;
    std::unordered_map<int32_t, bool> inRegion;  // system -> in the region
    for (size_t i = 0; i < trade->worlds.size(); ++i) {
        const TradeWorldRecord& w = trade->worlds[i];
        const bool in = o.region.contains(w.x, w.y, w.z);
        inRegion[w.system] = in;
        if (in) worlds.push_back({static_cast<int64_t>(i), w});
    }
    std::vector<LaneRow> lanes;
    for (const TradeLaneRecord& l : trade->lanes)
        if (inRegion[l.from] || inRegion[l.to]) lanes.push_back({l});
    for (auto& w : writers) w->trade(worlds, lanes);
}

}  // namespace

ExportResult RunExport(const ExportOptions& in, const Progress& progress) {
    ExportOptions o = in;
    o.sector = SectorBase(o.sector);
    if (!std::filesystem::exists(SectorPath(o.sector, ext::Sun)))
        throw IoError("open", SectorPath(o.sector, ext::Sun), ENOENT);
    SettleBeforeReading(o.sector);
    std::error_code made;
    std::filesystem::create_directories(o.outDir, made);
    if (made) throw IoError("create the folder", o.outDir, made.value());
    ExportOutputs outputs(o.existing);
    const std::string name = SectorDisplayName(o.sector);

    std::vector<std::unique_ptr<Writer>> writers;
    bool planets = false, moons = false, races = false, colonies = false;
    for (Format f : o.formats) {
        writers.push_back(FormatOf(f).make(o, name));
        planets = planets || writers.back()->wantsPlanets();
        moons = moons || writers.back()->wantsMoons();
        races = races || writers.back()->wantsRaces();
        colonies = colonies || writers.back()->wantsColonies();
    }

    ExportResult result;
    SectorWalk walk(o.sector, o.region, planets, moons);
    const int64_t total = std::max<int64_t>(walk.systemCount(), 1);
    auto report = [&](double f) {
        if (progress && !progress(f)) result.cancelled = true;
        return !result.cancelled;
    };
    WalkedSystem unit;
    int64_t nextReport = 0;
    while (walk.next(unit)) {
        ++result.systems;
        for (auto& w : writers) w->system(unit);
        if (walk.position() >= nextReport) {
            nextReport = walk.position() + kProgressStep;
            if (!report(0.9 * static_cast<double>(walk.position()) / static_cast<double>(total))) return result;
        }
    }

    SectorLookup lookup(o.sector);
    if (races) {
        BlockReader<AlienRecord> aln(SectorPath(o.sector, ext::Aln), kReadBlockBytes / AlienRecord::kSize);
        for (int64_t i = 0; i < aln.count(); ++i) {
            auto a = aln.at(i);
            if (!a) continue;
            auto sys = lookup.systemOfPlanet(HomePlanet(*a));
            if (o.region.kind != Region::Kind::All && !(sys && lookup.inRegion(*sys, o.region))) continue;
            ++result.races;
            const RaceRow row{i, *a, sys};
            for (auto& w : writers)
                if (w->wantsRaces()) w->race(row);
        }
    }
    if (!report(0.95)) return result;
    if (colonies) {
        BlockReader<ColonyRecord> col(SectorPath(o.sector, ext::Col), kReadBlockBytes / ColonyRecord::kSize);
        for (int64_t i = 0; i < col.count(); ++i) {
            auto c = col.at(i);
            if (!c) continue;
            auto sys = c->world_kind == world_kind::kMoon ? lookup.systemOfMoon(c->world_id) : lookup.systemOfPlanet(c->world_id);
            if (o.region.kind != Region::Kind::All && !(sys && lookup.inRegion(*sys, o.region))) continue;
            ++result.colonies;
            const ColonyRow row{i, *c, sys};
            for (auto& w : writers)
                if (w->wantsColonies()) w->colony(row);
        }
    }
    if (o.include.trade) ExportTrade(o, writers, result.report);
    for (auto& w : writers) w->finish(result.report);
    if (!report(0.99)) return result;
    outputs.commit();
    report(1.0);
    return result;
}

std::string SummaryText(const ExportResult& r) {
    if (r.cancelled) return "Export cancelled; no file was written.";
    std::string out = fmt::format("{} systems, {} races, {} colonies exported.\n", r.systems, r.races, r.colonies);
    for (const auto& line : r.report.written) out += line + "\n";
    for (const auto& w : r.report.warnings) out += "Note: " + w + "\n";
    return out;
}

}  // namespace chartout
