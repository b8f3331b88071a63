#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "locatrix/search/command_line.h"
#include "locatrix/search/events.h"
#include "locatrix/search/form.h"
#include "locatrix/search/query.h"
#include "locatrix/search/route.h"
#include "locatrix/search/scan.h"
#include "locatrix/search/tables_out.h"
#include "locatrix/search/search.h"
#include "tests/locatrix/fixture.h"
#include "tests/support/temp_dir.h"

using namespace locatrix;

namespace {

// A query the test needs; one that does not parse fails the test with the parser's message.
Query Parse(std::string_view text) {
    Parsed p = ParseQuery(text);
    if (!p.query) throw std::runtime_error("'" + std::string(text) + "' does not parse: " + p.error->message());
    return std::move(*p.query);
}

// The sector and index are built once for the suite and shared through static members, because
// SetUpTestSuite runs before any test object exists. Tests treat them as read-only: a change to
// the files or the index would reach every test that runs later.
class Sector : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        base = dir->file("fx");
        fixture::Write(base);
        ix = new SectorIndex(OpenSectorIndex(base));
    }
    // The index goes first, while the files it was opened from still exist; deleting dir ends the
    // directory's life.
    static void TearDownTestSuite() {
        delete ix;
        delete dir;
    }
    // Turns a search into a short string such as "P2 M1", one letter for the kind and then the
    // record number. The rows keep their order, so a comparison also checks the sorting. Failures
    // come back as text too, with different prefixes for parsing and running, so a mismatch prints
    // its reason.
    static std::string Found(const std::string& text) {
        const Parsed p = ParseQuery(text);
        if (p.error) return "parse error: " + p.error->message();
        const SearchResult r = RunQuery(*ix, *p.query);
        if (!r.error.empty()) return "error: " + r.error;
        // Indexed by the numeric value of RowKind, so the letters must stay in the order of its
        // enumerators.
        static constexpr const char* kKinds[] = {"S", "P", "M", "R"};
        std::string out;
        for (const Row& row : r.rows) out += (out.empty() ? "" : " ") + std::string(kKinds[int(row.kind)]) + std::to_string(row.record);
        return out;
    }
    static inline TempDir* dir = nullptr;
    static inline std::string base;
    static inline SectorIndex* ix = nullptr;
};

// What expected holds depends on the test: a list of records as Found writes it, the word a parse
// error must name, or the leading cells of CSV rows.
struct Case {
    const char* query;
    const char* expected;
};

// Every system and world field finds something here, so a field whose value the index
// leaves unread finds nothing and fails (see EveryFieldIsTriedOnEachPath).
const Case kFindCases[] = {
    // star type by letter (M is several codes; a companion counts), class, count, name
    {"find=systems star.type=G", "S0 S5"},
    {"find=systems star.type=M", "S1 S2 S7"},
    {"find=systems star.type=Nebula", "S4"},
    {"find=systems star.class=II", "S6"},
    {"find=systems stars=2", "S2"},
    {"system.name=hom", "S0"},
    {"system.name=HOM", "S0"},
    {"name=DEEP", "P2"},
    {"name=o", "P2"},  // the name ends in Ø: accents fold away
    // world fields; a world word alone asks for planets
    {"type=Ocean", "P2"},
    {"find=worlds type=Ocean", "P2 M1"},
    {"moon.type=Ocean", "M1"},
    {"temperature=0..30", "P0 P2"},
    {"temperature=15", "P0"},
    {"temperature=..-50", "P1 P3 P5"},
    {"atmosphere=Vacuum", "P5"},
    {"composition=\"Carbon Dioxyde\"", "P4"},
    {"water=90..", "P2"},
    {"char.any=\"High Radiation Level\",Microbes", "P0 P4"},
    {"char.all=19,6", "P0"},
    {"char.none=Int.Lifeforms", "P1 P2 P3 P5"},
    {"life=yes", "P0 P4"},
    {"find=moons name=wet", "M1"},
    {"colony=yes", "P2"},
    {"colony.owner=0", "P2"},
    {"colony.owner=1", ""},
    {"lane=main", "P0 P2"},
    {"find=worlds trade.lane=minor makes=crystals", "P2"},
    {"market=food", "P2"},
    {"market=gems", ""},
    {"fleet.base=0", "P2"},
    {"fleet.base=1", ""},
    {"find=systems fleet.base=1,0", "S1"},
    // race fields: races by default, or the planets they were born on
    {"race.tech=7..", "R0"},
    {"race.government=Tribalism", "R1"},
    {"find=planets race.militancy=15..", "P4"},
    {"find=races temperature=40..", "R1"},
    // a system has a matching world or race; "!" asks that none has
    {"find=systems type=\"Gas Giant\"", "S0 S2"},
    {"find=systems !race.militancy=15..", "S0 S1 S2 S4 S5 S6 S7"},
    {"find=planets !type=\"Gas Giant\" temperature=..0", "P5"},
    {"find=worlds habitable=yes", "P0 P2 M1"},
    {"find=worlds gravity=0.9..1.1 breathable=yes", "P0"},
};

TEST_F(Sector, EachKindOfCriterionFindsTheKnownRecords) {
    for (const Case& c : kFindCases) EXPECT_EQ(Found(c.query), c.expected) << c.query;
}

TEST_F(Sector, VerdictsOfTheDisplayModule) {
    EXPECT_EQ(Found("find=worlds breathable=yes"), "P0 P2 M1");
    // S2 has only a gas giant for a planet and gets in through its moon M1.
    EXPECT_EQ(Found("find=systems breathable=yes"), "S0 S1 S2");
    // Surface gravity grows with diameter times density. P2 is as dense as P0 but has a diameter
    // of 9000 against 12742, so it reaches about 0.71 of P0's gravity and stays out.
    EXPECT_EQ(Found("gravity=0.9..1.1"), "P0");
}

TEST_F(Sector, WithinIncludesTheSystemExactlyAtTheRadius) {
    EXPECT_EQ(Found("find=systems within=5:system:0"), "S0 S1 S7 S5");  // nearest first
    // S5 is at sqrt(3² + 4²) = 5 pc, so a slightly smaller radius must lose it and nothing else.
    EXPECT_EQ(Found("find=systems within=4.99:system:0"), "S0 S1 S7");
    EXPECT_EQ(Found("find=systems within=0:3,0,0"), "S1");
    // A planet is as far away as its system: P0 and P1 are at 0 pc, P2 at 3.
    EXPECT_EQ(Found("find=planets within=3:system:0"), "P0 P1 P2");
    // The parser accepts any system number; whether the sector has it comes out when the query
    // runs.
    EXPECT_EQ(Found("find=systems within=5:system:99"), "error: System 99 is not in the sector.");
}

TEST_F(Sector, NearestKeepsTheNClosestMatches) {
    // The centre itself counts as a match at distance 0 and takes one of the two places.
    EXPECT_EQ(Found("find=systems nearest=2:system:0"), "S0 S1");
    // The criteria apply before the count. S4 at 0 pc and S3 at 3 pc are nearer but have no gas
    // giant, so they use up no place; S2 at 6 pc beats S0 at 12.
    EXPECT_EQ(Found("find=systems type=\"Gas Giant\" nearest=1:12,0,0"), "S2");
    // Fewer matches than asked: all of them, however far.
    EXPECT_EQ(Found("find=systems star.class=II nearest=3:system:0"), "S6");
}

TEST_F(Sector, ResultColumnsCarryTheValuesTheQueryUsed) {
    const Query q = Parse("type=Ocean temperature=0..30 within=10:system:0");
    const SearchResult r = RunQuery(*ix, q);
    ASSERT_EQ(r.rows.size(), 1u);
    std::map<std::string, std::string> cells;
    for (const Column& c : r.columns) cells[c.header] = CellOf(*ix, q, r.rows[0], c).text;
    EXPECT_EQ(cells["planet"], "2");
    EXPECT_EQ(cells["system"], "1");
    EXPECT_EQ(cells["type"], "Ocean");
    EXPECT_EQ(cells["Temperature (°C)"], "25");
    EXPECT_EQ(cells["stars"], "M5 V");
    EXPECT_EQ(cells["distance (pc)"], "3.00");
}

TEST_F(Sector, RouteThatExists) {
    // Neighbours on this line are exactly 3 pc apart, so the route exists only if a jump equal to
    // the limit is allowed.
    const Route r = FindRoute(*ix, 0, 3, 3);
    ASSERT_TRUE(r.error.empty()) << r.error;
    std::vector<int32_t> hops;
    for (const Hop& h : r.hops) hops.push_back(h.system);
    EXPECT_EQ(hops, (std::vector<int32_t>{0, 1, 2, 3}));
    // Hop 0 is the start, jump is the length of the leg that reached a hop, and total is the sum
    // so far: 3 + 3 + 3 = 9.
    EXPECT_DOUBLE_EQ(r.hops.back().total, 9.0);
    EXPECT_DOUBLE_EQ(r.hops[1].jump, 3.0);
}

// S0 to S2: straight on through S1 (6 pc) or round by S7 (7.21 pc). Lanes round by S7 draw the
// route there when they are main, not when they are only minor; the parsecs are still parsecs.
TEST(RoutePrefersLanes, WhereTheLaneIsNotMuchLonger) {
    TempDir dir;
    const std::string base = dir.file("fx");
    fixture::Write(base);
    auto systems = [](const Route& r) {
        std::vector<int32_t> hops;
        for (const Hop& h : r.hops) hops.push_back(h.system);
        return hops;
    };
    const SectorIndex plain = OpenSectorIndex(base);
    for (const auto& [kind, expected] : {std::pair{lane_kind::kMain, std::vector<int32_t>{0, 7, 2}},
                                         std::pair{lane_kind::kMinor, std::vector<int32_t>{0, 1, 2}}}) {
        const Lanes lanes = LanesOf({{0, 1, 300000, lane_kind::kMain}, {0, 7, 1, kind}, {2, 7, 1, kind}});
        const Route r = FindRoute(plain, 0, 2, 4, nullptr, &lanes);
        EXPECT_EQ(systems(r), expected) << int(kind);
        EXPECT_NEAR(r.hops.back().total, kind == lane_kind::kMain ? 2 * std::sqrt(13.0) : 6.0, 1e-9);
        EXPECT_EQ(r.hops[1].lane, lane_kind::kMain);  // S0-S7 in the first case, S0-S1 in the second
        EXPECT_EQ(r.hops[2].lane, kind == lane_kind::kMain ? lane_kind::kMain : lane_kind::kTrace);
    }

    // The command line takes the lanes from the stored trade file, and says when there is none.
    TradeFile trade = *ReadTradeFile(base);
    trade.lanes = {{0, 1, 300000, lane_kind::kMain}, {0, 7, 300000, lane_kind::kMain}, {2, 7, 300000, lane_kind::kMain}};
    WriteTradeFile(base, trade);
    auto route = [&](std::vector<std::string> extra, std::string& err) {
        std::vector<std::string> args = {"--route", "0", "2", "--jump", "4"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(base);
        std::ostringstream out, e;
        EXPECT_EQ(RunCommandLine(ParseCommandLine(args), out, e), 0) << e.str();
        err = e.str();
        std::string got;
        std::istringstream lines(out.str());
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) got += line.substr(line.find(',') + 1, line.find(',', line.find(',') + 1) - line.find(',') - 1);
        return got;
    };
    std::string err;
    EXPECT_EQ(route({"--prefer-lanes"}, err), "072");
    EXPECT_EQ(err, "");
    EXPECT_EQ(route({}, err), "012");
    std::remove((base + ".trd").c_str());
    EXPECT_EQ(route({"--prefer-lanes"}, err), "012");
    EXPECT_NE(err.find("has no current trade"), std::string::npos) << err;
    std::ostringstream out, e;
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--find", "type=Ocean", "--prefer-lanes", base}), out, e), 2);
}

TEST_F(Sector, RouteThatDoesNotExistSaysWhy) {
    // The line of systems can be followed as far as S4 at x = 12, but S6 at x = 20 is 8 pc
    // further.
    const Route r = FindRoute(*ix, 0, 6, 3);
    EXPECT_TRUE(r.hops.empty());
    EXPECT_EQ(r.error, "No route from system 0 to system 6 with jumps of at most 3 parsecs.");
    EXPECT_EQ(FindRoute(*ix, 0, 42, 3).error, "System 42 is not in the sector.");
    EXPECT_EQ(FindRoute(*ix, 0, 1, 0).error, "The jump must be more than 0 parsecs.");
}

TEST_F(Sector, RouteAvoidsSystemsThatFailTheQuery) {
    // Straight on through S1 (6 pc); S1 has an ocean world, so round by S7 (2 x 3.61 pc). The
    // goal S2 has an ocean moon itself and is still reached: the ends are the user's choice.
    std::vector<int32_t> hops;
    for (const Hop& h : FindRoute(*ix, 0, 2, 4).hops) hops.push_back(h.system);
    EXPECT_EQ(hops, (std::vector<int32_t>{0, 1, 2}));
    const Query avoid = Parse("!type=Ocean");
    const Route r = FindRoute(*ix, 0, 2, 4, &avoid);
    hops.clear();
    for (const Hop& h : r.hops) hops.push_back(h.system);
    EXPECT_EQ(hops, (std::vector<int32_t>{0, 7, 2}));
    EXPECT_NEAR(r.hops.back().total, 2 * std::sqrt(13.0), 1e-9);
    const Query giants = Parse("type=\"Gas Giant\"");
    EXPECT_EQ(FindRoute(*ix, 0, 3, 3, &giants).error,
              "No route from system 0 to system 3 with jumps of at most 3 parsecs through systems that match the query.");
}

// The error must name the whole word as the user typed it, even when just a part is bad, as with
// the empty entry in "Microbes,,4" or the reversed range 30..0. Good words before it are not
// named: "type=Ocean noequals" reports "noequals".
TEST(Query, MalformedQueriesNameTheWord) {
    const Case cases[] = {
        {"type=Oceanx", "type=Oceanx"},
        {"temperature=a..b", "temperature=a..b"},
        {"temperature=30..0", "temperature=30..0"},
        {"tempx=3", "tempx=3"},
        {"within=6:system:", "within=6:system:"},
        {"within=6", "within=6"},
        {"breathable=maybe", "breathable=maybe"},
        {"type=Ocean noequals", "noequals"},
        {"nearest=0:system:1", "nearest=0:system:1"},
        {"find=stars", "find=stars"},
        {"type=", "type="},
        {"char.any=Microbes,,4", "char.any=Microbes,,4"},
    };
    for (const Case& c : cases) {
        const Parsed p = ParseQuery(c.query);
        // Stops the test here on a query that parsed, because the next lines read through p.error.
        ASSERT_TRUE(p.error) << c.query;
        EXPECT_EQ(p.error->word, c.expected) << c.query;
        EXPECT_TRUE(p.error->message().starts_with("Cannot read '" + std::string(c.expected) + "' in the query: "))
            << p.error->message();
    }
}

TEST(Query, FormComposesWordsTheParserReads) {
    FormState form;
    form.subject = Subject::Worlds;
    // Each entry has a field and two texts, the second being the upper end of a range. A missing
    // end leaves that side open, so "" and "1.5" give ..1.5. Water has neither and gives no word,
    // which is why six entries make five criteria further down.
    form.entries = {{FieldId::WorldType, "Gas Giant", ""}, {FieldId::Temperature, "0", "30"},
                    {FieldId::Gravity, "", "1.5"},         {FieldId::RaceTech, "7", ""},
                    {FieldId::Water, "", ""},              {FieldId::Breathable, "yes", ""}};
    form.withinRadius = "6", form.withinPlace = "system:12";
    const std::string text = ComposeQuery(form);
    EXPECT_EQ(text, "find=worlds type=\"Gas Giant\" temperature=0..30 gravity=..1.5 race.tech=7.. breathable=yes "
                    "within=6:system:12");
    // The composed text goes back through the parser, so quoting and open ranges must mean the
    // same on both sides. The place and radius are held in within, not among the criteria.
    const Parsed p = ParseQuery(text);
    // The message is evaluated only if the check fails, so p.error is not read when parsing
    // succeeded.
    ASSERT_TRUE(p.query) << p.error->message();
    EXPECT_EQ(p.query->subject, Subject::Worlds);
    EXPECT_EQ(p.query->criteria.size(), 5u);
    EXPECT_EQ(p.query->within->centre.system, 12);
}

// The page names are the browser's, not the query's: races are on "aliens" and systems on "stars".
// The sector's base path comes last.
TEST(Query, BrowserArgumentsNameThePageOfTheRow) {
    EXPECT_EQ(BrowserArguments(Row{RowKind::Moon, 7, NAN}, "data/kors"),
              (std::vector<std::string>{"--page", "moons", "--record", "7", "data/kors"}));
    EXPECT_EQ(BrowserArguments(Row{RowKind::Race, 1, NAN}, "k")[1], "aliens");
    EXPECT_EQ(BrowserArguments(Row{RowKind::System, 1, NAN}, "k")[1], "stars");
}

// Queries whose every kind of column and criterion the faster ways of answering must write
// exactly as the whole index does.
const char* const kSameAnswers[] = {
    "type=Ocean temperature=0..30",
    "find=worlds type=Ocean",
    "find=moons name=wet",
    "find=planets name=deep",
    "find=worlds breathable=yes habitable=no gravity=0..5",
    "find=planets life=yes char.any=4,6 char.all=19 !char.none=4 colony=no",
    "find=planets colony.owner=0 atmosphere=Standard composition=2 water=90..",
    "find=planets race.tech=7.. race.government=4 race.name=vel",
    "find=planets !race.militancy=15..",
    "find=planets !race.militancy=15.. star.type=G,M stars=1 system.name=hom",
    "find=moons star.type=K !type=Stony",
    "find=worlds star.class=V temperature=-200..200",
    "find=systems type=\"Gas Giant\"",
    "find=systems star.type=G,M stars=1 system.name=hom",
    "find=systems !race.militancy=15.. star.class=V",
    "find=systems race.tech=..8 race.name=vel",
    "find=races habitable=yes",
    "find=worlds lane=major trade.makes=food,crystals",
    "find=planets trade.market=food",
    "find=systems fleet.base=0 star.type=M",
    "find=worlds fleet.base=0 colony=yes",
};

// The field a query word names, "" for find=, within= and the like.
const FieldDef* FieldOfWord(std::string word) {
    if (word.starts_with("!")) word.erase(0, 1);
    for (const char* prefix : {"planet.", "moon."})
        if (word.starts_with(prefix)) word.erase(0, std::string_view(prefix).size());
    const std::string key = word.substr(0, word.find('='));
    for (const FieldDef& f : Fields())
        if (key == f.key || (!f.alias.empty() && key == f.alias)) return &f;
    return nullptr;
}

template <typename Queries>
bool Tried(const Queries& queries, const FieldDef& field) {
    for (const auto& q : queries)
        for (const std::string& word : SplitWords(q))
            if (FieldOfWord(word) == &field) return true;
    return false;
}

// A system or world field reads its value from the index and, in a scan, from the record's
// bytes: each has a case that finds records through the index and one that compares the two.
TEST(Query, EveryFieldIsTriedOnEachPath) {
    std::vector<std::string> found;
    for (const Case& c : kFindCases)
        if (*c.expected) found.push_back(c.query);
    for (const FieldDef& f : Fields()) {
        if (f.scope == Scope::Race) continue;  // races are read whole
        EXPECT_TRUE(Tried(found, f)) << f.key << " has no case in kFindCases that finds something";
        EXPECT_TRUE(Tried(kSameAnswers, f)) << f.key << " has no case in kSameAnswers";
    }
}

std::string IndexCsv(const SectorIndex& index, const std::string& text) {
    const Query q = Parse(text);
    std::ostringstream out;
    WriteResultCsv(out, index, q, RunQuery(index, q));
    return out.str();
}

// The fixture with damage a reader must survive: a planet of a system the sector lacks with
// a race it lacks, and moons of planets it lacks.
std::string DamagedCopy(const TempDir& dir) {
    const std::string base = dir.file("damaged");
    fixture::Write(base);
    // Opened to extend the finished fixture: its planets keep numbers 0 to 5, so the lost one
    // becomes number 6, which a moon and a race below link to.
    RecordFile<PlanetRecord> planets(base + PlanetRecord::kExtension, RecordFile<PlanetRecord>::Mode::ReadWrite);
    PlanetRecord lost = fixture::Planet(99, fixture::Body{12, 3, 2, 20, 90, 9000, 10, 1.0f});
    // Sets the same flag as the fixture's planets with races, so the planet claims a race while
    // its link, 50, is past the last one.
    SetFlag(lost.characteristics, 19);
    lost.alien_id = 50;
    lost.name = "Lost";
    planets.append(lost);
    planets.close();
    RecordFile<MoonRecord> moons(base + MoonRecord::kExtension, RecordFile<MoonRecord>::Mode::ReadWrite);
    moons.append(fixture::Moon(6, fixture::Body{12, 3, 2, 20, 90, 2000, 10, 1.0f}));
    moons.append(fixture::Moon(-3, fixture::Body{12, 3, 2, 20, 90, 2000, 10, 1.0f}));
    moons.close();
    // Races born on the lost planet and, through a negative link, on P4.
    RecordFile<AlienRecord> races(base + AlienRecord::kExtension, RecordFile<AlienRecord>::Mode::ReadWrite);
    races.append(fixture::Race(6, 2, 3, 1));
    races.append(fixture::Race(-4, 5, 3, 1));
    races.close();
    return base;
}

TEST_F(Sector, ScanWritesWhatTheIndexWrites) {
    for (const std::string& at : {base, DamagedCopy(*dir)}) {
        const SectorIndex whole = OpenSectorIndex(at);
        for (const char* text : kSameAnswers) {
            const Query q = Parse(text);
            if (!CanScan(q)) continue;
            std::ostringstream scanned;
            ScanToCsv(at, q, scanned);
            EXPECT_EQ(scanned.str(), IndexCsv(whole, text)) << text << " on " << at;
        }
    }
    EXPECT_FALSE(CanScan(Parse("type=Ocean within=5:system:0")));
    EXPECT_FALSE(CanScan(Parse("find=systems type=Ocean")));
    EXPECT_FALSE(CanScan(Parse("find=races race.tech=1..")));
    std::ostringstream out;
    EXPECT_THROW(ScanToCsv(dir->file("missing"), Parse("type=Ocean"), out), IoError);
}

// The window opens with the systems and planets and reads the moons and verdicts afterwards;
// the index it ends with answers as one read whole.
TEST_F(Sector, IndexCompletedLaterAnswersAsTheWholeOne) {
    const std::string damaged = DamagedCopy(*dir);
    for (const std::string& at : {base, damaged}) {
        const SectorIndex whole = OpenSectorIndex(at);
        for (const IndexParts first : {IndexParts{false, false}, IndexParts{true, false}, IndexParts{false, true}}) {
            SectorIndex later = OpenSectorIndex(at, first);
            EXPECT_EQ(later.moonRecords, whole.moons.size());
            AdoptRest(later, ReadIndexRest(at, first, later.planets.size()));
            for (const char* text : kSameAnswers) EXPECT_EQ(IndexCsv(later, text), IndexCsv(whole, text)) << text;
        }
    }
    // An index without moons or verdicts refuses a query that needs them rather than answer short.
    const SectorIndex first = OpenSectorIndex(base, {false, false});
    EXPECT_THROW(RunQuery(first, Parse("find=moons type=Ocean")), std::logic_error);
    EXPECT_THROW(RunQuery(first, Parse("breathable=yes")), std::logic_error);
    EXPECT_EQ(RunQuery(first, Parse("type=Ocean")).rows.size(), 1u);
}

TEST_F(Sector, CommandLineExitStatus) {
    auto run = [](std::vector<std::string> args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int status = RunCommandLine(ParseCommandLine(args), o, e);
        out = o.str(), err = e.str();
        return status;
    };
    std::string out, err;
    EXPECT_EQ(run({"--find", "type=Ocean", base + ".sun"}, out, err), 0);
    EXPECT_EQ(out.substr(0, out.find("\r\n")), "planet,system,name,x_pc,y_pc,z_pc,stars,type");
    EXPECT_EQ(run({"--find", "type=Ocean temperature=hot", base}, out, err), 2);
    EXPECT_EQ(err, "locatrix: Cannot read 'temperature=hot' in the query: expected a number or a range such as 0..30\n");
    EXPECT_EQ(run({"--route", "0", "6", "--jump", "3", base}, out, err), 1);
    EXPECT_EQ(run({"--route", "Home", "3", "--jump", "3", base}, out, err), 0);
    // A name in any case, or the start of only one name, stands for its system.
    for (const char* from : {"home", "HO"}) EXPECT_EQ(run({"--route", from, "3", "--jump", "3", base}, out, err), 0) << from;
    EXPECT_EQ(run({"--route", "Nowhere", "3", "--jump", "3", base}, out, err), 1);
    EXPECT_EQ(err, "locatrix: there is no system \"Nowhere\" in the sector\n");
    EXPECT_EQ(run({"--route", "0", "3", base}, out, err), 2);
    EXPECT_EQ(run({"--find", "type=Ocean", dir->file("missing")}, out, err), 2);
    EXPECT_NE(err.find("no sector"), std::string::npos) << err;
}

// The command line reads only the files and verdicts its query needs: each of these needs moons
// or verdicts that a planets-only index would lack.
TEST_F(Sector, CommandLineReadsWhatItsQueryNeeds) {
    const Case cases[] = {
        {"find=systems breathable=yes", "0 1 2"},      // S2 through its moon
        {"find=worlds type=Ocean", "planet 2 moon 1"},
        {"moon.type=Ocean gravity=0.3..", "1"},
        {"find=races habitable=yes", "0"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        ASSERT_EQ(RunCommandLine(ParseCommandLine({"--find", c.query, base}), out, err), 0) << err.str();
        std::istringstream lines(out.str());
        std::string line, got;
        std::getline(lines, line);  // header
        while (std::getline(lines, line)) {
            // Keeps the cells that identify a row. Rows for worlds start with their kind, so the
            // cut is at the second comma: "planet,2,1,..." becomes "planet,2". Other rows are cut
            // at the first comma.
            const size_t cut = line.find(',', line.starts_with("planet,") || line.starts_with("moon,") ? line.find(',') + 1 : 0);
            got += (got.empty() ? "" : " ") + line.substr(0, cut);
        }
        std::replace(got.begin(), got.end(), ',', ' ');
        EXPECT_EQ(got, c.expected) << c.query;
    }
    std::ostringstream out, err;
    // S1 has the breathable planet P2 and is the only way on from S0 with 3 pc jumps, so the route
    // fails only if the verdicts were read for the --through query too.
    ASSERT_EQ(RunCommandLine(ParseCommandLine({"--route", "0", "3", "--jump", "3", "--through", "!breathable=yes", base}),
                             out, err),
              1);
    EXPECT_NE(err.str().find("No route from system 0 to system 3"), std::string::npos) << err.str();
}

}  // namespace

// Events of the chronicle by kind, race, system and years; "changed-hands ... systems" gives
// the systems that changed hands in the years asked, once each.
TEST(Events, QueriesPickTheirEventsAndSystems) {
    Chronicle c;
    const auto event = [](EventKind k, int year, uint16_t race, int32_t system) {
        Event e;
        e.kind = k;
        e.year = year;
        e.race = race;
        e.system = system;
        return e;
    };
    c.events = {event(EventKind::kColonyFounded, 2200, 1, 5), event(EventKind::kColonyCaptured, 2250, 2, 5),
                event(EventKind::kColonyBreaksAway, 2300, 1, 7), event(EventKind::kColonyCaptured, 2300, 2, 5),
                event(EventKind::kWarDeclared, 2300, 2, -1)};
    struct Case {
        std::string query;
        size_t events;
    };
    for (const Case& k : {Case{"", 5}, Case{"changed-hands", 3}, Case{"changed-hands after=2250", 2},
                          Case{"kind=colony-captured,war-declared from=2300", 2}, Case{"race=1", 2},
                          Case{"system=5 before=2300", 2}, Case{"colony-founded to=2200", 1}}) {
        std::string error;
        const auto q = ParseEventQuery(k.query, error);
        ASSERT_TRUE(q) << k.query << ": " << error;
        EXPECT_EQ(MatchingEvents(c, *q).size(), k.events) << k.query;
    }
    for (const char* bad : {"kind=plague", "race=x", "after=", "colour=red"}) {
        std::string error;
        EXPECT_FALSE(ParseEventQuery(bad, error)) << bad;
        EXPECT_NE(error.find("changed-hands"), std::string::npos) << "the error lists the kinds";
    }
    std::string error;
    std::ostringstream out;
    WriteEventsCsv(out, "no-such-sector", c, *ParseEventQuery("changed-hands after=2200 systems", error));
    EXPECT_EQ(out.str(), "system_id,system,events,first_year,last_year\r\n5,system 5,2,2250,2300\r\n"
                         "7,system 7,1,2300,2300\r\n");
}
