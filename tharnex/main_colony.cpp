// main_colony, the library's colony generation for the browser's upgrade: the history with the
// default options, written at once; and the history's writers.
#include <algorithm>

#include "sector/commit.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "tharnex/colony_write.h"
#include "tharnex/history.h"
#include "tharnex/tharnex.h"

namespace tharnex {

// Fills twelve vectors indexed by race number, after storing the colonies. The totals come from
// the same in-memory history that was just written, taken at its present, so they are not read
// back from the files.
void main_colony(std::vector<int32_t>& economic_power, std::vector<int32_t>& native_population,
                 std::vector<int32_t>& trade_bonus, std::vector<int32_t>& independent_population,
                 std::vector<int32_t>& captive_population, std::vector<int32_t>& subjects_population,
                 std::vector<int32_t>& planets, std::vector<int32_t>& captive_planets,
                 std::vector<int32_t>& subjugated_planets, std::vector<int32_t>& moons, std::vector<int32_t>& spare,
                 std::vector<int32_t>& independent_colonies, const std::string& base, const std::string& col_file,
                 const std::string& con_file, const std::string& aln_file) {
    // Held from the first read, so the history is built from the sector it is written to.
    const SectorLock lock(base);
    // A negative count would turn into an enormous size in the cast, so it is raised to 0 first.
    const size_t races = static_cast<size_t>(std::max<int64_t>(RecordCount(aln_file, AlienRecord::kSize), 0));
    const History h = build_history(base, HistoryOptions{});
    WriteColoniesAndMarks(base, h, col_file, con_file, "", true);
    const std::vector<EmpireRecord> e = EmpiresAt(h, h.present());
    // The history may hold fewer or more empires than aln_file has races, so copying stops at the
    // shorter. With 5 races and 3 empires, entries 3 and 4 stay 0.
    const size_t n = std::min(races, e.size());
    for (auto* a : {&economic_power, &native_population, &trade_bonus, &independent_population, &captive_population,
                    &subjects_population, &planets, &captive_planets, &subjugated_planets, &moons, &spare,
                    &independent_colonies}) {
        // Old contents are replaced, so a caller may pass vectors it has used before; all of them
        // end up with one entry per race.
        a->assign(races, 0);
    }
    for (size_t r = 0; r < n; ++r) {
        economic_power[r] = e[r].economic_power;
        native_population[r] = e[r].native_population;
        trade_bonus[r] = e[r].trade_bonus;
        independent_population[r] = e[r].independent_population;
        captive_population[r] = e[r].captive_population;
        subjects_population[r] = e[r].subjects_population;
        planets[r] = e[r].planets;
        captive_planets[r] = e[r].captive_planets;
        subjugated_planets[r] = e[r].subjugated_planets;
        moons[r] = e[r].moons;
        independent_colonies[r] = e[r].independent_colonies;
    }
    // spare is reserved: stays 0
}

void SetHistoryCommitFaultHook(int (*hook)(const char* call, const std::string& path)) { SetCommitFaultHook(hook); }

namespace {
// Both writers call this with the sector lock already held, so the answer still holds when they
// write. It throws for OnlyIntoEmpty alone.
void LookForCivilisations(const std::string& base, Civilisations existing) {
    if (existing == Civilisations::OnlyIntoEmpty && HasCivilisations(base)) {
        throw AlreadyHasCivilisations(base + " already has civilisations");
    }
}
}  // namespace

// The caller supplies a finished history, so the lock here covers the check and the write but not
// the building.
void write_history(const std::string& base, const History& history, Civilisations existing) {
    const SectorLock lock(base);
    LookForCivilisations(base, existing);
    WriteColoniesAndMarks(base, history, base + ext::Col, base + ext::Con, base + ext::Emp);
}

History build_and_write_history(const std::string& base, const HistoryOptions& options, Civilisations existing,
                                const HistoryProgress& progress) {
    const SectorLock lock(base);
    // Checked before building, so a refused sector costs no history. The lock above spans the
    // check, the build and the write.
    LookForCivilisations(base, existing);
    History h = build_history(base, options, progress);
    WriteColoniesAndMarks(base, h, base + ext::Col, base + ext::Con, base + ext::Emp, true);
    return h;
}

}  // namespace tharnex
