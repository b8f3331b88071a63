// main_map: the sector report (<map base>.map) and, with the systems section, a star chart
// (<map base>.svg). Both are written while the sector is streamed, so their cost grows with
// the sector but the memory does not.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "common/errors.h"
#include "display/text_file.h"
#include "display/texts.h"
#include "sector/codes.h"
#include "sector/star_legend.h"
#include "sector/tables.h"
#include "tharnex/derived.h"
#include "tharnex/document.h"
#include "tharnex/sector_access.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

constexpr int kStarTypes = kChartStarTypes;

using display::TextFile;

std::string Name(const NameTable& table, int code) { return display::CodeName(table, code); }

std::string StarsOf(const SystemRecord& s) {
    std::string out;
    const int stars = std::clamp<int>(s.star_count, 1, kMaxStars);
    for (int i = 0; i < stars; ++i) {
        if (i) out += " + ";
        const std::string t = StarText(s.star_type[static_cast<size_t>(i)], s.star_subclass[static_cast<size_t>(i)]);
        out += t.empty() ? "?" : t;
    }
    return out;
}

int PlanetsOf(const SystemRecord& s) {
    int total = 0;
    const int stars = std::clamp<int>(s.star_count, 1, kMaxStars);
    for (int i = 0; i < stars; ++i) total += s.planet_count[static_cast<size_t>(i)];
    return total;
}

struct RaceHome {
    int64_t planet = -1;
    int64_t system = -1;
};

struct SectorFacts {
    std::vector<AlienRecord> races;
    std::vector<RaceHome> homes;
    std::unordered_map<int64_t, std::vector<size_t>> racesBySystem;
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    int64_t systems = 0, stars = 0;
    std::array<int64_t, kStarTypes + 1> primaries{};
    std::array<int64_t, planet::kTypeCount + 1> planetTypes{};  // 0: unknown codes
    int64_t planets = 0, moons = 0, belts = 0, rings = 0, colonies = 0;
};

void ScanSystems(const std::string& base, SectorFacts& f) {
    RawRecordStream sun(base + ext::Sun, SystemRecord::kSize);
    bool first = true;
    while (const uint8_t* bytes = sun.next()) {
        SystemRecord s;
        Decode(bytes, s);
        if (first) f.minX = f.maxX = s.x, f.minY = f.maxY = s.y, first = false;
        f.minX = std::min(f.minX, s.x), f.maxX = std::max(f.maxX, s.x);
        f.minY = std::min(f.minY, s.y), f.maxY = std::max(f.maxY, s.y);
        ++f.systems;
        f.stars += std::clamp<int>(s.star_count, 1, kMaxStars);
        const int t = s.star_type[0];
        ++f.primaries[t >= 1 && t <= kStarTypes ? static_cast<size_t>(t) : 0];
    }
}

void ScanBodies(const std::string& base, SectorFacts& f) {
    RawRecordStream pln(base + ext::Pln, PlanetRecord::kSize);
    while (const uint8_t* bytes = pln.next()) {
        const uint8_t type = bytes[15];  // planet_type
        ++f.planets;
        ++f.planetTypes[IsPlanetType(type) ? type : 0];
        if (IsBelt(type)) ++f.belts;
        if (IsRing(type)) ++f.rings;
    }
    RawRecordStream mon(base + ext::Mon, MoonRecord::kSize);
    while (const uint8_t* bytes = mon.next()) {
        ++f.moons;
        if (IsRing(bytes[5])) ++f.rings;  // moon_type
    }
    f.colonies = RecordCount(base + ext::Col, ColonyRecord::kSize);
}

void LoadRaces(const std::string& base, SectorFacts& f) {
    f.races = ReadAll<AlienRecord>(base + ext::Aln);
    RecordReader<PlanetRecord> pln(base + ext::Pln);
    f.homes.resize(f.races.size());
    for (size_t r = 0; r < f.races.size(); ++r) {
        f.homes[r].planet = HomePlanet(f.races[r]);
        if (const auto p = pln.read(f.homes[r].planet)) {
            f.homes[r].system = p->system_id;
            f.racesBySystem[p->system_id].push_back(r);
        }
    }
}

std::string RaceLabel(const SectorFacts& f, size_t r) {
    const std::string name = Utf8(f.races[r].name);
    return name.empty() ? fmt::format("[{}]", r) : fmt::format("{} [{}]", name, r);
}

class Chart {
public:
    Chart(const std::string& path, const SectorFacts& f, const std::string& title) : file_(path) {
        const int margin = 6;
        x0_ = f.minX - margin, x1_ = f.maxX + margin;
        y0_ = f.minY - margin, y1_ = f.maxY + margin;
        const double w = x1_ - x0_;
        font_ = std::max<double>(w, y1_ - y0_) / 70.0;
        LayOutLegend(f);
        const double h = (y1_ - y0_) + legendHeight_;
        const double px = 1000.0 / std::max(w, h);
        file_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        file_ << fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{:.0f}\" height=\"{:.0f}\" "
                             "viewBox=\"{} {} {} {:.2f}\">\n",
                             w * px, h * px, x0_, -y1_, w, h);
        file_ << "<title>" << HtmlEscape(title) << "</title>\n<style>\n";
        file_ << fmt::format("text{{font-family:sans-serif;font-size:{:.2f}px;fill:#ccc}}\n", font_);
        file_ << ".home{fill:none;stroke:#7fff7f;stroke-width:0.25}\n.axis{stroke:#557;stroke-width:0.15}\n";
        for (int t = 0; t <= kStarTypes; ++t) file_ << fmt::format(".s{}{{fill:{}}}\n", t, StarTypeColourHex(t));
        file_ << "</style>\n";
        file_ << fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{:.2f}\" fill=\"#05051a\"/>\n", x0_, -y1_, w, h);
        Axes(f);
        file_ << "<g>\n";
    }
    void system(const SystemRecord& s, bool home) {
        const int t = s.star_type[0];
        file_ << fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"0.4\" class=\"s{}\"/>\n", s.x, -s.y,
                             t >= 1 && t <= kStarTypes ? t : 0);
        if (home) file_ << fmt::format("<circle cx=\"{}\" cy=\"{}\" r=\"1.1\" class=\"home\"/>\n", s.x, -s.y);
    }
    void finish() {
        file_ << "</g>\n";
        for (const LegendItem& item : legend_) {
            if (item.type == 0) {
                file_ << fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\" class=\"home\"/>", item.x,
                                     item.y, font_ * 0.5);
            } else {
                file_ << fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\" class=\"s{}\"/>", item.x,
                                     item.y, font_ * 0.4, item.type);
            }
            file_ << fmt::format("<text x=\"{:.2f}\" y=\"{:.2f}\">{}</text>\n", item.x + font_, item.y + font_ * 0.35,
                                 HtmlEscape(item.label));
        }
        file_ << "</svg>\n";
        file_.close();
    }

private:
    struct LegendItem {
        size_t type;  // star type, 0 for the native-race ring
        std::string label;
        double x, y;
    };

    // The legend goes under the chart, in as many rows as the chart's width needs.
    void LayOutLegend(const SectorFacts& f) {
        std::vector<std::pair<size_t, std::string>> entries;
        for (size_t t = 1; t <= kStarTypes; ++t) {
            if (f.primaries[t]) entries.push_back({t, StarTypeLegendName(static_cast<int>(t))});
        }
        entries.push_back({0, "native race"});
        const double row = font_ * 1.8;
        double x = x0_ + font_, y = -y0_ + row;
        for (const auto& [type, label] : entries) {
            const double itemWidth = font_ * (2.5 + 0.6 * static_cast<double>(label.size()));
            if (x + itemWidth > x1_ && x > x0_ + font_) {
                x = x0_ + font_;
                y += row;
            }
            legend_.push_back({type, label, x, y});
            x += itemWidth;
        }
        legendHeight_ = (y - (-y0_)) + row * 0.7;
    }

    void Axes(const SectorFacts& f) {
        const int extent = std::max(f.maxX - f.minX, f.maxY - f.minY);
        const int step = extent <= 20 ? 2 : extent <= 60 ? 5 : extent <= 150 ? 10 : extent <= 400 ? 25 : 100;
        const int bottom = -(f.minY - 3), left = f.minX - 3;
        const double font = font_;
        file_ << fmt::format("<line class=\"axis\" x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\"/>\n", left, bottom, f.maxX + 3, bottom);
        file_ << fmt::format("<line class=\"axis\" x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\"/>\n", left, bottom, left, -(f.maxY + 3));
        for (int x = (f.minX / step) * step; x <= f.maxX; x += step) {
            if (x < f.minX) continue;
            file_ << fmt::format("<line class=\"axis\" x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\"/>\n", x, bottom, bottom + 1);
            file_ << fmt::format("<text x=\"{}\" y=\"{:.2f}\" text-anchor=\"middle\">{}</text>\n", x, bottom + 1 + font, x);
        }
        for (int y = (f.minY / step) * step; y <= f.maxY; y += step) {
            if (y < f.minY) continue;
            file_ << fmt::format("<line class=\"axis\" x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\"/>\n", left - 1, -y, left, -y);
            file_ << fmt::format("<text x=\"{}\" y=\"{:.2f}\" text-anchor=\"end\">{}</text>\n", left - 1.3, -y + font / 3, y);
        }
        file_ << fmt::format("<text x=\"{}\" y=\"{:.2f}\" text-anchor=\"end\">X (parsecs)</text>\n", f.maxX + 3, bottom + 1 + 2.2 * font);
        file_ << fmt::format("<text x=\"{}\" y=\"{:.2f}\">Y (parsecs)</text>\n", left + 1, -(f.maxY + 3) - font / 2);
    }

    TextFile file_;
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    double font_ = 1;
    double legendHeight_ = 0;
    std::vector<LegendItem> legend_;
};

void WriteSystems(TextFile& map, const std::string& base, const SectorFacts& f, const std::string& chartPath,
                  const std::string& title) {
    map << "\nSystems\n-------\n";
    map << fmt::format("{:>7}  {:<22} {:>5} {:>5} {:>5}  {:<26} {:>7}  {}\n", "Id", "Name", "X", "Y", "Z", "Stars",
                       "Planets", "Native races");
    Chart chart(chartPath, f, title);
    RawRecordStream sun(base + ext::Sun, SystemRecord::kSize);
    while (const uint8_t* bytes = sun.next()) {
        SystemRecord s;
        Decode(bytes, s);
        std::string natives;
        const auto found = f.racesBySystem.find(sun.index());
        if (found != f.racesBySystem.end()) {
            for (size_t r : found->second) natives += (natives.empty() ? "" : ", ") + RaceLabel(f, r);
        }
        map << fmt::format("{:>7}  {:<22} {:>5} {:>5} {:>5}  {:<26} {:>7}  {}\n", sun.index(), Utf8(s.name), s.x, s.y,
                           s.z, StarsOf(s), PlanetsOf(s), natives);
        chart.system(s, found != f.racesBySystem.end());
    }
    chart.finish();
}

void WriteRaces(TextFile& map, const SectorFacts& f) {
    map << "\nAlien races\n-----------\n";
    if (f.races.empty()) {
        map << "No alien races.\n";
        return;
    }
    map << fmt::format("{:>6}  {:<21} {:>9} {:>8}  {:<14} {:>4} {:>6}  {}\n", "Id", "Name", "Planet", "System",
                       "Appearance", "Tech", "Space", "Government");
    for (size_t r = 0; r < f.races.size(); ++r) {
        const AlienRecord& a = f.races[r];
        const std::string system = f.homes[r].system < 0 ? "-" : std::to_string(f.homes[r].system);
        map << fmt::format("{:>6}  {:<21} {:>9} {:>8}  {:<14} {:>4} {:>6}  {}\n", r, Utf8(a.name), f.homes[r].planet,
                           system, Name(AppearanceNames, a.appearance), a.tech_level,
                           a.spatial_age == 0 ? std::string("NA") : std::to_string(a.spatial_age),
                           Name(GovernmentNames, a.government));
    }
}

void WriteSummary(TextFile& map, const SectorFacts& f) {
    map << "\nSummary\n-------\n";
    map << fmt::format("Systems: {}\nStars: {}\n", f.systems, f.stars);
    map << "Systems by primary star type:\n";
    for (size_t t = 1; t <= kStarTypes; ++t) {
        if (f.primaries[t] == 0) continue;
        map << fmt::format("  {:<14} {:>9}\n", StarTypeLegendName(static_cast<int>(t)), f.primaries[t]);
    }
    if (f.primaries[0]) map << fmt::format("  {:<14} {:>9}\n", "unknown", f.primaries[0]);
    map << fmt::format("Planets and belts: {}\n", f.planets);
    map << "Planets by type:\n";
    for (size_t t = 1; t <= static_cast<size_t>(planet::kTypeCount); ++t) {
        if (f.planetTypes[t] == 0) continue;
        map << fmt::format("  {:<14} {:>9}\n", Trimmed(NameOf(PlanetTypeNames, static_cast<int>(t))), f.planetTypes[t]);
    }
    if (f.planetTypes[0]) map << fmt::format("  {:<14} {:>9}\n", "unknown", f.planetTypes[0]);
    map << fmt::format("Moons: {}\nBelts: {}\nRings: {}\nAlien races: {}\nColonies: {}\n", f.moons, f.belts, f.rings,
                       f.races.size(), f.colonies);
}

void WriteEmpires(TextFile& map, const std::string& base, const SectorFacts& f) {
    map << "\nEmpires\n-------\n";
    const std::vector<EmpireRecord> empires = ReadAll<EmpireRecord>(base + ext::Emp);
    const std::vector<ContactRecord> contacts = ReadAll<ContactRecord>(base + ext::Con);
    if (empires.empty() && contacts.empty()) {
        map << "No empire data: the sector's colonies have not been generated yet.\n";
        return;
    }
    std::unordered_map<size_t, std::vector<std::pair<size_t, uint8_t>>> relations;
    for (const ContactRecord& c : contacts) {
        relations[c.race_a].push_back({c.race_b, c.relation});
        relations[c.race_b].push_back({c.race_a, c.relation});
    }
    const size_t count = std::max(empires.size(), f.races.size());
    for (size_t r = 0; r < count; ++r) {
        const auto rel = relations.find(r);
        if (r >= empires.size() && rel == relations.end()) continue;
        map << fmt::format("\nRace {}{}\n", r, r < f.races.size() && !f.races[r].name.empty() ? " " + Utf8(f.races[r].name) : "");
        if (r < empires.size()) {
            const EmpireRecord& e = empires[r];
            map << fmt::format("  Economic power: {} MCr   Trade bonus: {} MCr   Military power: {}\n", e.economic_power,
                               e.trade_bonus, e.military_power);
            map << fmt::format("  Planets: {}   Moons: {}   Captive planets: {}   Subjugated planets: {}   Indep. colonies: {}\n",
                               e.planets, e.moons, e.captive_planets, e.subjugated_planets, e.independent_colonies);
            map << fmt::format("  Population (millions): native {}, captive {}, subjects {}, independent {}\n",
                               e.native_population, e.captive_population, e.subjects_population, e.independent_population);
        }
        if (rel != relations.end()) {
            for (const auto& [other, relation] : rel->second) {
                map << fmt::format("  Contact with race {}: {}\n", other, Name(RelationNames, relation));
            }
        }
    }
}

}  // namespace

void main_map(const std::string& base, const std::string& map_base, bool systems, bool alien_races, bool summary,
              bool empires) {
    if (map_base.empty()) throw Error("No report file name was given");
    SectorFacts facts;
    if (systems || summary) ScanSystems(base, facts);
    if (summary) ScanBodies(base, facts);
    if (systems || alien_races || summary || empires) LoadRaces(base, facts);

    const std::string sector = SectorName(base);
    const std::string title = "Sector report: " + (sector.empty() ? std::string("(unnamed)") : sector);
    TextFile map(map_base + ".map");
    map << title << "\n" << std::string(title.size(), '=') << "\n";
    map << fmt::format("Systems: {}   Alien races: {}\n",
                       RecordCount(base + ext::Sun, SystemRecord::kSize), RecordCount(base + ext::Aln, AlienRecord::kSize));
    if (!systems && !alien_races && !summary && !empires) map << "\nNo section was chosen.\n";
    if (systems) WriteSystems(map, base, facts, map_base + ".svg", title);
    if (alien_races) WriteRaces(map, facts);
    if (summary) WriteSummary(map, facts);
    if (empires) WriteEmpires(map, base, facts);
    map.close();
}

}  // namespace tharnex
