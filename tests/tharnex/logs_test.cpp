/*
 * Checks the system and race logs from the outside: each test writes a sector to a temporary
 * directory, asks the library for a log and searches the text it gets back. StarLog goes through a
 * file, AlienLog through a stream, and both return the whole log as a string. TextSection cuts one
 * indented block out of a text log, so a test can tell that a fact stands under the right heading.
 * WellFormedHtml walks the tags of an HTML log with a stack. Changes to a sector must be written
 * before the next log is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "display/texts.h"
#include "display/verdicts.h"
#include "fixture.h"
#include "sector/codes.h"
#include "sector/tables.h"
#include "tharnex/document.h"
#include "tharnex/game_systems.h"
#include "tharnex/sector_access.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every element we open is closed in order (void elements aside), and no text holds a raw
// bracket.
::testing::AssertionResult WellFormedHtml(const std::string& html) {
    const std::string doctype = "<!DOCTYPE html>";
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    if (html.rfind(doctype, 0) != 0) return ::testing::AssertionFailure() << "no doctype";
    if (!Contains(html, "<meta charset=\"utf-8\">")) return ::testing::AssertionFailure() << "no charset";
    std::vector<std::string> open;
    size_t pos = doctype.size();
    while (pos < html.size()) {
        const size_t lt = html.find('<', pos);
        // The text between two tags; a literal bracket in it should have become an entity.
        const std::string text = html.substr(pos, (lt == std::string::npos ? html.size() : lt) - pos);
        if (text.find('>') != std::string::npos) return ::testing::AssertionFailure() << "raw > in: " << text;
        if (lt == std::string::npos) break;
        const size_t gt = html.find('>', lt);
        if (gt == std::string::npos) return ::testing::AssertionFailure() << "unterminated tag";
        const std::string tag = html.substr(lt + 1, gt - lt - 1);
        // An unescaped < in text starts a false tag that runs on to the next >. In "a < b</p>" the
        // tag read is " b</p", and its second < gives it away.
        if (tag.find('<') != std::string::npos) return ::testing::AssertionFailure() << "raw < in: " << tag;
        const bool closing = !tag.empty() && tag[0] == '/';
        // Skips the slash of a closing tag and stops at the first space, so attributes are left
        // out. Without a space the search returns npos, and the huge length makes substr take the
        // rest.
        const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" >", closing ? 1 : 0) - (closing ? 1 : 0));
        // These two have no closing tag and stay off the stack. Another void element, such as hr,
        // would have to be added here or be reported as unclosed.
        if (name != "meta" && name != "br") {
            if (closing) {
                // The innermost open element must be the one that closes; an empty stack means a
                // closing tag with no partner.
                if (open.empty() || open.back() != name) return ::testing::AssertionFailure() << "misnested </" << name << ">";
                open.pop_back();
            } else {
                open.push_back(name);
            }
        }
        pos = gt + 1;
    }
    if (!open.empty()) return ::testing::AssertionFailure() << "unclosed <" << open.back() << ">";
    return ::testing::AssertionSuccess();
}

std::string AlienLog(const Sector& s, uint16_t race, uint8_t game, uint8_t output) {
    std::ostringstream out;
    main_alienlog(s.base, race, game, output, out);
    return out.str();
}

}  // namespace

std::string StarLog(const Sector& s, int32_t system, uint8_t game, uint8_t output, const TempDir& dir) {
    // Calls with the same kind of output and the same directory share one path, so keep the
    // returned string rather than the file.
    const std::string path = dir.file(output == kOutputHtml ? "log.html" : "log.txt");
    main_starlog(s.base, path, system, game, output);
    return ReadText(path);
}

// The text between the line starting with `heading` (after its indentation) and the next line
// indented no deeper than it.
std::string TextSection(const std::string& log, const std::string& heading) {
    // The first match counts, so the heading should be specific enough not to occur earlier in the
    // log.
    const size_t at = log.find(heading);
    // A missing heading gives an empty string: a check that something is present then fails, but a
    // check that something is absent passes.
    if (at == std::string::npos) return {};
    // On the first line rfind returns npos, and adding 1 wraps it to 0, the start of the log.
    const size_t lineStart = log.rfind('\n', at) + 1;
    const size_t indent = at - lineStart;
    size_t end = log.find('\n', at);
    if (end != std::string::npos && log.compare(end + 1, 2, "--") == 0) end = log.find('\n', end + 1);  // underline
    while (end != std::string::npos && end + 1 < log.size()) {
        const size_t next = end + 1;
        const size_t firstChar = log.find_first_not_of(' ', next);
        if (firstChar == std::string::npos) break;
        // Blank lines stay in the section, because the first character after the spaces is the
        // newline. With a heading indented by 2, a line indented by 4 continues the section and
        // one indented by 2 ends it.
        if (log[firstChar] != '\n' && firstChar - next <= indent) break;
        end = log.find('\n', next);
    }
    // The newline that ends the last line is left out.
    return log.substr(lineStart, (end == std::string::npos ? log.size() : end) - lineStart);
}

TEST(StarLog, TextHoldsTheSystemItsStarsPlanetsMoonsAndNatives) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string log = StarLog(s, 0, kStandard, kOutputText, dir);
    // The degree sign and the C after it are separate literals because C is a hex digit and would
    // otherwise be read as part of the escape.
    for (const char* part : {"Rim <Alpha> & \"Co\"", "Sol<&>", "X 10  Y 10  Z 10", "G2 V", "Rule set:", "Standard",
                             "Planet 0: Terran", "Terra \"Prime\" <b>", "gravity 1.00 g", "period 365 days",
                             "Nitrogen/Oxygen", "Int. Lifeforms [0]", "Moon 0: Rock", "Planet 1: Gas Giant", "Very High",
                             "Moon 1: Ring", "Planet 2: Stony", "width 0.100 A.U.", "Native race: Zor<&>\"k\" [0]",
                             "Standard ratings", "water boils at 100 \xC2\xB0" "C", "metal 5 of 82",
                             " Earth masses", "breathable air"}) {
        EXPECT_TRUE(Contains(log, part)) << part;
    }
    // Planets follow the orbit order of the star.
    EXPECT_LT(log.find("Planet 0:"), log.find("Planet 1:"));
    EXPECT_LT(log.find("Planet 1:"), log.find("Planet 2:"));
    // System 0 owns planets 0 to 2; planet 3 is the first of system 1.
    EXPECT_FALSE(Contains(log, "Planet 3:"));
    // The overview comes first, one row per body, moons under their planet.
    const size_t overview = log.find("Overview");
    ASSERT_NE(overview, std::string::npos);
    EXPECT_LT(overview, log.find("Planet 0: Terran"));
    // Cuts out the table alone, since the same names occur again in the detailed sections below
    // it.
    const std::string table = log.substr(overview, log.find("Star 1 (main star)") - overview);
    for (const char* row : {"Planet 0", "Moon 0", "Planet 1", "Moon 1", "Moon 2", "Planet 2"}) {
        EXPECT_TRUE(Contains(table, row)) << row;
    }
    EXPECT_LT(table.find("Moon 0"), table.find("Planet 1"));
    // Moons and the race sit inside their planet's section, the race after the moons.
    const std::string home = TextSection(log, "Planet 0: Terran");
    EXPECT_TRUE(Contains(home, "Moon 0: Rock")) << home;
    EXPECT_TRUE(Contains(home, "Native race:"));
    EXPECT_LT(home.find("Moon 0: Rock"), home.find("Native race:"));
    // The next planet is indented like this one, so it must not be part of the section.
    EXPECT_FALSE(Contains(home, "Planet 1"));
    const std::string giant = TextSection(log, "Planet 1: Gas Giant");
    EXPECT_TRUE(Contains(giant, "Moon 1: Ring") && Contains(giant, "Moon 2:")) << giant;
    // Gas bodies show no equator or pole swing; rocky worlds do.
    EXPECT_TRUE(Contains(giant, "equator NA, poles NA"));
    EXPECT_FALSE(Contains(home, "equator NA"));
}

TEST(StarLog, OneLinePerFactFamilyKeepsTheLogShort) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string log = StarLog(s, 0, kStandard, kOutputText, dir);
    const std::string moon = TextSection(log, "Moon 0: Rock");
    // The section comes without its last newline, so 5 newlines allow six lines, heading included.
    EXPECT_LE(std::count(moon.begin(), moon.end(), '\n'), 5) << moon;
    const std::string planet = TextSection(log, "Planet 2: Stony");
    EXPECT_LE(std::count(planet.begin(), planet.end(), '\n'), 8) << planet;
}

TEST(StarLog, AColonyShowsItsOwnerAndTheRaceLogListsIt) {
    TempDir dir;
    Sector s = SmallSector(dir);
    // Race 0 holds a mining colony on planet 4 (system 1) and one settled by race 1 on moon 2.
    SetBit(s.planets[4].flags, planet::kColonyBit);
    ColonyRecord mine;
    // An index into the planets, as world_kind keeps its default; for the outpost below, the same
    // field counts moons.
    mine.world_id = 4;
    mine.race_id = 0;
    mine.allegiance_id = 0;
    mine.population = 25;
    mine.colony_type = 4;
    mine.starport = 3;
    mine.government = 4;
    mine.law = 5;
    mine.stability = 7;
    mine.crime = 2;
    mine.colony_age = 3;
    SetFlag(mine.facilities, 5);
    s.colonies.push_back(mine);
    // The copy keeps allegiance 0 while race_id becomes 1, which makes race 0 the owner and race 1
    // the settlers.
    ColonyRecord outpost = mine;
    outpost.world_kind = world_kind::kMoon;
    outpost.world_id = 2;
    outpost.race_id = 1;
    outpost.colony_type = 11;
    s.colonies.push_back(outpost);
    ContactRecord contact;
    // Race 0 stands second here, yet its own log is the one checked, so a contact must be found
    // from either side.
    contact.race_a = 1;
    contact.race_b = 0;
    contact.relation = 2;
    s.contacts.push_back(contact);
    EmpireRecord empire;
    empire.planets = 2;
    empire.moons = 1;
    empire.native_population = 9000;
    s.empires.push_back(empire);
    s.write();

    const std::string log = StarLog(s, 1, kStandard, kOutputText, dir);
    const std::string rock = TextSection(log, "Planet 4: Rock");
    EXPECT_TRUE(Contains(rock, "Colony:")) << rock;
    // Population 25 is a code, not a number of millions; the log has to translate it to 6
    // millions.
    for (const char* part : {"Zor<&>\"k\" [0]", "Mining", "population 6 millions", "starport Fair", "government Democracy",
                             "law Moderate", "University", "age 3 centuries"}) {
        EXPECT_TRUE(Contains(rock, part)) << part << "\n" << rock;
    }
    EXPECT_TRUE(Contains(TextSection(log, "Overview"), "Zor<&>\"k\" [0]"));
    // The moon's colony names its settlers and its owner in its own system's log.
    const std::string sol = StarLog(s, 0, kStandard, kOutputText, dir);
    // This colony belongs to one race and is inhabited by another, so the log has to name the
    // settlers as well.
    EXPECT_TRUE(Contains(TextSection(sol, "Moon 2:"), "settled by Ulli [1]")) << sol;

    const std::string race = AlienLog(s, 0, kStandard, kOutputText);
    const std::string colonies = TextSection(race, "Colonies");
    EXPECT_TRUE(Contains(colonies, "Planet 4 (Rock) in system 1")) << race;
    EXPECT_TRUE(Contains(colonies, "Moon 2 (Ice Ball) in system 0 \"Sol<&>\""));
    EXPECT_TRUE(Contains(colonies, "settlers: Ulli [1]"));
    EXPECT_TRUE(Contains(TextSection(race, "Contacts"), "Ulli [1]"));
    EXPECT_TRUE(Contains(TextSection(race, "Contacts"), Trimmed(NameOf(RelationNames, 2))));
    EXPECT_TRUE(Contains(TextSection(race, "Empire"), "2 planets, 1 moons"));
    EXPECT_TRUE(Contains(TextSection(race, "Empire"), "9,000 millions native"));
    // The settlers' race lists the colony too.
    EXPECT_TRUE(Contains(TextSection(AlienLog(s, 1, kStandard, kOutputText), "Colonies"), "Moon 2"));
}

TEST(StarLog, SpecialObjectsCarryAHazardNote) {
    TempDir dir;
    Sector s = SmallSector(dir);
    // Only the type changes, so system 3 keeps its mass, luminosity and planet.
    s.systems[3].star_type[0] = star::kPulsar;
    s.write();
    const std::string log = StarLog(s, 3, kStandard, kOutputText, dir);
    EXPECT_TRUE(Contains(log, "Hazard:")) << log;
    EXPECT_TRUE(Contains(log, std::string(display::SpecialObjectHazard(star::kPulsar))));
    EXPECT_FALSE(Contains(log, "N/A"));
}

TEST(Html, CharactersXmlForbidsBecomeReplacementCharacters) {
    // The literals are split because b and c are hex digits and would lengthen the escape before
    // them. The three bytes EF BF BD are U+FFFD in UTF-8, one for each forbidden character.
    EXPECT_EQ(HtmlEscape("a\x01" "b\x1F" "c"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c");
    // Tab, line feed and carriage return are the control characters below 0x20 that XML 1.0
    // permits, so they pass unchanged.
    EXPECT_EQ(HtmlEscape("tab\tline\nreturn\r"), "tab\tline\nreturn\r");
}

TEST(StarLog, HtmlIsWellFormedAndEscapesEveryName) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string path = dir.file("sol.html");
    main_starlog(s.base, path, 0, kFuzion, kOutputHtml);
    const std::string html = ReadText(path);
    EXPECT_TRUE(WellFormedHtml(html));
    EXPECT_TRUE(Contains(html, "Rim &lt;Alpha&gt; &amp; &quot;Co&quot;"));
    EXPECT_TRUE(Contains(html, "Terra &quot;Prime&quot; &lt;b&gt;"));
    EXPECT_TRUE(Contains(html, "Zor&lt;&amp;&gt;&quot;k&quot;"));
    // The planet's name contains this tag, so finding it would mean a name went out unescaped. The
    // log's own markup must therefore do without it.
    EXPECT_FALSE(Contains(html, "<b>"));
    EXPECT_TRUE(Contains(html, "Fuzion characteristics"));
    // Moons are sections inside their planet's section.
    const size_t planet = html.find("<h3>Planet 1: Gas Giant");
    const size_t moon = html.find("<h4>Moon 1: Ring");
    ASSERT_NE(planet, std::string::npos);
    ASSERT_NE(moon, std::string::npos);
    // Had the planet's section been closed before the moon's heading, its end tag would lie
    // between the two.
    EXPECT_EQ(html.substr(planet, moon - planet).find("</section>"), std::string::npos);

    std::ostringstream alien;
    main_alienlog(s.base, 0, kGurps, kOutputHtml, alien);
    EXPECT_TRUE(WellFormedHtml(alien.str()));
    EXPECT_TRUE(Contains(alien.str(), "<title>Alien log: Zor&lt;&amp;&gt;&quot;k&quot;</title>"));
}

TEST(StarLog, PrintingGoesToTheSinkAndFailsClearlyWithoutOne) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    // An empty function removes the sink, so the next call has nowhere to print and must throw.
    set_print_sink({});
    EXPECT_THROW(main_starlog(s.base, "", 1, kStandard, kOutputPrinter), Error);
    std::string printedTitle, printed;
    // The lambda holds references to the two local strings, so the sink has to be removed before
    // they go out of scope.
    set_print_sink([&](const std::string& title, const std::string& text) {
        printedTitle = title;
        printed = text;
    });
    main_starlog(s.base, "", 1, kStandard, kOutputPrinter);
    set_print_sink({});
    // The sheet is the HTML log; its name is fit for a PDF file.
    EXPECT_EQ(printedTitle, "System 1");
    EXPECT_TRUE(WellFormedHtml(printed));
    EXPECT_TRUE(Contains(printed, "K5 V"));
    EXPECT_TRUE(Contains(printed, "<table class=\"grid\">"));
    EXPECT_TRUE(Contains(printed, "Planet 3: Jungle"));
}

TEST(StarLog, RefusesWhatItCannotWriteWithoutCreatingAFile) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string path = dir.file("x.log");
    EXPECT_THROW(main_starlog(s.base, path, 4, kStandard, kOutputText), Error);   // past the last system
    EXPECT_THROW(main_starlog(s.base, path, -1, kStandard, kOutputText), Error);
    EXPECT_THROW(main_starlog(s.base, path, 0, kGameSystemCount, kOutputText), Error);  // no such rule set
    EXPECT_THROW(main_starlog(s.base, path, 0, kStandard, 3), Error);            // no such output
    EXPECT_THROW(main_starlog(s.base, "", 0, kStandard, kOutputText), Error);
    // One check covers the refusals above that were given this path: arguments must be tested
    // before the file is opened.
    EXPECT_FALSE(std::filesystem::exists(path));
    std::ostringstream out;
    // The sector has races 0 and 1, so 2 is the first index past the end.
    EXPECT_THROW(main_alienlog(s.base, 2, kStandard, kOutputText, out), Error);
    EXPECT_THROW(main_alienlog(s.base, 0, kStandard, kOutputPrinter, out), Error);
    EXPECT_TRUE(out.str().empty());
    // The arguments are valid this time and the directory is what is missing, hence the more
    // specific IoError.
    EXPECT_THROW(main_starlog(s.base, dir.file("no/such/dir.log"), 0, kStandard, kOutputText), IoError);
}

TEST(AlienLog, AFailedFileWriteNamesTheFileAndTheCause) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    write_alienlog(s.base, 0, kStandard, kOutputHtml, dir.file("zor.html"));
    // A file and a stream must receive the same log.
    EXPECT_EQ(ReadText(dir.file("zor.html")), AlienLog(s, 0, kStandard, kOutputHtml));
    try {
        // On Linux this device can be opened, but writing to it fails with "no space left". The
        // error therefore shows only if the writer checks the write or the flush, not just the
        // opening.
        write_alienlog(s.base, 0, kStandard, kOutputText, "/dev/full");
        ADD_FAILURE() << "a write to a full device succeeded";
    } catch (const IoError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write \"/dev/full\": No space left on device");
    }
}

TEST(AlienLog, ShowsTheRacePageAndItsHomeWorld) {
    TempDir dir;
    Sector s = SmallSector(dir);
    SetFlag(s.races[0].abilities, 4);
    // High enough to be shown as "Immortal" instead of a number of years.
    s.races[0].lifespan = 200;
    s.write();
    const std::string log = AlienLog(s, 0, kStandard, kOutputText);
    for (const char* part : {"Zor<&>\"k\"", "Humanoid", "Carbon", "Land-dwelling", "1 -Legs", "2 -Arms",
                             "Acute vision", "Immortal", "Democracy", "Monotheism (F)", "Terra \"Prime\" <b>",
                             "Sol<&>", "X 10  Y 10  Z 10", "spatial age 40", "Standard ratings", "Gravity:"}) {
        EXPECT_TRUE(Contains(log, part)) << part;
    }
    // A race of the Alien Generator lives on a world of no system.
    TempDir gen;
    Sector lone;
    lone.base = gen.file("temp0");
    // System -1 means no system. Diameter and density are 0, so gravity can't come from them and
    // is taken from the pressure field, which gives the 1.75 g expected below.
    PlanetRecord world = World(-1, planet::kTundra, 0, 0, 0, 2, 15, 0);
    world.pressure = 1.75f;  // a world described by hand keeps its gravity here
    lone.planets.push_back(world);
    lone.races.push_back(Race(0, 3, 0, ""));
    lone.write();
    const std::string handMade = AlienLog(lone, 0, kStandard, kOutputText);
    EXPECT_TRUE(Contains(handMade, "none (a world described by hand)"));
    EXPECT_TRUE(Contains(handMade, "0 (Tundra)")) << handMade;
    EXPECT_TRUE(Contains(handMade, "1.75 g"));
}

TEST(AlienLog, EveryRuleSetShowsItsOwnBlock) {
    TempDir dir;
    Sector s = SmallSector(dir);
    SetFlag(s.races[0].abilities, 14);  // Night vision
    SetFlag(s.races[0].abilities, 10);  // Color blind
    s.write();
    struct Case {
        uint8_t game;
        const char* heading;
        std::vector<const char*> parts;  // stat names, a human-average value, derived figures, traits
    };
    const Case cases[] = {
        {kStandard, "Standard ratings", {"Social cohesion", "Abilities:", "Night vision"}},
        {kAlternity, "Alternity ability scores", {"Personality", "Stun 9", "Mortal 5", "Night vision"}},
        {kBattlelords, "Battlelords percentile scores", {"Manual Dexterity", "Intelligence Quotient", "Intuition"}},
        {kGurps, "GURPS attributes, 10 = average human",
         {"ST  DX  IQ  HT", "10  10  10  10", "HP 10", "Basic Speed 5.00", "Basic Move 5", "SM 0", "Advantages:",
          "Night Vision", "Disadvantages:", "Colorblindness"}},
        {kSpaceMaster, "Spacemaster stats", {"Self Discipline", "Empathy", "Quickness"}},
        {kFuzion, "Fuzion characteristics", {"INT", "TECH", "BODY", "MOVE", "Hits", "Stun", "Complications:", "Night Vision"}},
    };
    // A new rule set stops the build here until it has a case of its own.
    static_assert(std::size(cases) == kGameSystemCount, "a case for every rule set");
    for (const Case& c : cases) {
        const std::string log = AlienLog(s, 0, c.game, kOutputText);
        EXPECT_TRUE(Contains(log, std::string(display::GameSystemTitle(c.game)) + " rules")) << int(c.game);
        EXPECT_TRUE(Contains(log, c.heading)) << int(c.game) << "\n" << log;
        for (const char* part : c.parts) EXPECT_TRUE(Contains(log, part)) << int(c.game) << " " << part << "\n" << log;
        // No log may carry the heading of another rule set, so each heading in the table must be
        // unique to its own.
        for (const Case& other : cases) {
            if (other.game != c.game) {
                EXPECT_FALSE(Contains(log, other.heading)) << int(c.game);
            }
        }
    }
    EXPECT_FALSE(Contains(AlienLog(s, 0, kGurps, kOutputText), "Gurps"));

    // Strength follows size without a ceiling: a 900 kg, 6.6 m race is far stronger than ST 18,
    // with a size modifier and hit points to match; the other scales stay in their ranges.
    s.races[0].mass = 900;
    s.races[0].size = 660;
    s.races[0].body = 26;
    // Mind and speed at 0 test the lower end of the other scales, while body at 26 tests the upper
    // end of strength.
    s.races[0].mind = 0;
    s.races[0].speed = 0;
    s.write();
    // Works on the record itself, so no file is read here.
    const AbilityBlock gurps = RaceAbilities(s.races[0], kGurps);
    ASSERT_EQ(gurps.attributes[0].name, "ST");
    EXPECT_GE(std::stoi(gurps.attributes[0].value), 25);
    // Relies on hit points being the first derived figure; SM is looked up by name instead.
    EXPECT_EQ(gurps.derived[0].value, gurps.attributes[0].value);  // HP = ST
    const auto sm = std::find_if(gurps.derived.begin(), gurps.derived.end(), [](const Attribute& a) { return a.name == "SM"; });
    ASSERT_NE(sm, gurps.derived.end());
    // 660 cm is a little over 7 yards, which puts the race in the +4 step.
    EXPECT_EQ(sm->value, "+4");
    const AbilityBlock fuzion = RaceAbilities(s.races[0], kFuzion);
    for (const Attribute& a : fuzion.attributes) {
        const int v = std::stoi(a.value);
        // These two follow the body score and may pass 10; the other characteristics must stay
        // within 1 to 10 even for a score of 0.
        if (a.name == "STR" || a.name == "BODY") {
            EXPECT_GT(v, 10) << a.name;
        } else {
            EXPECT_TRUE(v >= 1 && v <= 10) << a.name << " " << v;
        }
    }
}

TEST(RuleSets, GurpsSizeModifierSteps) {
    struct Case {
        int16_t size_cm;
        const char* sm;
    };
    // Both sides of the 2-yard (182.88 cm) and 3-yard edges.
    for (const Case& c : {Case{182, "0"}, Case{183, "+1"}, Case{274, "+1"}, Case{275, "+2"}, Case{137, "-1"}, Case{20, "-5"}}) {
        // Only the size differs between the cases. 2 yards fall between 182 and 183 cm, 3 yards
        // (274.32 cm) between 274 and 275, and 137 cm is just under 1.5 yards (137.16 cm).
        AlienRecord r = Race(0, 5, 0, "");
        r.size = c.size_cm;
        const AbilityBlock b = RaceAbilities(r, kGurps);
        const auto sm = std::find_if(b.derived.begin(), b.derived.end(), [](const Attribute& a) { return a.name == "SM"; });
        ASSERT_NE(sm, b.derived.end());
        EXPECT_EQ(sm->value, c.sm) << c.size_cm;
    }
}

TEST(Html, TidyFindsNoErrorInTheLogsOfEveryRuleSet) {
    // The shell returns a status other than 0 when the tool isn't found, and the test is then
    // skipped, not failed.
    if (std::system("command -v tidy > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tidy is not installed (Debian package tidy; scripts/install-deps.sh installs it)";
    }
    TempDir dir;
    Sector s = SmallSector(dir);
    ColonyRecord colony;
    // Planet 3 is in system 1, so this colony adds to the race's page and not to the log of system
    // 0.
    colony.world_id = 3;
    colony.race_id = 0;
    colony.population = 12;
    colony.colony_type = 1;
    colony.starport = 2;
    s.colonies.push_back(colony);
    SetFlag(s.races[0].abilities, 14);
    s.write();
    for (uint8_t game = 0; game < kGameSystemCount; ++game) {
        const std::string system = dir.file("system.html"), race = dir.file("race.html");
        main_starlog(s.base, system, 0, game, kOutputHtml);
        write_alienlog(s.base, 0, game, kOutputHtml, race);
        for (const std::string& path : {system, race}) {
            const std::string report = dir.file("tidy.txt");
            // Tidy exits with 1 for warnings and 2 for errors, so a status of 0 rules out both.
            // Its messages go to the report, which is printed on failure.
            const int status = std::system(("tidy -e -q '" + path + "' > '" + report + "' 2>&1").c_str());
            EXPECT_EQ(status, 0) << int(game) << " " << path << "\n" << ReadText(report);
        }
    }
}
