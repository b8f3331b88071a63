#pragma once
// A sector held for searching: compact columns of the fields queries read (one entry per
// record, index = record number), the links between systems, planets and moons as offset
// arrays, and a grid of systems by cell for distance queries. Opening reads every file once,
// front to back; nothing is kept that no query uses, so the largest sectors stay well below
// their size on disk.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "locatrix/search/big_vector.h"
#include "locatrix/search/grid.h"
#include "sector/records.h"
#include "sector/trade_file.h"

namespace locatrix {

// The display module's verdicts on every world; empty until worked out.
struct VerdictColumns {
    BigVector<float> gravity;              // g
    BigVector<uint8_t> air;                // display::Air
    BigVector<uint8_t> habitable;          // 1 = a human could live there
};

// Planets or moons. `owner` is the system of a planet or the planet of a moon.
struct WorldColumns : VerdictColumns {
    BigVector<int32_t> owner;
    BigVector<uint8_t> type, atmosphere, composition, water_pct, flags;
    BigVector<int16_t> temperature;
    BigVector<CharacteristicSet> characteristics;  // planets only
    BigVector<int32_t> race;               // planets only: native race, -1 = none
    std::unordered_map<int32_t, std::string> names;  // UTF-8, only the named ones
    int64_t size() const { return static_cast<int64_t>(owner.size()); }
};

// Children of a parent as ranges: the children of parent i are order[begin[i] .. begin[i+1]-1]
// (order empty = the children themselves, when the file keeps them together, as it does).
struct Children {
    BigVector<int64_t> begin;
    BigVector<int32_t> order;
    template <typename F>
    void forEach(int64_t parent, F&& f) const {
        if (parent < 0 || parent + 1 >= static_cast<int64_t>(begin.size())) return;
        for (int64_t k = begin[parent]; k < begin[parent + 1]; ++k)
            f(order.empty() ? static_cast<int32_t>(k) : order[static_cast<size_t>(k)]);
    }
};

// What to read beyond systems, planets, races and colonies: a query on the command line
// reads only what it asks about, and the window reads the rest after it has opened.
struct IndexParts {
    bool moons = true;
    bool verdicts = true;  // gravity, air and habitability of every world
    bool covers(const IndexParts& need) const { return (moons || !need.moons) && (verdicts || !need.verdicts); }
};

struct SectorIndex {
    std::string base;
    IndexParts held;          // what has been read
    int64_t moonRecords = 0;  // records in .mon, read or not
    // Systems.
    BigVector<int16_t> x, y, z;
    BigVector<std::array<uint8_t, 3>> starType, starSubclass;
    BigVector<uint8_t> starCount;
    std::unordered_map<int32_t, std::string> systemNames;  // UTF-8, only the named ones
    // Bodies.
    WorldColumns planets, moons;
    Children planetsOf;  // by system
    Children moonsOf;    // by planet
    // Races and colonies (few: kept whole).
    std::vector<AlienRecord> races;
    std::vector<int32_t> raceSystem;  // home system, -1 when the home planet is missing
    std::unordered_multimap<int32_t, int32_t> racesInSystem;
    std::vector<ColonyRecord> colonies;
    std::unordered_multimap<int64_t, int32_t> coloniesOnWorld;  // WorldKey -> colony
    // The sector's stored trade, read with the colonies when it is current (else empty).
    std::vector<TradeWorldRecord> tradeWorlds;
    std::unordered_map<int64_t, int32_t> tradeOnWorld;  // WorldKey -> trade world
    std::unordered_map<int32_t, uint8_t> busiestLane;   // system -> its busiest lane class
    std::vector<TradeLaneRecord> tradeLanes;
    // The stored forces' fleet bases, read with the colonies when they are sound (else empty).
    std::unordered_multimap<int64_t, uint16_t> fleetBases;  // WorldKey -> race of a fleet based there
    SpatialGrid grid;

    int64_t systemCount() const { return static_cast<int64_t>(x.size()); }
    // The system a planet or moon belongs to, -1 when its links are broken.
    int32_t systemOfPlanet(int64_t planet) const;
    int32_t systemOfMoon(int64_t moon) const;
    std::string systemName(int32_t system) const;
};

inline int64_t WorldKey(bool moon, int64_t record) { return record * 2 + (moon ? 1 : 0); }

// Reads the sector whose base name is given. A missing .sun is an IoError; other missing
// files are empty. Records that point outside their files are kept but link to nothing.
SectorIndex OpenSectorIndex(const std::string& base, IndexParts parts = {});

// Reads the races and colonies into ix, the fleet bases of the stored forces when they are
// sound, and the stored trade when it is current; the races'
// home systems come from the planets ix already holds (none: every race's home is unknown).
void ReadRacesAndColonies(const std::string& base, SectorIndex& ix);

// The parts an index was opened without, read apart (on another thread: it touches no index)
// and handed over with AdoptRest. `cancel` set stops the reading early; the rest is then
// incomplete and must not be adopted.
struct IndexRest {
    IndexParts held;
    WorldColumns moons;
    Children moonsOf;
    VerdictColumns planetVerdicts, moonVerdicts;
};
IndexRest ReadIndexRest(const std::string& base, const IndexParts& have, int64_t planets,
                        const std::atomic<bool>* cancel = nullptr);
void AdoptRest(SectorIndex& ix, IndexRest&& rest);

}  // namespace locatrix
