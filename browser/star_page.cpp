#include "browser/star_page.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "browser/record_access.h"
#include "common/bits.h"
#include "common/errors.h"
#include "sector/codes.h"
#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace {

struct StarPictureRow {
    int type;
    const char* file;
    bool mainOnly;
};
constexpr StarPictureRow kStarPictures[] = {
    {1, "bluesun.jpg", false},      {11, "bluesun.jpg", false},  {13, "bluesun.jpg", false},
    {2, "redgsun.jpg", false},      {12, "redgsun.jpg", false},  {3, "whitesun.jpg", false},
    {4, "whitesun.jpg", false},     {5, "yellowsun.jpg", false}, {6, "orangesun.jpg", false},
    {7, "redsun.jpg", false},       {8, "redsun.jpg", false},    {10, "redsun.jpg", false},
    {9, "whitedwarf.jpg", false},   {15, "nebula.jpg", false},   {16, "pulsar.jpg", false},
    {17, "blackhole.jpg", true},    {19, "ion_storm.jpg", true}, {22, "rift.jpg", true},
};

constexpr int kColonyBit = planet::kColonyBit;
constexpr int kHighPopulation = characteristic::kHighPopulation;
constexpr int kIntelligentLife = characteristic::kIntelligentLife;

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

std::string StarPicture(int type, int star) {
    for (const auto& row : kStarPictures) {
        if (row.type == type && (!row.mainOnly || star == 1)) return row.file;
    }
    return "sky.jpg";
}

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
        v.set(b.luminosity, Fixed(s.luminosity[i], s.luminosity[i] < 0.001f ? 4 : 3));
        v.set(b.mass, Fixed(s.star_mass[i], 3));
        v.set(b.planets, std::to_string(s.planet_count[i]));
    }
    v.set("Edit73", Fixed(s.companion_distance[0] * 0.1, 1) + " A.U.");
    v.set("Edit77", Fixed(s.companion_distance[1] * 0.1, 1) + " A.U.");
    if (s.star_count < 3) {
        for (const char* box : {"Edit74", "Edit75", "Edit76", "Edit77", "Edit80"}) v.set(box, "");
    }
    if (s.star_count == 1) {
        for (const char* box : {"Edit70", "Edit71", "Edit72", "Edit73", "Edit79"}) v.set(box, "");
    }
    if (s.star_type[0] > star::kUnnamed) {
        v.set("Edit67", "N/A");
        v.set("Edit68", "N/A");
    }

    // Planet lists; a damaged first_planet or planet_count stops at the end of .pln.
    RecordReader<PlanetRecord> pln(base);
    for (int i = 0; i < kMaxStars; ++i) {
        auto& lines = v.list(kStarBoxes[i].list);
        const int stars = std::min<int>(s.star_count, kMaxStars);
        if (i >= stars) continue;
        for (int j = 0; j < s.planet_count[i]; ++j) {
            const int64_t n = static_cast<int64_t>(s.first_planet[i]) + j;
            auto p = pln.read(n);
            if (!p) break;
            lines.push_back(NameOf(PlanetTypeShortNames, p->planet_type) + "  [ " + std::to_string(n) + " ]");
        }
    }

    v.pictures["Image3"] = StarPicture(s.star_type[0], 1);
    v.pictures["Image4"] = s.star_count >= 2 ? StarPicture(s.star_type[1], 2) : "blank.jpg";
    v.pictures["Image5"] = s.star_count == 3 ? StarPicture(s.star_type[2], 3) : "blank.jpg";
    return v;
}

namespace {

struct CopiedPlanet {
    PlanetRecord planet;
    std::vector<MoonRecord> moons;
    std::optional<AlienRecord> race;
};

IoError Missing(const std::string& path, int64_t n) {
    return IoError("read record " + std::to_string(n), path, "record past the end of the file");
}

template <typename R>
R MustRead(RecordReader<R>& file, const std::string& base, int64_t n) {
    auto r = file.read(n);
    if (!r) throw Missing(base + R::kExtension, n);
    return *r;
}

}  // namespace

void CopySystem(const std::string& sourceBase, int32_t index, const std::string& targetBase) {
    // Everything is read first, so that a copy into the open sector itself reads the
    // original records and never the ones it appends.
    SystemRecord system;
    std::vector<CopiedPlanet> planets;
    {
        RecordReader<SystemRecord> sun(sourceBase);
        RecordReader<PlanetRecord> pln(sourceBase);
        RecordReader<MoonRecord> mon(sourceBase);
        RecordReader<AlienRecord> aln(sourceBase);
        system = MustRead(sun, sourceBase, index);
        const int stars = std::min<int>(system.star_count, kMaxStars);
        for (int i = 0; i < stars; ++i) {
            for (int j = 0; j < system.planet_count[i]; ++j) {
                CopiedPlanet c;
                c.planet = MustRead(pln, sourceBase, static_cast<int64_t>(system.first_planet[i]) + j);
                for (int m = 0; m < c.planet.moon_count; ++m)
                    c.moons.push_back(MustRead(mon, sourceBase, static_cast<int64_t>(c.planet.first_moon) + m));
                if (TestFlag(c.planet.characteristics, kIntelligentLife))
                    c.race = MustRead(aln, sourceBase, c.planet.alien_id);
                planets.push_back(std::move(c));
            }
        }
    }

    std::error_code ec;
    if (!std::filesystem::is_regular_file(targetBase + ext::Sun, ec)) EnsureSectorForAppend(targetBase, kNewSectorName);

    SectorAppender out(targetBase);
    try {
        const int32_t s0 = static_cast<int32_t>(out.sun.count());
        const int32_t p0 = static_cast<int32_t>(out.pln.count());
        system.alien_id = -1;
        system.reserved = 0;
        for (CopiedPlanet& c : planets) {
            PlanetRecord& p = c.planet;
            p.colony_alien_id = -1;
            ClearBit(p.flags, kColonyBit);
            ClearFlag(p.characteristics, kHighPopulation);
            p.first_moon = static_cast<int32_t>(out.mon.count());
            for (MoonRecord& m : c.moons) {
                ClearBit(m.flags, kColonyBit);
                m.planet_id = static_cast<int32_t>(out.pln.count());
                out.mon.append(m);
            }
            if (c.race) {
                c.race->planet_id = static_cast<int32_t>(out.pln.count());
                p.alien_id = static_cast<int32_t>(out.aln.count());
                out.aln.append(*c.race);
            }
            p.system_id = s0;
            out.pln.append(p);
        }
        system.first_planet[0] = p0;
        system.first_planet[1] = p0 + system.planet_count[0];
        system.first_planet[2] = p0 + system.planet_count[0] + system.planet_count[1];
        out.sun.append(system);
        out.flush();
    } catch (...) {
        out.rollback();
        throw;
    }
    out.close();
}
