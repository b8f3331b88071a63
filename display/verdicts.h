#pragma once
// What a world means to a visitor: can the air be breathed, could humans or a race live there,
// what is dangerous about it. Judged from the stored fields once, for every program that shows
// a verdict (logs, browser, search, single-system tool). GUI-free.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sector/records.h"

namespace display {

// The fields a verdict looks at, with gravity and oxygen pressure worked out.
struct WorldFacts {
    int type = 0;              // planet type code
    int atmosphere = 0;        // density class
    int composition = 0;
    float pressure = 0;        // atm
    float oxygen = 0;          // atm of oxygen at the surface
    int temperature = 0;       // degrees C
    float gravity = 0;         // g; 0 for belts and rings
    int water_pct = 0;
    int ice_pct = 0;
    int water_type = 0;
    bool tainted = false;      // liquid under a foreign atmosphere
    CharacteristicSet characteristics{};  // planets only; moons have none
};
WorldFacts FactsOf(const PlanetRecord& planet);
WorldFacts FactsOf(const MoonRecord& moon);

enum class Air : uint8_t { kBreathable, kThin, kDense, kToxic, kCorrosive, kVacuum, kNoSurface };
// "breathable", "thin", "dense", "toxic", "corrosive", "vacuum", "no surface".
std::string_view AirName(Air air);

struct AirVerdict {
    Air kind = Air::kVacuum;
    std::string reason;  // one sentence, with the figures that decided it
};
AirVerdict AirOf(const WorldFacts& world);
// The kind alone, no reason text: for judging every world of a large sector.
Air AirKindOf(const WorldFacts& world);
inline bool IsBreathable(const WorldFacts& world) { return AirKindOf(world) == Air::kBreathable; }

struct Habitability {
    bool habitable = false;
    std::vector<std::string> reasons;  // what stands against it; empty when habitable
};
// Unprotected human life: breathable air, a bearable temperature and pull, liquid water.
Habitability HumanHabitability(const WorldFacts& world);
// The same verdict without its reasons.
bool IsHumanHabitable(const WorldFacts& world);
// Life for a race used to its home world: the same air, a pull, pressure and temperature close
// to home's, water for those that live in it.
Habitability RaceHabitability(const WorldFacts& world, const WorldFacts& race_home, int environment = 0);
// "habitable" or "not habitable: too cold (-40 °C), no liquid water".
std::string HabitabilityText(const Habitability& verdict);

// What can kill a visitor on the world: volcanism, radiation, storms, flares of its star, ...
// star_type is the type of the star the world circles (0 when unknown).
std::vector<std::string> Dangers(const WorldFacts& world, int star_type = 0);

// One line on the hazard of a special object (nebula, pulsar, black hole, ion storms, ...);
// "" for an ordinary star.
std::string_view SpecialObjectHazard(int star_type);

}  // namespace display
