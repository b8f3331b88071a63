#pragma once
// The pieces of the system and alien logs: what the browser's pages show, as log sections.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sector/chronicle.h"
#include "sector/commit.h"
#include "sector/records.h"
#include "tharnex/document.h"
#include "tharnex/sector_access.h"

namespace tharnex {

// The files of one sector, read on demand.
struct SectorFiles {
    explicit SectorFiles(const std::string& base)
        : base((SettleBeforeReading(base), base)), sun(base + ext::Sun), pln(base + ext::Pln), mon(base + ext::Mon), aln(base + ext::Aln) {}
    std::string base;
    RecordReader<SystemRecord> sun;
    RecordReader<PlanetRecord> pln;
    RecordReader<MoonRecord> mon;
    RecordReader<AlienRecord> aln;

    // The sector's colonies, read once on first use (none without a .col file).
    const std::vector<ColonyRecord>& colonies();
    // The colony on a planet or moon (world_kind 1 or 2), if any.
    std::optional<ColonyRecord> colonyOn(int world_kind, int64_t world);
    // "Zor [3]"; "Race 3" for an unnamed race; "race 3 (missing)" past the end of .aln.
    std::string raceLabel(int64_t race);
    // The sector's chronicle, read once on first use (empty without a .chr file).
    const Chronicle& chronicle();
    std::string chronicleError;  // why a chronicle that is there could not be read

private:
    std::optional<std::vector<ColonyRecord>> colonies_;
    std::optional<Chronicle> chronicle_;
};

// The system log: the overview table of every body, then each star's section.
void AddOverview(Document& doc, SectorFiles& files, const SystemRecord& system);
void AddStar(Document& doc, SectorFiles& files, const SystemRecord& system, int star, uint8_t game_system);

// A "History" section of the events given, in chronicle order; nothing at all when the sector
// has no chronicle, so logs of such sectors stay as they were.
void AddHistory(Document& doc, SectorFiles& files, const std::vector<const Event*>& events);

// The short block of a native race inside a system log.
void AddRaceSummary(Document& doc, SectorFiles& files, const AlienRecord& race, int64_t number, uint8_t game_system);
// Everything the race page shows, the home world, its colonies, empire and contacts, and the
// rule set's block.
void AddRaceFull(Document& doc, SectorFiles& files, const AlienRecord& race, int64_t number, uint8_t game_system);
void AddAbilityBlock(Document& doc, const AlienRecord& race, uint8_t game_system);
// One line on a colony: owner, class, population, starport, government, law, stability, ...
std::string ColonyText(SectorFiles& files, const ColonyRecord& colony);

// Output kind 0 or 2 as text; kind 1 is not a stream output (throws tharnex::Error).
std::string RenderFor(const Document& doc, uint8_t output);
// Kind 1: hands the HTML sheet to the print sink under a name fit for a file (tharnex::Error
// without a sink).
void Print(const Document& doc, const std::string& sheet_name);
void CheckOutputKind(uint8_t output, bool printerAllowed);

}  // namespace tharnex
