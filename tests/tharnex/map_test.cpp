#include <gtest/gtest.h>

#include "fixture.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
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
    EXPECT_THROW(main_map(s.base, "", true, true, true, true), Error);
}

TEST(SectorReport, EverySectionAndTheChart) {
    TempDir dir;
    Sector s = SmallSector(dir);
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
        EXPECT_TRUE(Contains(map, part)) << part;
    }
    // Empires with their contacts, named from both sides.
    EXPECT_TRUE(Contains(map, "Economic power: 1234 MCr"));
    EXPECT_TRUE(Contains(map, "Contact with race 1: Trade"));
    EXPECT_TRUE(Contains(map, "Contact with race 0: Trade"));
    EXPECT_LT(map.find("\nSystems\n"), map.find("\nAlien races\n"));
    EXPECT_LT(map.find("\nAlien races\n"), map.find("\nSummary\n"));
    EXPECT_LT(map.find("\nSummary\n"), map.find("\nEmpires\n"));

    const std::string svg = ReadText(out + ".svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(Contains(svg, "<title>Sector report: Rim &lt;Alpha&gt; &amp; &quot;Co&quot;</title>"));
    EXPECT_EQ(Count(svg, "r=\"1.1\" class=\"home\""), 2u);  // two native races' home systems
    EXPECT_EQ(Count(svg, "r=\"0.4\""), 4u);         // one dot per system
    EXPECT_TRUE(Contains(svg, "X (parsecs)"));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SectorReport, EmpiresWithoutColoniesSaySo) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string out = dir.file("report");
    main_map(s.base, out, false, false, false, true);
    EXPECT_TRUE(Contains(ReadText(out + ".map"), "colonies have not been generated"));
}
