/*
 * Runs main_map on made-up sectors and checks its two results, the text report with the extension
 * .map and the chart with .svg. The four flags choose the systems, races, summary and empires
 * sections in that order. The chart is examined as plain text through Contains, Count and regular
 * expressions, so these checks depend on the exact order of attributes and line breaks in the SVG.
 * Where xmllint or rsvg-convert is installed, the chart is also given to them; otherwise those
 * steps are left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>

#include "fixture.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after the last match, so a part that could overlap itself
    // would be counted more than once.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Centres of the system dots (those with a tooltip; the legend's dots have none).
std::vector<std::pair<double, double>> SystemDots(const std::string& svg) {
    // The raw string needs the delimiter re because the pattern itself contains )" and would
    // otherwise end there. Only a circle followed directly by its title matches.
    static const std::regex dot(R"re(<circle cx="([-0-9.]+)" cy="([-0-9.]+)" r="[0-9.]+" class="s\d+"><title>)re");
    std::vector<std::pair<double, double>> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), dot); it != std::sregex_iterator(); ++it) {
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return out;
}

// Relies on the shell's exit status, which is 0 only if the tool is found.
bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

}  // namespace

TEST(SectorReport, WithNoSectionStillWritesAShortReport) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string out = dir.file("report");
    main_map(s.base, out, false, false, false, false);
    const std::string map = ReadText(out + ".map");
    EXPECT_TRUE(Contains(map, "Sector report: Rim <Alpha> & \"Co\""));
    EXPECT_TRUE(Contains(map, "Systems: 4   Alien races: 2"));
    EXPECT_TRUE(Contains(map, "No section was chosen."));
    EXPECT_FALSE(std::filesystem::exists(out + ".svg"));
    // An empty output path is refused even when every section is chosen.
    EXPECT_THROW(main_map(s.base, "", true, true, true, true), Error);
}

TEST(SectorReport, EverySectionAndTheChart) {
    TempDir dir;
    Sector s = SmallSector(dir);
    // One empire record for each race, in the same order as the races.
    s.empires.resize(2);
    s.empires[0].economic_power = 1234;
    s.empires[0].planets = 3;
    s.contacts.push_back({0, 1, 3});
    s.colonies.resize(2);
    s.write();
    const std::string out = dir.file("report");
    main_map(s.base, out, true, true, true, true);
    const std::string map = ReadText(out + ".map");
    // Systems: one line each, with stars, planet count and native races.
    EXPECT_TRUE(Contains(map, "Sol<&>"));
    EXPECT_TRUE(Contains(map, "G2 V"));
    EXPECT_TRUE(Contains(map, "Zor<&>\"k\" [0]"));
    EXPECT_TRUE(Contains(map, "Ulli [1]"));
    // Alien races.
    EXPECT_TRUE(Contains(map, "Humanoid"));
    EXPECT_TRUE(Contains(map, "Democracy"));
    // Summary.
    for (const char* part : {"Systems: 4", "Stars: 4", "Planets and belts: 7", "Terran", "Moons: 3", "Belts: 1",
                             "Rings: 1", "Alien races: 2", "Colonies: 2"}) {
        // The seven planets include the belt and the three moons include the ring, though both
        // also have a count of their own.
        EXPECT_TRUE(Contains(map, part)) << part;
    }
    // Empires with their contacts, named from both sides.
    EXPECT_TRUE(Contains(map, "Economic power: 1234 MCr"));
    // Partners by name and number; an unnamed partner by number alone.
    EXPECT_TRUE(Contains(map, "Contact with Ulli (race 1): Trade"));
    EXPECT_TRUE(Contains(map, "Contact with Zor<&>\"k\" (race 0): Trade"));
    // The newlines on both sides restrict the match to heading lines; "Systems" alone also occurs
    // in the counts.
    EXPECT_LT(map.find("\nSystems\n"), map.find("\nAlien races\n"));
    EXPECT_LT(map.find("\nAlien races\n"), map.find("\nSummary\n"));
    EXPECT_LT(map.find("\nSummary\n"), map.find("\nEmpires\n"));

    const std::string svg = ReadText(out + ".svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(Contains(svg, "<title>Sector report: Rim &lt;Alpha&gt; &amp; &quot;Co&quot;</title>"));
    EXPECT_EQ(Count(svg, "class=\"home\"/>"), 2u);  // two native races' home systems
    EXPECT_EQ(Count(svg, "</title></circle>"), 4u);  // a tooltip on every system
    EXPECT_TRUE(Contains(svg, "X to the right, Y up, in parsecs"));
    // Six characters of the end tag and a newline make seven, so nothing may follow the closing
    // tag.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SectorReport, EmpiresWithoutColoniesSaySo) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string out = dir.file("report");
    // SmallSector has no empire records, so the one section chosen has to explain why it is empty.
    main_map(s.base, out, false, false, false, true);
    EXPECT_TRUE(Contains(ReadText(out + ".map"), "colonies have not been generated"));
}

TEST(SectorReport, ACubeChartShowsEverySystemApartWithItsTooltipAndIsValidSvg) {
    // A 20-parsec cube where many systems share X and Y in different layers: a projection
    // would stack them.
    TempDir dir;
    Sector s;
    s.base = dir.file("cube");
    for (int16_t z = 0; z < 20; ++z) {
        for (int16_t y = 0; y < 20; ++y) {
            for (int16_t x = 0; x < 20; ++x) {
                // Keeps 5 of the 20 places in each row, 2000 systems in all. Layers four apart
                // keep the same places, for instance (0, 0, 0) and (0, 0, 4). The star types run
                // from 1 to 22.
                if ((x + 2 * y + 3 * z) % 4 == 0) s.systems.push_back(Star(x, y, z, 1 + (x + y + z) % 22, 2, 1, 1, 0, 0));
            }
        }
    }
    s.systems[0].name = "Vega <&>";
    s.write();
    const std::string out = dir.file("report");
    main_map(s.base, out, true, false, false, false);
    const std::string svg = ReadText(out + ".svg");

    const auto dots = SystemDots(svg);
    // A dot that is missing or drawn twice changes this count, so it is settled before the
    // distances are measured.
    ASSERT_EQ(dots.size(), s.systems.size());
    // Apart means the dots do not even touch: each sits in a cell of its own.
    double closest = 1e9;
    for (size_t i = 0; i < dots.size(); ++i) {
        for (size_t j = i + 1; j < dots.size(); ++j) {
            // Compares each pair once, about two million for 2000 dots.
            closest = std::min(closest, std::hypot(dots[i].first - dots[j].first, dots[i].second - dots[j].second));
        }
    }
    EXPECT_GE(closest, 1.0);
    // Each of the 20 layers holds systems, so none of the panels may be dropped.
    EXPECT_EQ(Count(svg, ">Z = "), 20u);  // one panel per layer
    EXPECT_TRUE(Contains(svg, "<title>0 Vega &lt;&amp;&gt;: A2 II at 0, 0, 0; 0 planets</title>"));
    for (const char* star : {"M2 III", "O2 Ia", "Nebula"}) EXPECT_TRUE(Contains(svg, star)) << star;

    if (Have("xmllint")) {
        EXPECT_EQ(std::system(("xmllint --noout " + out + ".svg").c_str()), 0);
    }
    if (Have("rsvg-convert")) {
        EXPECT_EQ(std::system(("rsvg-convert -o " + out + ".png " + out + ".svg").c_str()), 0);
        // The size limit rules out an empty or nearly empty picture.
        EXPECT_GT(std::filesystem::file_size(out + ".png"), 1000u);
    }
}

TEST(SectorReport, LabelsWhereThereIsRoomAndTerritoryOnceColoniesExist) {
    TempDir dir;
    Sector s = SmallSector(dir);
    // System 1 (12, 11, 10) has room to its right; put a neighbour right beside system 2.
    s.systems[1].name = "Roomy";
    s.systems[2].name = "Crowded";
    // Added at the end, so the indices of the other systems stay valid. It shares Y and Z with
    // system 2 and lies one parsec to its right, where the label would go.
    s.systems.push_back(Star(15, 10, 12, 5, 2, 1, 1, 0, 0));
    // Race 0 holds a colony on system 1's first world; an independent one on system 2 shows no owner.
    ColonyRecord held;
    held.world_id = 3;
    held.race_id = 0;
    held.allegiance_id = 0;
    // The copy keeps race_id 0, so race 0 settled both worlds. Only the allegiance differs, and
    // that alone decides whose territory a system is.
    ColonyRecord free = held;
    free.world_id = 5;
    free.allegiance_id = ColonyRecord::kIndependent;
    s.colonies = {held, free};
    s.write();
    const std::string out = dir.file("report");
    main_map(s.base, out, true, false, false, false);
    const std::string svg = ReadText(out + ".svg");

    EXPECT_TRUE(Contains(svg, ">Roomy</text>"));
    EXPECT_FALSE(Contains(svg, ">Crowded</text>"));
    EXPECT_EQ(Count(svg, "<title>Colonies of "), 1u);
    EXPECT_TRUE(Contains(svg, "<title>Colonies of Zor&lt;&amp;&gt;&quot;k&quot; [0]</title>"));
    EXPECT_TRUE(Contains(svg, "Zor&lt;&amp;&gt;&quot;k&quot; [0] (1 system)"));  // the legend
    if (Have("xmllint")) {
        EXPECT_EQ(std::system(("xmllint --noout " + out + ".svg").c_str()), 0);
    }
}

TEST(SectorReport, ABigSectorKeepsItsSystemsInOrderWithTheirRacesAndColonies) {
    // Enough systems that the table and the chart are made in several pieces; the worlds of
    // the races and colonies lie late in their files and in systems far down the list.
    TempDir dir;
    Sector s;
    s.base = dir.file("big");
    const int systems = 9001;
    for (int i = 0; i < systems; ++i) {
        // System i stands at X = i % 100 and Y = i / 100, so system 9000 is at 0, 90. Its planet
        // count is 0 even where a planet is added below.
        s.systems.push_back(Star(static_cast<int16_t>(i % 100), static_cast<int16_t>(i / 100), 0, 5, 2, 1, 1, 0, 0));
    }
    // Planet k names system k * 1500, so planets 4, 5 and 6 lie in systems 6000, 7500 and 9000.
    // Since the systems list no planets, races and colonies can be placed only through this field.
    for (int k = 0; k < 7; ++k) s.planets.push_back(World(k * 1500, 10, 10, 12756, 10, 2, 15, 70));
    for (int k = 0; k < 5; ++k) s.moons.push_back(Satellite(k, 1, 3000, 5, -20));
    // The races stand in the reverse order of their homes: race 0 lives in system 9000 and race 1
    // in system 0.
    s.races = {Race(6, 8, 2, "Late"), Race(0, 8, 2, "Early")};
    ColonyRecord onMoon;
    onMoon.world_kind = 2;
    onMoon.world_id = 4;  // circles planet 4, in system 6000
    onMoon.allegiance_id = 0;
    ColonyRecord onPlanet = onMoon;
    onPlanet.world_kind = 1;
    onPlanet.world_id = 5;  // system 7500
    onPlanet.allegiance_id = 1;
    s.colonies = {onMoon, onPlanet};
    s.write();
    const std::string out = dir.file("report");
    main_map(s.base, out, true, false, true, false);
    const std::string map = ReadText(out + ".map"), svg = ReadText(out + ".svg");

    // A tooltip's number is followed by a space if the system has a name and by a colon if not.
    static const std::regex row(R"(\n +(\d+)  )"), tip(R"(<title>(\d+)[ :])");
    auto inOrder = [](const std::string& text, const std::regex& re) {
        int next = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
            // Each number must be exactly the next one, so a gap, a repeat or a swap between
            // pieces fails at once. The final comparison catches a list that ends early.
            if (std::stoi((*it)[1]) != next) return false;
            ++next;
        }
        return next == systems;
    };
    // The summary is cut off because its own numbers could match the row pattern.
    EXPECT_TRUE(inOrder(map.substr(0, map.find("\nSummary")), row));
    EXPECT_TRUE(inOrder(svg, tip));

    EXPECT_TRUE(std::regex_search(map, std::regex(R"(\n   9000 +0 +90 +0  G2 V +0  Late \[0\]\n)")));
    EXPECT_TRUE(std::regex_search(map, std::regex(R"(\n      0  .*  Early \[1\]\n)")));
    const auto heldBy = [&](const char* owner, int system) {
        // The territory rectangle must be followed directly by the dot of the system it belongs
        // to; this ties the owner to the system number.
        return std::regex_search(svg, std::regex(std::string("Colonies of ") + owner +
                                                 R"( \[\d\]</title></rect>\n<circle [^>]*><title>)" +
                                                 std::to_string(system) + ":"));
    };
    EXPECT_TRUE(heldBy("Late", 6000));
    EXPECT_TRUE(heldBy("Early", 7500));
    EXPECT_TRUE(Contains(svg, "<title>9000: G2 V at 0, 90, 0; 0 planets; native races: Late [0]</title>"));
    EXPECT_TRUE(Contains(map, "Planets and belts: 7\n"));
    EXPECT_TRUE(Contains(map, "Moons: 5\n"));
}
