/*
 * Turns walked systems into three text exports: a Celestia star catalogue, a Celestia catalogue of
 * planets and moons, and a StarPlot table with its column layout. Each writer receives systems one
 * by one through system(), builds their text in a string, appends it to its file and keeps counts;
 * finish() then commits the file and reports those counts. The two Celestia writers build star
 * names with the same helpers, because planets find their star by its exact name. StarPlot
 * positions are instead measured from a centre computed before the first system arrives.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "chartout/export/charts.h"
#include "sector/byte_io.h"
#include "sector/record_access.h"
#include "sector/record_layout.h"
#include "sector/sector_files.h"
#include "sector/tables.h"

namespace chartout {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthDiameterKm = 12742.0;
constexpr double kEarthMassKg = 5.9722e24;
// SI units (m, kg, s), so the moon period below converts kilometres to metres and Earth masses to
// kilograms before using it.
constexpr double kG = 6.674e-11;

// Celestia splits names on ':' and parent paths on '/'; quotes and backslashes are escaped.
std::string Clean(std::string s) {
    // Separators become spaces, so "A:B/C" turns into "A B C". Run this on the single parts of a
    // name, before a real ':' or '/' is joined on, or those would be lost too.
    for (char& c : s)
        if (c == ':' || c == '/') c = ' ';
    return s;
}
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string StarName(const std::string& systemName, const WalkedSystem& s, int star) {
    return systemName + MemberSuffix(s, star);
}

// Celestia's spectral classes: MK stars as they are, pulsar = neutron star, black hole = X.
std::string CelestiaClass(int type, int subclass) {
    if (type == star::kPulsar) return "Q";
    if (type == star::kBlackHole) return "X";
    if (type == star::kFVII) return "DA";  // class VII: white dwarf
    return CompactSpectrum(type, subclass);
}

// A single object becomes one entry. A multiple system becomes a named barycentre followed by its
// star-like members, each on an orbit around it.
class StcWriter final : public Writer {
public:
    StcWriter(const ExportOptions& o, const std::string& sectorName)
        : sector_(sectorName), file_((std::filesystem::path(o.outDir) / (StemOf(o.sector) + ".stc")).string()) {
        file_.write(fmt::format(
            "# {} - star catalogue written by chartout\n"
            "# Sector X/Y/Z are equatorial X/Y/Z, shifted by ({}, {}, {}) pc so that no cell is near Sol.\n\n",
            sector_, kSkyOffsetPc[0], kSkyOffsetPc[1], kSkyOffsetPc[2]));
    }
    void system(const WalkedSystem& s) override {
        const SkyPosition p = SkyOf(s.rec.x, s.rec.y, s.rec.z);
        const std::string name = CelestiaSystemName(sector_, s);
        // The ':' is put on after Clean, so it survives as Celestia's alias separator. A system
        // without a name of its own gets no alias.
        const std::string alias = s.rec.name.empty() ? "" : ":" + Clean(sector_ + " " + Text(s.rec.name));
        const std::string where = fmt::format("RA {:.6f} Dec {:.6f} Distance {:.4f}", p.raDeg, p.decDeg, p.distanceLy);
        std::string t;
        if (s.stars() == 1) {
            const int type = s.rec.star_type[0];
            if (!IsStarLike(type)) {  // nebulae, storms, rifts: a named point to find and centre on
                t = fmt::format("Barycenter {}\n{{ {} }}\n", Quoted(name + alias), where);
                ++points_;
            } else {
                t = fmt::format("{}\n{{ {} SpectralType \"{}\" AbsMag {:.3f} }}\n", Quoted(name + alias), where,
                                CelestiaClass(type, s.rec.star_subclass[0]), AbsMag(s.rec.luminosity[0]));
                ++stars_;
            }
        } else {
            // The barycentre takes the plain system name and the alias. It is written ahead of the
            // members, which refer to it by that name in OrbitBarycenter.
            t = fmt::format("Barycenter {}\n{{ {} }}\n", Quoted(name + alias), where);
            // Companions lie on opposite sides of the primary: companion 1 at +d1, companion 2
            // at -d2 (A.U.). Every member circles the common barycentre with one period.
            const int n = s.stars();
            // Zero-filled on purpose: the primary stays at position 0, and in a double system the
            // unused third slot adds nothing to the centre or the span.
            std::array<double, 3> m{}, pos{};
            double total = 0;
            for (int i = 0; i < n; ++i) {
                // The floor of 0.01 keeps the total above zero, since both the centre and the
                // period divide by it.
                m[static_cast<size_t>(i)] = std::max<double>(s.rec.star_mass[static_cast<size_t>(i)], 0.01);
                total += m[static_cast<size_t>(i)];
            }
            // Distances are stored in tenths of an A.U., so 30 means 3 A.U.
            pos[1] = s.rec.companion_distance[0] / 10.0;
            if (n == 3) pos[2] = -s.rec.companion_distance[1] / 10.0;
            double centre = 0;
            for (int i = 0; i < n; ++i) centre += m[static_cast<size_t>(i)] * pos[static_cast<size_t>(i)];
            // Mass-weighted mean position. With masses 1 and 0.5 and the companion at 3 A.U., the
            // centre is 1.5 / 1.5 = 1, which leaves the primary at -1 and the companion at +2.
            centre /= total;
            // Kepler's third law in years, A.U. and solar masses, using the widest separation: a
            // span of 3 and a total mass of 1.5 give sqrt(27 / 1.5), about 4.24 years. The 0.01
            // floor keeps the period above zero.
            const double span = std::max({std::abs(pos[1]), std::abs(pos[2]), 0.01});
            const double period = std::sqrt(span * span * span / total);
            for (int i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(i);
                const int type = s.rec.star_type[k];
                // Such a member gets no entry, but its mass and position have already gone into
                // the barycentre.
                if (!IsStarLike(type)) continue;
                // The sign tells the side of the barycentre. A semi-major axis has to be positive,
                // so the sign moves into ArgOfPericenter: 0 for the positive side, 180 for the
                // negative. With the shared period, the members keep facing each other across the
                // centre.
                const double r = pos[k] - centre;
                t += fmt::format(
                    "{}\n{{ OrbitBarycenter {} SpectralType \"{}\" AbsMag {:.3f}\n"
                    "  EllipticalOrbit {{ Period {:.6g} SemiMajorAxis {:.6g} ArgOfPericenter {} }} }}\n",
                    Quoted(StarName(name, s, i + 1)), Quoted(name), CelestiaClass(type, s.rec.star_subclass[k]),
                    AbsMag(s.rec.luminosity[k]), period, std::max(std::abs(r), 1e-4), r >= 0 ? 0 : 180);
                ++stars_;
            }
        }
        file_.write(t);
    }
    void finish(ExportReport& report) override {
        file_.commit();
        report.written.push_back(fmt::format("{}: {} stars, {} other objects", file_.path(), stars_, points_));
    }

private:
    std::string sector_;
    OutFile file_;
    int64_t stars_ = 0, points_ = 0;
};

// Texture and tint of a body by its type: Celestia's generic gas-giant textures by
// temperature for giants, the generic rocky texture tinted by surface for the rest.
struct Look {
    const char* texture;
    std::array<double, 3> colour;
};
// For giants the first matching limit wins, so a temperature exactly on a limit falls into the
// hotter class: 1000 °C is 1273.15 K and gives class 4. White leaves the giant textures untinted.
// Other types are looked up in the tint table, and a type without a row comes out neutral grey.
Look LookOf(int type, int temperatureC) {
    if (type == planet::kGasGiant || type == planet::kFailedCore || type == planet::kBrownDwarf) {
        // Sudarsky classes by temperature (K): < 150, < 250, < 800, < 1400, hotter.
        const double k = temperatureC + 273.15;
        const char* cls = k < 150 ? "exo-class1.*" : k < 250 ? "exo-class2.*" : k < 800 ? "exo-class3.*"
                        : k < 1400 ? "exo-class4.*" : "exo-class5.*";
        return {cls, {1, 1, 1}};
    }
    struct Row {
        int type;
        std::array<double, 3> colour;
    };
    static constexpr Row kTints[] = {
        {planet::kIceBall, {0.9, 0.95, 1.0}},   {planet::kRock, {0.6, 0.55, 0.5}},
        {planet::kHotHouse, {0.95, 0.85, 0.6}}, {planet::kChunk, {0.55, 0.5, 0.45}},
        {planet::kArid, {0.8, 0.6, 0.4}},       {planet::kSteppe, {0.7, 0.7, 0.45}},
        {planet::kTerran, {0.45, 0.6, 0.8}},    {planet::kJungle, {0.3, 0.6, 0.3}},
        {planet::kOcean, {0.2, 0.4, 0.85}},     {planet::kDesert, {0.9, 0.75, 0.5}},
        {planet::kGlacier, {0.9, 0.95, 1.0}},   {planet::kPostGarden, {0.5, 0.6, 0.5}},
        {planet::kPreGarden, {0.6, 0.55, 0.45}}, {planet::kTundra, {0.65, 0.7, 0.6}}};
    for (const auto& r : kTints)
        if (r.type == type) return {"asteroid.*", r.colour};
    return {"asteroid.*", {0.7, 0.7, 0.7}};
}

// Mass relative to Earth: relative density times the cube of the relative diameter. Density is in
// tenths, so 6371 km at density 10 gives 1.0 * 0.5³ = 0.125.
double EarthMasses(int diameterKm, int densityTenths) {
    const double d = diameterKm / kEarthDiameterKm;
    return densityTenths / 10.0 * d * d * d;
}

// Indexed by orbit number minus one. The caller clamps the orbit to 1..18, the length of this
// table, so change both together.
const char* kRoman[] = {"I",   "II",   "III", "IV", "V",    "VI",    "VII",  "VIII", "IX",
                        "X",   "XI",   "XII", "XIII", "XIV", "XV",   "XVI",  "XVII", "XVIII"};

// Writes each planet as a block of its own, then its moons as further top-level blocks that point
// back to it through their parent path. Rings are the exception: they sit inside the planet's
// block.
class SscWriter final : public Writer {
public:
    SscWriter(const ExportOptions& o, const std::string& sectorName)
        : sector_(sectorName),
          moons_(o.include.moons),
          file_((std::filesystem::path(o.outDir) / (StemOf(o.sector) + ".ssc")).string()) {
        file_.write(fmt::format("# {} - planets and moons written by chartout; load with {}.stc\n\n", sector_,
                                StemOf(o.sector)));
    }
    bool wantsPlanets() const override { return true; }
    bool wantsMoons() const override { return moons_; }
    void system(const WalkedSystem& s) override {
        const std::string sys = CelestiaSystemName(sector_, s);
        std::string t;
        for (const auto& p : s.planets) {
            const auto& r = p.rec;
            const size_t k = static_cast<size_t>(p.star - 1);
            if (IsBelt(r.planet_type) || r.diameter <= 0) {
                ++skipped_;
                continue;  // belts have no Celestia body
            }
            // StcWriter gives a spectral entry only to star-like members, so a planet of anything
            // else would have no star to hang on.
            if (!IsStarLike(s.rec.star_type[k])) continue;
            const std::string star = StarName(sys, s, p.star);
            // An unnamed planet is called after its star and orbit, so orbit 4 ends in "IV";
            // orbits beyond 18 all end in "XVIII". A given name is cleaned because it is used
            // again in the moons' parent path, where a '/' would split it.
            const std::string name =
                r.name.empty() ? star + " " + kRoman[std::clamp(p.orbit, 1, 18) - 1] : Clean(Text(r.name));
            // Tenths of an A.U., at least 0.1, so the period cannot be zero. The typed int16_t{1}
            // is needed because std::max takes two arguments of one type.
            const double a = std::max(r.orbit_radius, int16_t{1}) / 10.0;
            const double mStar = std::max<double>(s.rec.star_mass[k], 0.01);
            const Look look = LookOf(r.planet_type, r.temperature);
            const double mass = EarthMasses(r.diameter, r.density);
            t += fmt::format("{} {}\n{{\n  Class \"planet\"\n  Texture \"{}\"\n  Color [ {} {} {} ]\n", Quoted(name),
                             Quoted(star), look.texture, look.colour[0], look.colour[1], look.colour[2]);
            t += fmt::format("  Radius {}\n  Mass {:.6g}\n  Albedo {}\n", r.diameter / 2.0, mass, r.albedo / 100.0);
            // Celestia reads a planet's orbit in years and A.U.: a = 4 around one solar mass gives
            // sqrt(64) = 8 years. Eccentricity is stored in thousandths, so 250 means 0.25, and
            // the cap at 0.99 keeps the orbit a closed ellipse.
            t += fmt::format(
                "  EllipticalOrbit {{ Period {:.6g} SemiMajorAxis {} Eccentricity {} Inclination {} }}\n",
                std::sqrt(a * a * a / mStar), a, std::min(r.eccentricity / 1000.0, 0.99), r.inclination);
            // The period is left out when bit 1 of the flags is set or the stored rotation is not
            // positive.
            if (!((r.flags >> 1) & 1) && r.rotation > 0) t += fmt::format("  RotationPeriod {}\n", r.rotation);
            t += fmt::format("  Obliquity {}\n", r.axial_tilt);
            // Only the first ring in the moon list is used. The inner edge lies at 1.2 planet
            // radii and the outer edge at no less than 1.5 times that: a diameter of 100000 km
            // gives 60000 inside, and a ring orbit of 80 (80000 km) is widened to 90000.
            for (const auto& m : p.moons) {
                if (!IsRing(m.rec.moon_type)) continue;
                const double inner = r.diameter / 2.0 * 1.2;
                const double outer = std::max(m.rec.orbit_radius * 1000.0, inner * 1.5);
                t += fmt::format("  Rings {{ Inner {} Outer {} Texture \"ring.*\" }}\n", inner, outer);
                break;
            }
            t += "}\n\n";
            ++planets_;
            int n = 0;
            for (const auto& m : p.moons) {
                if (IsRing(m.rec.moon_type) || m.rec.diameter <= 0) continue;
                // Counts only the moons that are written, so rings leave no gap in the numbering.
                // A named moon still uses up its number.
                ++n;
                const std::string moon = m.rec.name.empty() ? fmt::format("{} {}", name, n) : Clean(Text(m.rec.name));
                // Moon orbits are stored in thousands of kilometres. Celestia takes orbits around
                // a planet in kilometres and days, unlike the planets above.
                const double aKm = std::max<double>(m.rec.orbit_radius, 1) * 1000.0;
                const double mp = std::max(mass, 1e-6) * kEarthMassKg;
                // Kepler's law in SI units with the planet's mass alone, then seconds to days. An
                // orbit of 384 (384000 km) around one Earth mass comes to about 27.4 days. The
                // floors on distance and mass keep the division and the result above zero.
                const double periodDays = 2 * kPi * std::sqrt(std::pow(aKm * 1000, 3) / (kG * mp)) / 86400.0;
                const Look ml = LookOf(m.rec.moon_type, m.rec.temperature);
                // The parent path joins star and planet with '/', added after both names were
                // cleaned so that it is the only separator in the path.
                t += fmt::format(
                    "{} {}\n{{\n  Class \"moon\"\n  Texture \"{}\"\n  Color [ {} {} {} ]\n  Radius {}\n  Mass {:.6g}\n"
                    "  Albedo {}\n  EllipticalOrbit {{ Period {:.6g} SemiMajorAxis {} }}\n}}\n\n",
                    Quoted(moon), Quoted(star + "/" + name), ml.texture, ml.colour[0], ml.colour[1], ml.colour[2],
                    m.rec.diameter / 2.0, EarthMasses(m.rec.diameter, m.rec.density), m.rec.albedo / 100.0,
                    periodDays, aKm);
                ++moonCount_;
            }
        }
        if (!t.empty()) file_.write(t);
    }
    void finish(ExportReport& report) override {
        file_.commit();
        report.written.push_back(fmt::format("{}: {} planets, {} moons", file_.path(), planets_, moonCount_));
        if (skipped_ > 0)
            report.warnings.push_back(fmt::format("{} asteroid belts have no Celestia body and were left out of {}",
                                                  skipped_, file_.path()));
    }

private:
    std::string sector_;
    bool moons_;
    OutFile file_;
    int64_t planets_ = 0, moonCount_ = 0, skipped_ = 0;
};

// Where StarPlot's Sun goes in the sector: the middle of the exported systems' cells, half a
// cell off so that no system lies on it. starconvert keeps three significant figures of a
// distance, so the sector must lie close around the Sun to keep its depth (a 200-parsec cube
// comes within 570 light years, to about a light year), and StarPlot opens on the Sun.
std::array<double, 3> StarPlotSun(const ExportOptions& o) {
    // Reads the sector's system records in a separate pass, because every StarPlot distance
    // depends on this point and it must be known before the first system is written.
    RawRecordStream sun(SectorPath(o.sector, ext::Sun), SystemRecord::kSize);
    // The limits start crossed over. If no system lies in the region they stay that way, and lo >
    // hi below selects the default 0.5.
    int lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    while (const uint8_t* rec = sun.next()) {
        const int c[3] = {byteio::Get<int16_t>(rec, at::system::x), byteio::Get<int16_t>(rec, at::system::y),
                          byteio::Get<int16_t>(rec, at::system::z)};
        if (!o.region.contains(c[0], c[1], c[2])) continue;
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
    std::array<double, 3> centre{};
    // Rounding down before adding 0.5 always lands on a half: 3 and 8 give 5.5, -3 and 0 give
    // -1.5. Cells are whole numbers, so every system is at least half a cell away on each axis and
    // no distance is zero.
    for (size_t k = 0; k < 3; ++k)
        centre[k] = lo[k] > hi[k] ? 0.5 : std::floor((lo[k] + hi[k]) / 2.0) + 0.5;
    return centre;
}

// StarPlot: a fixed-column text file plus the column layout that tells starconvert where
// each field is. StarPlot separates names with ',' and fields with ';', so those two
// characters cannot appear in its names and are dropped.
class StarPlotWriter final : public Writer {
public:
    StarPlotWriter(const ExportOptions& o, const std::string& sectorName)
        : dir_(o.outDir), stem_(StemOf(o.sector)), sector_(sectorName), sun_(StarPlotSun(o)),
          data_((std::filesystem::path(o.outDir) / (stem_ + ".starplot.txt")).string()) {}
    void system(const WalkedSystem& s) override {
        const SkyPosition p = SkyAt(s.rec.x - sun_[0], s.rec.y - sun_[1], s.rec.z - sun_[2]);
        std::string base;
        for (char c : DisplayName(s))
            if (c != ',' && c != ';') base += c;
        // 24 hours make 360 degrees, so 187.5 degrees is 12.5 hours and splits into 12 h 30 m 0 s.
        // The casts cut off the fraction, which the next smaller unit picks up.
        const double raH = p.raDeg / 15.0;
        const int h = static_cast<int>(raH);
        const int m = static_cast<int>((raH - h) * 60);
        const double sec = ((raH - h) * 60 - m) * 60;
        // Split without the sign, which is printed separately. Otherwise -0.5 degrees would lose
        // its minus, as its whole degrees are 0.
        const double dec = std::abs(p.decDeg);
        const int dd = static_cast<int>(dec);
        const int dm = static_cast<int>((dec - dd) * 60);
        const double ds = ((dec - dd) * 60 - dm) * 60;
        std::string t;
        for (int i = 1; i <= s.stars(); ++i) {
            const size_t k = static_cast<size_t>(i - 1);
            if (!IsStarLike(s.rec.star_type[k])) {
                ++skipped_;
                continue;
            }
            // The letter follows the member's position, not the number written: if the second of
            // three is skipped, the others remain A and C. A single star leaves the column blank.
            const char component = s.stars() > 1 ? static_cast<char>('A' + i - 1) : ' ';
            // Field widths here fix the columns that finish() declares in the layout, so the two
            // must change together. Seconds are capped at 59.999 because three decimals could
            // otherwise round up to 60.000. The name comes last since its length varies.
            t += fmt::format("{:02d} {:02d} {:06.3f} {}{:02d} {:02d} {:06.3f} {:<10} {:>12.4f} {:>8.3f} {} {}\n", h,
                             m, std::min(sec, 59.999), p.decDeg < 0 ? '-' : '+', dd, dm, std::min(ds, 59.999),
                             CelestiaClass(s.rec.star_type[k], s.rec.star_subclass[k]), p.distanceLy,
                             AbsMag(s.rec.luminosity[k]), component, base + MemberSuffix(s, i));
            ++stars_;
        }
        data_.write(t);
    }
    void finish(ExportReport& report) override {
        data_.commit();
        OutFile layout((std::filesystem::path(dir_) / (stem_ + ".starplot.layout")).string());
        // Column ranges count from 1 and include both ends: hours take 1 to 2, the sign 14, the
        // class 28 to 37, and the name starts at 63.
        layout.write(fmt::format(
            "# starconvert column layout for {}.starplot.txt ({})\n"
            "# The Sun sits in the middle of the sector, at cell ({}, {}, {}).\n"
            "# Convert with: starconvert {}.starplot.layout {}.starplot.txt {}.stars\n"
            "[coordinates]\ntype; celestial\nra-hours; 1; 2\nra-min; 4; 5\nra-sec; 7; 12\n"
            "dec-sign; 14\ndec-deg; 15; 16\ndec-min; 18; 19\ndec-sec; 21; 26\n"
            "[characteristics]\nspecclass; 28; 37\ndistance; ly; 39; 50\nmagnitude; absolute; 52; 59\n"
            "[systems]\ncomponent; 61; 61\n"
            "[names]\nother; 63; 200; \n",
            stem_, sector_, sun_[0], sun_[1], sun_[2], stem_, stem_, stem_));
        layout.commit();
        report.written.push_back(fmt::format("{}: {} stars (with {}.starplot.layout)", data_.path(), stars_, stem_));
        if (skipped_ > 0)
            report.warnings.push_back(fmt::format("{} objects that are not stars were left out of {}", skipped_,
                                                  data_.path()));
    }

private:
    // Members are initialised in this order, and the path of data_ is built from stem_, so stem_
    // has to stay ahead of it.
    std::string dir_, stem_, sector_;
    std::array<double, 3> sun_;
    OutFile data_;
    int64_t stars_ = 0, skipped_ = 0;
};

}  // namespace

std::string CelestiaSystemName(const std::string& sectorName, const WalkedSystem& s) {
    // The cell makes the name unique; the user's name for the system comes as an alias.
    return Clean(sectorName + " " + CellName(s.rec));
}

// The writer classes are local to this source file; callers get them only through these factories,
// as the Writer interface.
std::unique_ptr<Writer> MakeStcWriter(const ExportOptions& o, const std::string& n) {
    return std::make_unique<StcWriter>(o, n);
}
std::unique_ptr<Writer> MakeSscWriter(const ExportOptions& o, const std::string& n) {
    return std::make_unique<SscWriter>(o, n);
}
std::unique_ptr<Writer> MakeStarPlotWriter(const ExportOptions& o, const std::string& n) {
    return std::make_unique<StarPlotWriter>(o, n);
}

}  // namespace chartout
