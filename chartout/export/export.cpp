/*
 * Runs one export from start to finish. RunExport makes a writer per chosen format, streams the
 * region's systems to them during a single walk, then the races and colonies through a
 * SectorLookup, then trade and forces as whole lists, and finally lets each writer finish. The
 * output files count only once outputs.commit() has run, so a cancelled or failed run returns or
 * throws ahead of it. Trade and forces are extras: a file of theirs that is damaged or out of date
 * becomes a warning in the report and the export goes on.
 */
#include "chartout/export/export.h"

#include <fmt/format.h>

#include <filesystem>
#include <unordered_map>

#include "sector/commit.h"
#include "sector/forces_file.h"

#include "chartout/export/charts.h"
#include "chartout/export/tabular.h"
#include "sector/sector_files.h"
#include "sector/text.h"

namespace chartout {

// A header that cannot be read and one with an empty name both fall back to the file stem.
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
        // Worlds outside the region are entered too, because the lane loop below asks about both
        // ends of a lane.
        inRegion[w.system] = in;
        if (in) worlds.push_back({static_cast<int64_t>(i), w});
    }
    std::vector<LaneRow> lanes;
    // The lookup gives false for a system without a trade world, so such an end does not bring a
    // lane in. With system 5 inside and 9 outside, a lane from 5 to 9 is kept.
    for (const TradeLaneRecord& l : trade->lanes)
        if (inRegion[l.from] || inRegion[l.to]) lanes.push_back({l});
    // The rows hold references into trade, which is gone when this function returns, so a writer
    // must write or copy them during the call.
    for (auto& w : writers) w->trade(worlds, lanes);
}

// The stored forces in the region: a race's navy and classes with the race (its home world in
// the region), fleets, garrisons and battles by their system, squadrons with their fleet.
// No forces files is no forces; damaged or stale ones are said so and left out.
void ExportForces(const ExportOptions& o, SectorLookup& lookup, std::vector<std::unique_ptr<Writer>>& writers,
                  ExportReport& report) {
    std::string problem;
    const std::optional<Forces> forces = ReadForces(o.sector, &problem);
    if (!forces) {
        if (!problem.empty()) report.warnings.push_back("forces left out: " + problem);
        return;
    }
    const bool all = o.region.kind == Region::Kind::All;
    // The sign test comes first, so a negative system number never reaches the lookup. It counts
    // as outside a box or sphere, yet passes when the whole sector is exported.
    auto inRegion = [&](int64_t system) { return all || (system >= 0 && lookup.inRegion(system, o.region)); };
    ForcesRows rows;
    // Navy i belongs to race record i. For the whole sector every entry starts true and the race
    // file is not opened; otherwise a race without a readable record or a known home system ends
    // up false.
    std::vector<bool> raceIn(forces->navies.size(), all);
    if (!all) {
        BlockReader<AlienRecord> aln(SectorPath(o.sector, ext::Aln), kReadBlockBytes / AlienRecord::kSize);
        for (int64_t i = 0; i < aln.count() && i < static_cast<int64_t>(raceIn.size()); ++i) {
            const auto a = aln.at(i);
            const auto sys = a ? lookup.systemOfPlanet(HomePlanet(*a)) : std::nullopt;
            raceIn[static_cast<size_t>(i)] = sys && inRegion(*sys);
        }
    }
    // A class names its race by number, so the number is range-checked before it serves as an
    // index.
    auto raceOk = [&](uint16_t race) { return race < raceIn.size() && raceIn[race]; };
    for (size_t i = 0; i < forces->navies.size(); ++i)
        if (raceIn[i]) rows.navies.push_back({static_cast<int64_t>(i), forces->navies[i]});
    for (size_t i = 0; i < forces->classes.size(); ++i)
        if (raceOk(forces->classes[i].race)) rows.classes.push_back({static_cast<int64_t>(i), forces->classes[i]});
    std::vector<bool> fleetIn(forces->fleets.size());
    for (size_t i = 0; i < forces->fleets.size(); ++i) {
        // Filled before the squadron loop, where a squadron takes its fleet's answer instead of
        // looking up a place of its own.
        fleetIn[i] = inRegion(forces->fleets[i].system);
        if (fleetIn[i]) rows.fleets.push_back({static_cast<int64_t>(i), forces->fleets[i]});
    }
    for (size_t i = 0; i < forces->squadrons.size(); ++i)
        if (fleetIn[static_cast<size_t>(forces->squadrons[i].fleet)]) rows.squadrons.push_back({static_cast<int64_t>(i), forces->squadrons[i]});
    BlockReader<ColonyRecord> col(SectorPath(o.sector, ext::Col), kReadBlockBytes / ColonyRecord::kSize);
    for (size_t i = 0; i < forces->garrisons.size(); ++i) {
        bool in = all;
        if (!all) {
            // Garrison i belongs to colony i, whose world gives the place. Planets and moons are
            // numbered separately, so the world kind picks the lookup.
            const auto c = col.at(static_cast<int64_t>(i));
            const auto sys = !c ? std::nullopt
                             : c->world_kind == world_kind::kMoon ? lookup.systemOfMoon(c->world_id)
                                                                  : lookup.systemOfPlanet(c->world_id);
            in = sys && inRegion(*sys);
        }
        if (in) rows.garrisons.push_back({static_cast<int64_t>(i), forces->garrisons[i]});
    }
    for (size_t i = 0; i < forces->battles.size(); ++i)
        if (inRegion(forces->battles[i].system)) rows.battles.push_back({static_cast<int64_t>(i), forces->battles[i]});
    for (auto& w : writers) w->forces(rows);
}

}  // namespace

ExportResult RunExport(const ExportOptions& in, const Progress& progress) {
    ExportOptions o = in;
    o.sector = SectorBase(o.sector);
    // Tested before the folder is made, so a mistyped sector name leaves no new folder behind.
    if (!std::filesystem::exists(SectorPath(o.sector, ext::Sun)))
        throw IoError("open", SectorPath(o.sector, ext::Sun), ENOENT);
    SettleBeforeReading(o.sector);
    std::error_code made;
    std::filesystem::create_directories(o.outDir, made);
    if (made) throw IoError("create the folder", o.outDir, made.value());
    // Declared before the writers, so on every way out they are destroyed first and this after
    // them.
    ExportOutputs outputs(o.existing);
    const std::string name = SectorDisplayName(o.sector);

    std::vector<std::unique_ptr<Writer>> writers;
    bool planets = false, moons = false, races = false, colonies = false;
    for (Format f : o.formats) {
        writers.push_back(FormatOf(f).make(o, name));
        // A kind is read when at least one writer wants it, so formats that need only systems
        // spare the run the other files.
        planets = planets || writers.back()->wantsPlanets();
        moons = moons || writers.back()->wantsMoons();
        races = races || writers.back()->wantsRaces();
        colonies = colonies || writers.back()->wantsColonies();
    }

    ExportResult result;
    SectorWalk walk(o.sector, o.region, planets, moons);
    const int64_t total = std::max<int64_t>(walk.systemCount(), 1);
    auto report = [&](double f) {
        // Without a progress function nothing cancels. Once set, cancelled stays set, and a caller
        // that gets false must return before the commit.
        if (progress && !progress(f)) result.cancelled = true;
        return !result.cancelled;
    };
    WalkedSystem unit;
    int64_t nextReport = 0;
    while (walk.next(unit)) {
        ++result.systems;
        for (auto& w : writers) w->system(unit);
        if (walk.position() >= nextReport) {
            // The first system reports at once; after a report at position 5000 the next comes at
            // the first position from 9096 on. The walk fills the first 0.9 of the bar, so
            // position 5000 of 20000 gives 0.225.
            nextReport = walk.position() + kProgressStep;
            if (!report(0.9 * static_cast<double>(walk.position()) / static_cast<double>(total))) return result;
        }
    }

    SectorLookup lookup(o.sector);
    if (races) {
        BlockReader<AlienRecord> aln(SectorPath(o.sector, ext::Aln), kReadBlockBytes / AlienRecord::kSize);
        for (int64_t i = 0; i < aln.count(); ++i) {
            auto a = aln.at(i);
            // Skipping an unreadable record does not renumber the others: the id stays the
            // record's place in the file.
            if (!a) continue;
            auto sys = lookup.systemOfPlanet(HomePlanet(*a));
            // A race with no known home system is exported with the whole sector but belongs to no
            // box or sphere. Colonies follow the same rule below.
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
    if (o.include.forces) ExportForces(o, lookup, writers, result.report);
    // This must come before the commit: a writer may still produce output here, as the map writers
    // do all of theirs, and an exception now leaves the files uncommitted.
    for (auto& w : writers) w->finish(result.report);
    if (!report(0.99)) return result;
    outputs.commit();
    report(1.0);
    return result;
}

std::string SummaryText(const ExportResult& r) {
    if (r.cancelled) return "Export cancelled; no file was written.";
    // Races and colonies also read 0 when no chosen format wanted them, since they are then not
    // read.
    std::string out = fmt::format("{} systems, {} races, {} colonies exported.\n", r.systems, r.races, r.colonies);
    for (const auto& line : r.report.written) out += line + "\n";
    for (const auto& w : r.report.warnings) out += "Note: " + w + "\n";
    return out;
}

}  // namespace chartout
