#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "fixture.h"
#include "sector/codes.h"
#include "tharnex/document.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every element we open is closed in order (void elements aside), and no text holds a raw
// bracket.
::testing::AssertionResult WellFormedHtml(const std::string& html) {
    const std::string doctype = "<!DOCTYPE html>";
    if (html.rfind(doctype, 0) != 0) return ::testing::AssertionFailure() << "no doctype";
    if (!Contains(html, "<meta charset=\"utf-8\">")) return ::testing::AssertionFailure() << "no charset";
    std::vector<std::string> open;
    size_t pos = doctype.size();
    while (pos < html.size()) {
        const size_t lt = html.find('<', pos);
        const std::string text = html.substr(pos, (lt == std::string::npos ? html.size() : lt) - pos);
        if (text.find('>') != std::string::npos) return ::testing::AssertionFailure() << "raw > in: " << text;
        if (lt == std::string::npos) break;
        const size_t gt = html.find('>', lt);
        if (gt == std::string::npos) return ::testing::AssertionFailure() << "unterminated tag";
        const std::string tag = html.substr(lt + 1, gt - lt - 1);
        if (tag.find('<') != std::string::npos) return ::testing::AssertionFailure() << "raw < in: " << tag;
        const bool closing = !tag.empty() && tag[0] == '/';
        const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" >", closing ? 1 : 0) - (closing ? 1 : 0));
        if (name != "meta" && name != "br") {
            if (closing) {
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

TEST(StarLog, TextHoldsTheSystemItsStarsPlanetsMoonsAndNatives) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string path = dir.file("sol.log");
    main_starlog(s.base, path, 0, kStandard, kOutputText);
    const std::string log = ReadText(path);
    for (const char* part : {"Rim <Alpha> & \"Co\"", "Sol<&>", "X 10  Y 10  Z 10", "G2 V", "Rule set:", "Standard",
                             "Planet 0: Terran", "Terra \"Prime\" <b>", "1.00 g", "365 days", "Nitrogen/Oxygen",
                             "Int. Lifeforms [0]", "Moon 0: Rock", "Planet 1: Gas Giant", "Very High", "Moon 1: Ring",
                             "Planet 2: Stony", "0.100 A.U. width", "Native race: Zor<&>\"k\" [0]", "Standard ratings",
                             "Boiling Point:", "100 \xC2\xB0" "C", "Equator:", "NA"}) {
        EXPECT_TRUE(Contains(log, part)) << part;
    }
    // Planets follow the orbit order of the star.
    EXPECT_LT(log.find("Planet 0:"), log.find("Planet 1:"));
    EXPECT_LT(log.find("Planet 1:"), log.find("Planet 2:"));
    EXPECT_FALSE(Contains(log, "Planet 3:"));
}

TEST(StarLog, GasBodiesShowNoEquatorOrPolarSwing) {
    // Planet 0 is Terran, planet 1 a gas body of each kind.
    for (uint8_t type : {planet::kGasGiant, planet::kBrownDwarf}) {
        TempDir dir;
        Sector s = SmallSector(dir);
        s.planets[1].planet_type = type;
        s.write();
        const std::string path = dir.file("sol.log");
        main_starlog(s.base, path, 0, kStandard, kOutputText);
        const std::string log = ReadText(path);
        const size_t terran = log.find("Planet 0:"), gas = log.find("Planet 1:"), belt = log.find("Planet 2:");
        ASSERT_TRUE(terran != std::string::npos && gas != std::string::npos && belt != std::string::npos);
        const std::string terranPart = log.substr(terran, gas - terran);
        const std::string gasPart = log.substr(gas, belt - gas);
        for (const char* label : {"Equator:", "Polar:"}) {
            const auto value = [&](const std::string& part) {
                const size_t at = part.find(label);
                return at == std::string::npos ? std::string() : part.substr(at, part.find('\n', at) - at);
            };
            EXPECT_TRUE(value(gasPart).ends_with(" NA")) << int(type) << " " << value(gasPart);
            EXPECT_FALSE(value(terranPart).ends_with(" NA")) << value(terranPart);
        }
    }
}

TEST(Html, CharactersXmlForbidsBecomeReplacementCharacters) {
    EXPECT_EQ(HtmlEscape("a\x01" "b\x1F" "c"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c");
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
    EXPECT_FALSE(Contains(html, "<b>"));
    EXPECT_TRUE(Contains(html, "Fuzion attributes"));

    std::ostringstream alien;
    main_alienlog(s.base, 0, kGurps, kOutputHtml, alien);
    EXPECT_TRUE(WellFormedHtml(alien.str()));
    EXPECT_TRUE(Contains(alien.str(), "<title>Alien log: Zor&lt;&amp;&gt;&quot;k&quot;</title>"));
}

TEST(StarLog, PrintingGoesToTheSinkAndFailsClearlyWithoutOne) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    set_print_sink({});
    EXPECT_THROW(main_starlog(s.base, "", 1, kStandard, kOutputPrinter), Error);
    std::string printedTitle, printed;
    set_print_sink([&](const std::string& title, const std::string& text) {
        printedTitle = title;
        printed = text;
    });
    main_starlog(s.base, "", 1, kStandard, kOutputPrinter);
    set_print_sink({});
    EXPECT_TRUE(Contains(printedTitle, "System log"));
    EXPECT_TRUE(Contains(printed, "K5 V"));
    EXPECT_TRUE(Contains(printed, "Planet 3: Jungle"));
}

TEST(StarLog, RefusesWhatItCannotWriteWithoutCreatingAFile) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string path = dir.file("x.log");
    EXPECT_THROW(main_starlog(s.base, path, 4, kStandard, kOutputText), Error);   // past the last system
    EXPECT_THROW(main_starlog(s.base, path, -1, kStandard, kOutputText), Error);
    EXPECT_THROW(main_starlog(s.base, path, 0, 6, kOutputText), Error);          // no such rule set
    EXPECT_THROW(main_starlog(s.base, path, 0, kStandard, 3), Error);            // no such output
    EXPECT_THROW(main_starlog(s.base, "", 0, kStandard, kOutputText), Error);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::ostringstream out;
    EXPECT_THROW(main_alienlog(s.base, 2, kStandard, kOutputText, out), Error);
    EXPECT_THROW(main_alienlog(s.base, 0, kStandard, kOutputPrinter, out), Error);
    EXPECT_TRUE(out.str().empty());
    EXPECT_THROW(main_starlog(s.base, dir.file("no/such/dir.log"), 0, kStandard, kOutputText), IoError);
}

TEST(AlienLog, AFailedFileWriteNamesTheFileAndTheCause) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    write_alienlog(s.base, 0, kStandard, kOutputHtml, dir.file("zor.html"));
    EXPECT_EQ(ReadText(dir.file("zor.html")), AlienLog(s, 0, kStandard, kOutputHtml));
    try {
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
    s.races[0].lifespan = 200;
    s.write();
    const std::string log = AlienLog(s, 0, kStandard, kOutputText);
    for (const char* part : {"Zor<&>\"k\"", "Humanoid", "Carbon", "Land-dwelling", "1 -Legs", "2 -Arms",
                             "Acute vision", "Immortal", "Democracy", "Monotheism (F)", "Terra \"Prime\" <b>",
                             "Sol<&>", "X 10  Y 10  Z 10", "Spatial Age:", "40", "Standard ratings"}) {
        EXPECT_TRUE(Contains(log, part)) << part;
    }
    // A race of the Alien Generator lives on a world of no system.
    TempDir gen;
    Sector lone;
    lone.base = gen.file("temp0");
    PlanetRecord world = World(-1, 10, 0, 0, 0, 2, 15, 0);
    lone.planets.push_back(world);
    lone.races.push_back(Race(0, 3, 0, ""));
    lone.write();
    EXPECT_TRUE(Contains(AlienLog(lone, 0, kStandard, kOutputText), "none (a world described by hand)"));
}

TEST(AlienLog, EveryRuleSetShowsItsOwnBlock) {
    TempDir dir;
    Sector s = SmallSector(dir);
    s.write();
    struct Case {
        uint8_t game;
        const char* heading;
        const char* attribute;
        const char* typical;
    };
    const Case cases[] = {
        {kStandard, "Standard ratings", "Social cohesion:", "Body:                 10"},
        {kAlternity, "Alternity attributes (4..16, typical human 9)", "Personality:", "Strength:             9"},
        {kBattlelords, "Battlelords attributes (1..100, typical human 50)", "Aggression:", "Strength:             50"},
        {kGurps, "Gurps attributes (3..20, typical human 10)", "Perception:", "Strength:             10"},
        {kSpaceMaster, "SpaceMaster attributes (1..100, typical human 50)", "Discipline:", "Strength:             50"},
        {kFuzion, "Fuzion attributes (1..10, typical human 5)", "Technique:", "Strength:             5"},
    };
    for (const Case& c : cases) {
        const std::string log = AlienLog(s, 0, c.game, kOutputText);
        EXPECT_TRUE(Contains(log, std::string(GameSystemName(c.game)) + " rules")) << int(c.game);
        EXPECT_TRUE(Contains(log, c.heading)) << int(c.game);
        EXPECT_TRUE(Contains(log, c.attribute)) << int(c.game);
        EXPECT_TRUE(Contains(log, c.typical)) << int(c.game) << "\n" << log;
        for (const Case& other : cases) {
            if (other.game != c.game) {
                EXPECT_FALSE(Contains(log, other.heading)) << int(c.game);
            }
        }
    }
    // Scales hold at the extremes: a huge, slow-witted race stays inside each range.
    s.races[0].body = 26;
    s.races[0].mind = 0;
    s.races[0].speed = 0;
    s.write();
    EXPECT_TRUE(Contains(AlienLog(s, 0, kFuzion, kOutputText), "Strength:             10"));
    EXPECT_TRUE(Contains(AlienLog(s, 0, kFuzion, kOutputText), "Reflexes:             1"));
    EXPECT_TRUE(Contains(AlienLog(s, 0, kGurps, kOutputText), "Intelligence:         4"));
}
