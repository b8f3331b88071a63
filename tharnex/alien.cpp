// tharnex_ini and main_alien: one race for a world described by hand.
#include <mutex>
#include <optional>

#include "common/diagnostics.h"
#include "common/dice.h"
#include "generator/life/race.h"
#include "sector/record_file.h"
#include "sector/settings.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

struct AlienState {
    AlienProbabilities probabilities;
    // Empty until Ready has run, which is how main_alien knows whether the settings were loaded.
    std::optional<RandomDice> dice;
};
std::mutex g_alienMutex;
AlienState g_alien;

// The caller must hold g_alienMutex; locking it here again would deadlock, as std::mutex is not
// recursive.
void Ready() {
    g_alien.probabilities = LoadAlienProbabilities(SettingsFile(DefaultSettingsPath()));
    // Comes last, so when the first load throws, dice stays empty and the next main_alien tries
    // again.
    g_alien.dice.emplace(RandomDice::ClockSeed());
}

}  // namespace

void tharnex_ini() {
    std::lock_guard lock(g_alienMutex);
    Ready();
}

void main_alien(int16_t temperature, uint8_t atmosphere_comp, uint8_t world_type, float gravity, bool create,
                const std::string& base, int32_t planet, bool tot_al_disable, uint8_t max_spatial_age) {
    // Held until the record is written, so concurrent calls share neither the dice nor the append.
    std::lock_guard lock(g_alienMutex);
    if (!g_alien.dice) Ready();
    SilentDiagnostics quiet;
    const AlienRecord race = GenerateAlienRace(*g_alien.dice, quiet, g_alien.probabilities, temperature, atmosphere_comp,
                                               world_type, gravity, planet, tot_al_disable, max_spatial_age);
    // Opened only once the race exists: if generating it throws, the old file is untouched.
    RecordFile<AlienRecord> aln(base + ".aln", create ? RecordFile<AlienRecord>::Mode::Create
                                                      : RecordFile<AlienRecord>::Mode::OpenOrCreate);
    aln.append(race);
    aln.close();
}

}  // namespace tharnex
