#pragma once
// The pieces of the system and alien logs: what the browser's pages show, as log blocks.
#include <cstdint>
#include <string>

#include "sector/records.h"
#include "tharnex/document.h"
#include "tharnex/sector_access.h"

namespace tharnex {

// The files of one sector, read on demand.
struct SectorFiles {
    explicit SectorFiles(const std::string& base)
        : base(base), sun(base + ext::Sun), pln(base + ext::Pln), mon(base + ext::Mon), aln(base + ext::Aln) {}
    std::string base;
    RecordReader<SystemRecord> sun;
    RecordReader<PlanetRecord> pln;
    RecordReader<MoonRecord> mon;
    RecordReader<AlienRecord> aln;
};

void AddStar(Document& doc, const SystemRecord& system, int star);
void AddPlanet(Document& doc, SectorFiles& files, const PlanetRecord& planet, int64_t number,
               const SystemRecord& system, int star, uint8_t game_system);
void AddMoon(Document& doc, const MoonRecord& moon, int64_t number);
// The short block of a native race inside a system log.
void AddRaceSummary(Document& doc, const AlienRecord& race, int64_t number, uint8_t game_system);
// Everything the race page shows, the home world and the rule set's block.
void AddRaceFull(Document& doc, SectorFiles& files, const AlienRecord& race, int64_t number, uint8_t game_system);
void AddAbilityBlock(Document& doc, const AlienRecord& race, uint8_t game_system);

// Output kind 0 or 2 as text; kind 1 is not a stream output (throws tharnex::Error).
std::string RenderFor(const Document& doc, uint8_t output);
// Kind 1: hands the plain text to the print sink (tharnex::Error without one).
void Print(const Document& doc);
void CheckOutputKind(uint8_t output, bool printerAllowed);

}  // namespace tharnex
