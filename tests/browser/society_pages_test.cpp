/*
 * Checks the text that records turn into before a window shows it: the Fill functions return a
 * PageView of named boxes and lists, which the tests read by name. An alien page needs only the
 * record and its number, while colony and empire pages also take the sector's base path to look up
 * linked records. The last two tests start from a Chronicle in memory: one lists its events as
 * lines with links, the other has SectorAt work out the state in a turn and fills pages from that.
 */
#include <gtest/gtest.h>

#include "browser/history_pane.h"
#include "browser/past_year.h"
#include "browser/society_pages.h"
#include "common/bits.h"
#include "fixture.h"

namespace {

using Lines = std::vector<std::string>;

// A complete race for the alien tests, which take a fresh copy and change single fields. The
// numbers are the ones behind the expected boxes: planet -12 shows as 12, and lifespan 15 as 75
// years, five to the unit.
AlienRecord Race() {
    AlienRecord a;
    a.planet_id = -12;
    a.name = "Vessari";
    a.appearance = 1;
    a.government = 4;
    a.biology = 1;
    a.environment = 1;
    a.reproduction = 3;
    a.reproduction_method = 3;
    a.body_cover = 9;
    a.diet = 2;
    a.mass = 75;
    a.size = 180;
    a.lifespan = 15;
    a.hair = 6;
    a.religion = 4;
    a.faith = 5;
    a.psi_power = 12;
    a.spatial_age = 3;
    a.tech_level = 7;
    return a;
}

TEST(AlienPageTest, Boxes) {
    // Spaces count in the comparison: mass and size are right-aligned in four places ("  75", "
    // 180"), and "Humanoid" keeps its trailing blanks.
    const PageView v = FillAlienPage(Race(), 2);
    const std::pair<const char*, std::string> expected[] = {
        {"Edit81", "2"},          {"Edit82", "12"},        {"Edit111", "Vessari"},
        {"Edit91", "Humanoid     "}, {"Edit99", "Poor"},  {"Edit89", "Democracy"},
        {"Edit84", "Carbon"},     {"Edit83", "Land-dwelling"}, {"Edit87", "Two sexes"},
        {"Edit88", "Live-bearing"}, {"Edit90", "Miscleanous"}, {"Edit86", "Omnivore"},
        {"Edit92", "  75 kg"},    {"Edit93", " 180 cm"},   {"Edit100", "75 years"},
        {"Edit85", "0"},          {"Edit95", "Fur"},       {"Edit119", "Monotheism (F)"},
        {"Edit98", "7"},          {"Edit116", "3"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(v.box(box), text) << box;
    EXPECT_EQ(v.lines("Memo6"), Lines{"None"});
    EXPECT_EQ(v.lines("Memo7"), Lines{"None"});
    EXPECT_TRUE(v.lines("Memo8").empty());
}

TEST(AlienPageTest, BandsLifespanAndSpatialAge) {
    struct Case {
        int lifespan, psi, spatial;
        std::string years, band, age;
    };
    // 199 times 5 is 995 years, and at 200 the text becomes "Immortal". The band has a text at 20
    // but none at 0 or 21, and a spatial age of 0 reads "NA".
    for (const Case& c : {Case{199, 0, 0, "995 years", "", "NA"}, Case{200, 20, 1, "Immortal", "Excellent", "1"},
                          Case{255, 21, 9, "Immortal", "", "9"}}) {
        AlienRecord a = Race();
        a.lifespan = static_cast<uint8_t>(c.lifespan);
        a.psi_power = static_cast<uint8_t>(c.psi);
        a.spatial_age = static_cast<uint8_t>(c.spatial);
        const PageView v = FillAlienPage(a, 0);
        EXPECT_EQ(v.box("Edit100"), c.years);
        EXPECT_EQ(v.box("Edit99"), c.band);
        EXPECT_EQ(v.box("Edit116"), c.age);
    }
}

TEST(AlienPageTest, LimbsStopAtTwelvePairs) {
    AlienRecord a = Race();
    a.limb_pairs = 2;
    a.limb_type[0] = 3;
    a.limb_type[1] = 5;
    EXPECT_EQ(FillAlienPage(a, 0).lines("Memo6"), (Lines{"1 -Legs", "2 -Arms"}));
    // A damaged count must not run on through the limb types. The list stops at 12, with the unset
    // twelfth type read as "None", while the box still shows the raw 200.
    a.limb_pairs = 200;
    const PageView v = FillAlienPage(a, 0);
    EXPECT_EQ(v.lines("Memo6").size(), 12u);
    EXPECT_EQ(v.lines("Memo6")[11], "12 -None");
    EXPECT_EQ(v.box("Edit85"), "200");
}

TEST(AlienPageTest, ColouringAndPattern) {
    struct Case {
        std::vector<int> flags;
        std::string colouring, pattern;
    };
    // The combination decides, not a single flag: 11 with 13 gives "Multi color", but 11 with 12
    // and 14 gives "One color". Flags 14 and 16 yield a pattern and leave the colouring empty.
    for (const Case& c : {Case{{}, "", ""}, Case{{11, 13}, "Multi color", "One color"},
                          Case{{11, 12, 14}, "One color", "One color"}, Case{{12, 15}, "Two-tone", "Spots"},
                          Case{{14, 16}, "", "Randomly motted"}}) {
        AlienRecord a = Race();
        for (int f : c.flags) SetFlag(a.body_features, f);
        const PageView v = FillAlienPage(a, 0);
        EXPECT_EQ(v.box("Edit109"), c.colouring);
        EXPECT_EQ(v.box("Edit94"), c.pattern);
    }
    AlienRecord a = Race();
    SetFlag(a.body_features, 1);
    SetFlag(a.body_features, 6);
    // Flag 11 takes part in the colouring above, so it must not turn up in the list of features.
    SetFlag(a.body_features, 11);
    EXPECT_EQ(FillAlienPage(a, 0).lines("Memo12"), (Lines{"Tail", "Claws"}));
}

TEST(AlienPageTest, ColourSubstitutionsHairAndEyes) {
    AlienRecord a = Race();
    // The same flag reads differently by place: 8 is "Chestnut" for hair, "Brown" for the body and
    // "Hazel" for eyes.
    for (int f : {3, 8}) {
        SetFlag(a.hair_colours, f);
        SetFlag(a.body_colours, f);
    }
    for (int f : {8, 16}) SetFlag(a.eye_colours, f);
    SetFlag(a.eye_features, 2);
    SetFlag(a.abilities, 1);
    SetFlag(a.abilities, 96);
    PageView v = FillAlienPage(a, 0);
    EXPECT_EQ(v.lines("Memo9"), (Lines{"Blonde", "Chestnut"}));
    EXPECT_EQ(v.lines("Memo8"), (Lines{"Yellow", "Brown"}));
    EXPECT_EQ(v.lines("Memo10"), (Lines{"Hazel", "Gold"}));
    EXPECT_EQ(v.lines("Memo11"), Lines{"Single"});
    EXPECT_EQ(v.lines("Memo7"), (Lines{"Acute hearing", "Ultrasonic communication"}));

    // The colour flags are still set, but hair 1 and eye feature 1 mean there is nothing to
    // colour. Both colour lists come out empty, while the eye features are still listed in full.
    a.hair = 1;
    SetFlag(a.eye_features, 1);
    v = FillAlienPage(a, 0);
    EXPECT_EQ(v.box("Edit95"), "No hair");
    EXPECT_TRUE(v.lines("Memo9").empty());
    EXPECT_TRUE(v.lines("Memo10").empty());
    EXPECT_EQ(v.lines("Memo11"), (Lines{"No eyes", "Single"}));
}

// A code without a name, whether too high or 0 like the government here, gives an empty text, and
// the page is filled all the same.
TEST(AlienPageTest, DamagedCodesShowEmptyNames) {
    AlienRecord a;
    a.appearance = 200;
    a.government = 0;
    a.religion = 99;
    a.faith = 77;
    const PageView v = FillAlienPage(a, 0);
    EXPECT_EQ(v.box("Edit91"), "");
    EXPECT_EQ(v.box("Edit89"), "");
    EXPECT_EQ(v.box("Edit119"), "");
}

class ColonyPageTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string base = dir.file("s");
    SmallSector s;

    // People of race 1 under race 0, so a page that mixed up the colonists' race and the
    // allegiance would show the wrong name.
    ColonyRecord colony() const {
        ColonyRecord c;
        c.world_kind = 2;
        c.world_id = 0;
        c.race_id = 1;
        c.allegiance_id = 0;
        c.colony_type = 3;
        c.government = 27;
        c.population = 45;
        c.natives_pct = 20;
        c.starport = 2;
        c.gnp = 1500;
        c.power = 40;
        c.export_good = 0;
        c.import_good = 11;
        c.law = 5;
        c.stability = 10;
        c.crime = 1;
        c.colony_age = 3;
        return c;
    }
    void SetUp() override {
        AlienRecord second;
        second.name = "Twentyone-letter-name";
        s.races.push_back(second);
        s.write(base);
    }
};

TEST_F(ColonyPageTest, ColonyOnAMoon) {
    // The record is passed in and 3 is just the number to show: the sector on disk has a single
    // colony. The base path serves to look up the linked moon and races.
    const PageView v = FillColonyPage(colony(), 3, base);
    const std::pair<const char*, std::string> expected[] = {
        {"Edit120", "3"},         {"Edit121", "0 (Moon)"},      {"Edit122", "Rock         "},
        {"Edit123", "Industrial"}, {"Edit124", "Twentyone-letter-name 1]"}, {"Edit125", "Zorg [0]"},
        {"Edit134", "Colony"},    {"Edit127", "600 millions"},  {"Edit135", "20 %"},
        {"Edit128", "Good"},      {"Edit130", "1500 MCr"},      {"Edit129", "40"},
        {"Edit136", "None"},      {"Edit137", "Hi-Tech goods"}, {"Edit131", "Moderate  [5]"},
        {"Edit132", "Very high [10]"}, {"Edit133", "No crime  [1]"}, {"Edit126", "3 centuries"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(v.box(box), text) << box;
    EXPECT_EQ(v.lines("Memo13"), Lines{"None"});
}

TEST_F(ColonyPageTest, IndependentUnknownAgeAndEdges) {
    ColonyRecord c = colony();
    // World number 0 stays, but it now means planet 0 instead of moon 0, so both the suffix and
    // the world's type change.
    c.world_kind = 1;
    c.allegiance_id = ColonyRecord::kIndependent;
    c.colony_age = 255;
    // Law 0 shows as a bare number with no level name beside it, unlike "Moderate  [5]" for law 5.
    c.law = 0;
    c.population = 5;
    SetFlag(c.facilities, 1);
    SetFlag(c.facilities, 16);
    PageView v = FillColonyPage(c, 0, base);
    EXPECT_EQ(v.box("Edit121"), "0 (Planet)");
    EXPECT_EQ(v.box("Edit122"), "Terran       ");
    EXPECT_EQ(v.box("Edit125"), "Independant");
    EXPECT_EQ(v.box("Edit126"), "N/A");
    EXPECT_EQ(v.box("Edit131"), "0");
    EXPECT_EQ(v.box("Edit127"), " 60 thousands");
    EXPECT_EQ(v.lines("Memo13"), (Lines{"Military Base", "f16"}));

    // Links past the ends of the files show empty texts.
    c.world_id = 999;
    c.race_id = 500;
    c.allegiance_id = 600;
    v = FillColonyPage(c, 0, base);
    EXPECT_EQ(v.box("Edit122"), "");
    EXPECT_EQ(v.box("Edit124"), "");
    EXPECT_EQ(v.box("Edit125"), "");
}

TEST_F(ColonyPageTest, PopulationCodes) {
    // For the codes up to 23, the tens digit sets the power of ten and the units digit plus one is
    // the factor: 23 is 4 times 1 million, and 9 is 10 times 10 thousand, the same 100 thousands
    // as code 10. Code 61 is on another scale with 11000 millions, and 70 has no text.
    for (auto [code, text] : {std::pair<int, std::string>{9, "100 thousands"}, {10, "100 thousands"},
                              {20, "1 millions"}, {23, "4 millions"}, {61, "11000 millions"}, {70, ""}}) {
        ColonyRecord c = colony();
        c.population = static_cast<uint8_t>(code);
        EXPECT_EQ(FillColonyPage(c, 0, base).box("Edit127"), text) << code;
    }
}

TEST(EmpireWindowTest, RecordAndRelationsFromBothSides) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector s;
    EmpireRecord e;
    e.military_power = 9;
    e.economic_power = 250;
    e.trade_bonus = 5;
    e.planets = 3;
    e.captive_planets = 1;
    e.moons = 2;
    e.subjugated_planets = 4;
    e.independent_colonies = 6;
    e.native_population = 700;
    e.captive_population = 8;
    e.subjects_population = 10;
    e.independent_population = 11;
    e.spare = 99;
    s.empires = {EmpireRecord{}, e};
    // A contact holds two races and a code. Race 1 stands first in one and second in another; both
    // lines name the other side, and the contact between 5 and 6 is left out.
    s.contacts = {{1, 4, 3}, {5, 6, 2}, {2, 1, 1}};
    // Races 1 and 2 are named, 4 is not: names stand beside the numbers where there are any.
    s.races.resize(5, s.races[0]);
    s.races[1].name = "Vek";
    s.races[2].name = "Ulk";
    s.races[4].name = "";
    s.write(base);
    const auto v = FillEmpireWindow(1, base);
    ASSERT_TRUE(v.has_value());
    const std::pair<const char*, std::string> expected[] = {
        {"Edit1", "1"},       {"Edit2", "9"},        {"Edit3", "250 MCr"},        {"Edit11", "5 MCr"},
        {"Edit4", "3"},       {"Edit5", "1"},        {"Edit6", "2"},              {"Edit7", "4"},
        {"Edit12", "6"},      {"Edit8", "700 millions"}, {"Edit9", "8 millions"}, {"Edit10", "10 millions"},
        {"Edit13", "11 millions"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(v->box(box), text) << box;
    EXPECT_EQ(v->lines("Memo1"), (Lines{"4 Trade", "2 War  Ulk"}));
    EXPECT_EQ(v->box("RaceName"), "Vek");

    EXPECT_FALSE(FillEmpireWindow(2, base).has_value());  // past the end of .emp
    // An empty file has no record 0 either. A missing .con file, in contrast, only leaves the
    // relations empty, since the empire's own record can still be read.
    WriteRecords<EmpireRecord>(base, {});
    EXPECT_FALSE(FillEmpireWindow(0, base).has_value());
    std::filesystem::remove(base + ".con");
    WriteRecords<EmpireRecord>(base, {e});
    EXPECT_TRUE(FillEmpireWindow(0, base)->lines("Memo1").empty());
}

}  // namespace

// The History pane: a race's, a colony's world's and a system's events, each line leading to
// the record it names last; a sector without a chronicle says why the pane is empty.
TEST(HistoryPane, EachRecordShowsItsEventsLeadingToTheirRecords) {
    Chronicle c;
    // Turns are 50 years apart and turn 2 is 2300, so turn 1 is 2250 and turn 3 is 2350, which is
    // still to come and gets the "(future)" mark.
    c.calendar = {.present_year = 2300, .present_turn = 2, .turns = 3, .turn_years = 50};
    Event found{.kind = EventKind::kColonyFounded, .cause = EventCause::kHabitable, .world_kind = 2, .turn = 1,
                .year = 2250, .race = 3, .colony = 0, .world = 40, .system = 9};
    Event met{.kind = EventKind::kFirstContact, .code = 1, .turn = 2, .year = 2300, .race = 3, .other = 7};
    // Here race is the side that takes and other the side that loses, so the event is listed for
    // both races.
    Event taken{.kind = EventKind::kColonyCaptured, .cause = EventCause::kOutmatched, .code = 26, .world_kind = 2,
                .turn = 3, .year = 2350, .race = 7, .other = 3, .colony = 0, .world = 40, .system = 9};
    c.events = {found, met, taken};
    const display::ChronicleNames names = display::NumberNames();
    AlienRecord race;
    // The index 3 picks the events, as the race record is blank. NumberNames supplies "Race 3" and
    // "moon 40", so no sector files are needed.
    const auto ofRace = HistoryLines(c, AlienOnShow{race}, 3, names);
    ASSERT_EQ(ofRace.size(), 3u);
    EXPECT_EQ(ofRace[0], "2250  The Race 3 found a colony on moon 40 in system 9 (a world their people live on in the "
                         "open). [moon 40]");
    EXPECT_EQ(ofRace[1].substr(ofRace[1].size() - 8), "[race 7]") << "a meeting leads to the other race";
    EXPECT_EQ(ofRace[2].rfind("(future) 2350  The Race 7 take moon 40", 0), 0u) << ofRace[2];
    EXPECT_EQ(HistoryLines(c, AlienOnShow{race}, 5, names), std::vector<std::string>{
                                                                "Nothing happened here in the sector's history."});

    ColonyRecord colony;
    colony.world_kind = 2;
    // The founding and the capture both happened on moon 40, this colony's world; the meeting
    // names no world and is left out.
    colony.world_id = 40;
    const auto ofColony = HistoryLines(c, ColonyOnShow{colony}, 0, names);
    ASSERT_EQ(ofColony.size(), 2u);
    EXPECT_EQ(ofColony[1].substr(ofColony[1].size() - 8), "[race 3]") << "a capture leads to the side it was taken from";
    SystemRecord system;
    EXPECT_EQ(HistoryLines(c, StarOnShow{system}, 9, names).size(), 2u);

    struct Case {
        std::string line;
        std::optional<PageKind> page;
        int32_t index;
    };
    // A link has to close the line and hold a known word with its number: "[ 12 ]" lacks the word,
    // and text after the bracket cancels the link.
    for (const Case& k : {Case{"x [moon 40]", PageKind::Moons, 40}, Case{"x [system 9]", PageKind::Stars, 9},
                          Case{"x [race 7]", PageKind::Aliens, 7}, Case{"x [ 12 ]", std::nullopt, 0},
                          Case{"x [planet 3] and more", std::nullopt, 0}}) {
        const auto target = HistoryLineTarget(k.line);
        ASSERT_EQ(target.has_value(), k.page.has_value()) << k.line;
        if (target) {
            EXPECT_EQ(target->page, *k.page);
            EXPECT_EQ(target->index, k.index);
        }
    }
    EXPECT_EQ(HistoryLines(Chronicle{}, AlienOnShow{race}, 3, names).front().find("No history"), 0u);
}

// The timeline's year on the pages: a colony captured later shows its founders' allegiance and
// government before the capture, its captor's after, and an empty page before its founding;
// the empire window and the planet's colony mark follow the same year.
TEST_F(ColonyPageTest, PagesShowTheColonyAsItStoodInTheYear) {
    Chronicle c;
    c.calendar = {.present_year = 2300, .present_turn = 3, .turns = 3, .turn_years = 50};
    c.races = {{.tech_level = 9, .militancy = 5}, {.tech_level = 6, .militancy = 2}};
    ColonyRecord founded = colony();
    founded.world_kind = world_kind::kPlanet;
    founded.world_id = 2;
    // Allegiance 1 is the founders', and the chronicle stores it even though race 0 takes the
    // colony in turn 3; SectorAt works out the holder for the turn asked.
    founded.allegiance_id = 1;
    c.colonies = {founded};
    c.events = {
        {.kind = EventKind::kColonyFounded, .world_kind = 1, .turn = 1, .year = 2200, .race = 1, .colony = 0,
         .world = 2, .system = 0},
        {.kind = EventKind::kColonyCaptured, .code = 26, .world_kind = 1, .turn = 3, .year = 2300, .race = 0,
         .other = 1, .colony = 0, .world = 2, .system = 0},
    };
    struct Case {
        int turn;
        std::string allegiance, government;
        int32_t captorPlanets;
    };
    // Turn 2 comes before the capture and turn 3 includes it, so race 0's empire goes from 0
    // planets to 1. Government 27 reads "Colony", and after the capture with code 26 the page
    // reads "Subjugated colony".
    for (const Case& k : {Case{2, "Twentyone-letter-name 1]", "Colony", 0}, Case{3, "Zorg [0]", "Subjugated colony", 1}}) {
        const SectorInYear then = SectorAt(c, k.turn);
        const PageView v = FillColonyPageInYear(then, 0, base);
        EXPECT_EQ(v.box("Edit125"), k.allegiance) << k.turn;
        EXPECT_EQ(v.box("Edit134"), k.government) << k.turn;
        EXPECT_EQ(v.box("Edit124"), "Twentyone-letter-name 1]") << "its people stay";
        EXPECT_NE(v.box("YearNote").find("Shown as in " + std::to_string(2250 + 50 * (k.turn - 2))), std::string::npos)
            << v.box("YearNote");
        EXPECT_EQ(FillEmpireWindowInYear(then, 0, base)->box("Edit4"), std::to_string(k.captorPlanets)) << k.turn;
        PageView planet;
        planet.list("Memo2") = {"None"};
        MarkColonyInYear(planet, then, 2);
        EXPECT_EQ(planet.lines("Memo2"), (Lines{"None", "Colony"}));
    }

    const SectorInYear before = SectorAt(c, 0);
    const PageView empty = FillColonyPageInYear(before, 0, base);
    EXPECT_EQ(empty.box("Edit125"), "");
    EXPECT_NE(empty.box("YearNote").find("not founded yet"), std::string::npos);
    PageView planet;
    // Starts from a list that already has the colony; marking it for turn 0, before the founding
    // in turn 1, has to take that line away and leave the button disabled.
    planet.list("Memo2") = {"None", "Colony"};
    MarkColonyInYear(planet, before, 2);
    EXPECT_EQ(planet.lines("Memo2"), Lines{"None"});
    EXPECT_FALSE(planet.enabled["Button11"]);
}
