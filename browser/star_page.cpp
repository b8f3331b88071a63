/*
 * Shows one star system as a browser page and copies a system from one sector to another.
 * FillStarPage turns a system record into texts for named boxes, a planet list for each star and
 * three pictures, reading planets from the files at the base path. CopySystem works in two phases:
 * ReadCopy gathers the system into a SystemUnit whose links count from zero, then a SectorWriter
 * appends that unit to the target.
 */
#include "browser/star_page.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "sector/sector_writer.h"
#include "sector/record_access.h"
#include "common/bits.h"
#include "common/errors.h"
#include "sector/codes.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/system_unit.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace {

// A row with mainOnly set matches star 1 alone; for star 2 or 3 the search passes over it.
struct StarPictureRow {
    int type;
    const char* file;
    bool mainOnly;
};
// Types without a row, such as 14 or 18, end up with the default picture of StarPicture.
constexpr StarPictureRow kStarPictures[] = {
    {1, "bluesun.jpg", false},      {11, "bluesun.jpg", false},  {13, "bluesun.jpg", false},
    {2, "redgsun.jpg", false},      {12, "redgsun.jpg", false},  {3, "whitesun.jpg", false},
    {4, "whitesun.jpg", false},     {5, "yellowsun.jpg", false}, {6, "orangesun.jpg", false},
    {7, "redsun.jpg", false},       {8, "redsun.jpg", false},    {10, "redsun.jpg", false},
    {9, "whitedwarf.jpg", false},   {15, "nebula.jpg", false},   {16, "pulsar.jpg", false},
    {17, "blackhole.jpg", true},    {19, "ion_storm.jpg", true}, {22, "rift.jpg", true},
};

constexpr int kIntelligentLife = characteristic::kIntelligentLife;

// Box names for one star. Row i of kStarBoxes goes with index i of the system's per-star arrays,
// so the row order must stay.
struct StarBoxes {
    const char* type;
    const char* luminosity;
    const char* mass;
    const char* planets;
    const char* list;
    const char* image;
};
constexpr StarBoxes kStarBoxes[kMaxStars] = {
    {"Edit65", "Edit67", "Edit68", "Edit78", "Memo3", "Image3"},
    {"Edit70", "Edit71", "Edit72", "Edit79", "Memo4", "Image4"},
    {"Edit74", "Edit75", "Edit76", "Edit80", "Memo5", "Image5"},
};

}  // namespace

// Type 17 gives blackhole.jpg for star 1, but for star 2 its only row is skipped and the result is
// sky.jpg.
std::string StarPicture(int type, int star) {
    for (const auto& row : kStarPictures) {
        if (row.type == type && (!row.mainOnly || star == 1)) return row.file;
    }
    return "sky.jpg";
}

// The boxes of all three stars are filled first and then blanked or replaced where they do not
// apply, so the later set calls must stay after the loop.
PageView FillStarPage(const SystemRecord& s, int32_t index, const std::string& base) {
    PageView v;
    v.set("Edit114", Cp1252ToUtf8(s.name));
    v.set("Edit62", std::to_string(index));
    v.set("Edit63", std::to_string(s.x));
    v.set("Edit66", std::to_string(s.y));
    v.set("Edit64", std::to_string(s.z));
    // Special objects (16 and above) have no meaningful age: the box stays empty.
    v.set("Edit69", HasAge(s.star_type[0]) ? Fixed(s.age * 0.1, 1) + " billions years" : "");
    for (int i = 0; i < kMaxStars; ++i) {
        const StarBoxes& b = kStarBoxes[i];
        v.set(b.type, StarText(s.star_type[i], s.star_subclass[i]));
        // Three decimals would show a very dim star as zero: 0.0004 needs the fourth to appear as
        // 0.0004.
        v.set(b.luminosity, Fixed(s.luminosity[i], s.luminosity[i] < 0.001f ? 4 : 3));
        v.set(b.mass, Fixed(s.star_mass[i], 3));
        v.set(b.planets, std::to_string(s.planet_count[i]));
    }
    // Distances are stored in tenths of an A.U.: 235 shows as 23.5 A.U. Entry 0 belongs to star 2
    // and entry 1 to star 3.
    v.set("Edit73", Fixed(s.companion_distance[0] * 0.1, 1) + " A.U.");
    v.set("Edit77", Fixed(s.companion_distance[1] * 0.1, 1) + " A.U.");
    // A single star passes both tests, so the boxes of star 3 and then those of star 2 are
    // emptied.
    if (s.star_count < 3) {
        for (const char* box : {"Edit74", "Edit75", "Edit76", "Edit77", "Edit80"}) v.set(box, "");
    }
    if (s.star_count == 1) {
        for (const char* box : {"Edit70", "Edit71", "Edit72", "Edit73", "Edit79"}) v.set(box, "");
    }
    // Replaces the main star's luminosity and mass written in the loop above.
    if (s.star_type[0] > star::kUnnamed) {
        v.set("Edit67", "N/A");
        v.set("Edit68", "N/A");
    }

    // Planet lists; a damaged first_planet or planet_count stops at the end of .pln.
    RecordReader<PlanetRecord> pln(base + PlanetRecord::kExtension);
    for (int i = 0; i < kMaxStars; ++i) {
        auto& lines = v.list(kStarBoxes[i].list);
        // A star_count above kMaxStars is cut here, which keeps i inside the per-star arrays.
        const int stars = std::min<int>(s.star_count, kMaxStars);
        if (i >= stars) continue;
        for (int j = 0; j < s.planet_count[i]; ++j) {
            // Added in 64 bits, so a huge first_planet cannot overflow. The sum is also the number
            // shown: first_planet 40 and j 2 give 42.
            const int64_t n = static_cast<int64_t>(s.first_planet[i]) + j;
            auto p = pln.read(n);
            // Ends this star's list only; the next star starts again from its own first_planet.
            if (!p) break;
            lines.push_back(WithName(NameOf(PlanetTypeShortNames, p->planet_type) + "  [ " + std::to_string(n) + " ]", p->name));
        }
    }

    // An absent companion gets blank.jpg, which differs from the sky.jpg of a star whose type has
    // no picture.
    v.pictures["Image3"] = StarPicture(s.star_type[0], 1);
    v.pictures["Image4"] = s.star_count >= 2 ? StarPicture(s.star_type[1], 2) : "blank.jpg";
    v.pictures["Image5"] = s.star_count == 3 ? StarPicture(s.star_type[2], 3) : "blank.jpg";
    return v;
}

namespace {

// The system with its planets, moons and native races, numbered within the unit. The copy
// carries no colonies: their marks and race links are cleared.
SystemUnit ReadCopy(const std::string& base, int32_t index) {
    RecordReader<SystemRecord> sun(base + SystemRecord::kExtension);
    RecordReader<PlanetRecord> pln(base + PlanetRecord::kExtension);
    RecordReader<MoonRecord> mon(base + MoonRecord::kExtension);
    RecordReader<AlienRecord> aln(base + AlienRecord::kExtension);
    SystemUnit unit;
    // ReadRequired fails the whole copy on an unreadable record, whereas the page merely shortens
    // its list.
    unit.system = ReadRequired(sun, index);
    SystemRecord& system = unit.system;
    system.alien_id = -1;
    system.reserved = 0;
    const int stars = std::min<int>(system.star_count, kMaxStars);
    // Number of the next star's first planet within the unit: stars with 3 and 2 planets start at
    // 0 and 3.
    int32_t first = 0;
    for (int i = 0; i < kMaxStars; ++i) {
        // Kept before the next line overwrites it, because the planets are still read from their
        // source position.
        const int64_t sourceFirst = system.first_planet[i];
        system.first_planet[i] = first;
        if (i >= stars) continue;
        for (int j = 0; j < system.planet_count[i]; ++j) {
            PlanetRecord p = ReadRequired(pln, sourceFirst + j);
            const int32_t planet = static_cast<int32_t>(unit.planets.size());
            // Saved for the same reason as sourceFirst: first_moon is about to be renumbered.
            const int64_t sourceMoon = p.first_moon;
            p.system_id = 0;
            DropColonyMarks(p);
            // Set even for a planet without moons: planets with 2, 0 and 1 moons get 0, 2 and 2.
            p.first_moon = static_cast<int32_t>(unit.moons.size());
            for (int m = 0; m < p.moon_count; ++m) {
                MoonRecord moon = ReadRequired(mon, sourceMoon + m);
                DropColonyMarks(moon);
                moon.planet_id = planet;
                unit.moons.push_back(moon);
            }
            // The race record is read only under this flag, and race and planet then point at each
            // other by their numbers in the unit.
            if (TestFlag(p.characteristics, kIntelligentLife)) {
                AlienRecord race = ReadRequired(aln, p.alien_id);
                race.planet_id = planet;
                p.alien_id = static_cast<int32_t>(unit.aliens.size());
                unit.aliens.push_back(race);
            } else {
                // Without a native race the field holds the number that the next race in the unit
                // would get.
                p.alien_id = static_cast<int32_t>(unit.aliens.size());
            }
            unit.planets.push_back(p);
        }
        // A missing record would have thrown, so this keeps pace with the number of planets
        // gathered.
        first += system.planet_count[i];
    }
    return unit;
}

}  // namespace

void CopySystem(const std::string& sourceBase, int32_t index, const std::string& targetBase) {
    // Everything is read first, so that a copy into the open sector itself reads the
    // original records and never the ones it appends.
    const SystemUnit unit = ReadCopy(sourceBase, index);

    // The target is opened only after the source has been read in full, so an unreadable source
    // record leaves it untouched.
    SectorWriter out(targetBase, kNewSectorName, SectorStart::Append);
    AppendSystem(out.files(), unit);
    // Reached only if AppendSystem did not throw; it must come before close so that the appended
    // records are kept.
    out.committed();
    out.close();
}
