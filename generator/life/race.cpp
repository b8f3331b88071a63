#include "generator/life/race.h"

AlienProbabilities LoadAlienProbabilities(const SettingsFile&) { return AlienProbabilities{}; }

AlienRecord GenerateAlienRace(Dice&, Diagnostics&, const AlienProbabilities&, int16_t, uint8_t,
                              uint8_t, float, int32_t planet_record, bool, uint8_t) {
    AlienRecord record;
    record.planet_id = planet_record;
    return record;
}
