/*
 * Drives the forge from typed choices to stored records and checks each stage on its own. Option
 * texts become a Choice, RollSystem or GenerateForged turns a Choice, the tables and a seed into a
 * SystemUnit, and that unit is then appended to a sector by KeepSystem or described by Overview
 * and SystemLog. The batch test runs the whole chain through RunCommandLine and reads its exit
 * code and output. Tests that touch a sector work in their own temporary directory, and
 * "unchanged" there means equal file bytes before and after.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <map>
#include <sstream>

#include "browser/session.h"
#include "browser/tharnex_library.h"
#include "sector/codes.h"
#include "sysforge/forge/choices.h"
#include "sysforge/forge/command_line.h"
#include "sysforge/forge/keep.h"
#include "sysforge/forge/preview.h"
#include "sysforge/forge/roll.h"
#include "tests/generator/generation/sector_check.h"
#include "tests/sysforge/fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

using namespace forge;
using testing_support::Bytes;
using testing_support::ExpectSectorInvariants;
using testing_support::ReadSector;
using testing_support::TempDir;

// Turns a record into its stored form, so two records can be compared field for field without an
// equality operator. Works for a type that has kSize and an Encode overload.
template <typename R>
std::vector<uint8_t> Encoded(const R& r) {
    std::vector<uint8_t> bytes(R::kSize);
    Encode(r, bytes.data());
    return bytes;
}

// The probability tables of a settings file that does not exist: the defaults.
Tables DefaultTables(const TempDir& dir) { return LoadTables((dir.path() / "none.ini").string()); }

// Puts the options between --batch and a placeholder sector name, because a batch command without
// a sector is refused. Only the choice is handed back, so that name is not opened here.
Choice Parsed(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--batch"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("sector");
    const CommandLine cl = ParseCommandLine(all);
    // An EXPECT, since gtest's fatal ASSERT macros need a function returning void. After a failed
    // parse the test therefore goes on with whatever choice was filled in.
    EXPECT_EQ(cl.mode, CommandLine::Mode::Batch) << cl.stop.text;
    return cl.choice;
}

// Every file of the sector by extension.
std::map<std::string, std::string> SectorBytes(const std::string& base) {
    std::map<std::string, std::string> files;
    for (const char* e : {ext::Sun, ext::Pln, ext::Mon, ext::Aln, ext::Nam, ext::Col, ext::Con, ext::Emp, ext::Cmt})
        files[e] = Bytes(base + e);
    return files;
}

// Takes a snapshot made earlier by SectorBytes and compares it with the files as they are now.
void ExpectUnchanged(const std::string& base, const std::map<std::string, std::string>& before) {
    for (const auto& [e, bytes] : SectorBytes(base)) {
        // Both maps are built from the same list of extensions, so at() finds each key; a snapshot
        // made any other way could make it throw.
        const std::string& old = before.at(e);
        // Counts the leading bytes the two versions share. If a file of 100 bytes only grew to
        // 140, the loop stops at the end of the shorter one and reports 100, which tells an append
        // from an overwrite.
        size_t at = 0;
        while (at < bytes.size() && at < old.size() && bytes[at] == old[at]) ++at;
        // Compares inside EXPECT_TRUE so that a failure prints the sizes and the offset, not two
        // whole binary files.
        EXPECT_TRUE(bytes == old) << e << " changed: " << old.size() << " -> " << bytes.size() << " first difference at " << at;
    }
}

TEST(Choices, TextsReadAsTheUserMeansThem) {
    // One text and what ParseStar must make of it. Zero can mean refused because the accepted rows
    // expect a star code there.
    struct Case {
        const char* text;
        int type;      // 0: refused
        int subclass;  // -1: rolled
    };
    const Case cases[] = {
        {"G2V", star::kGV, 2},      {"g2 v", star::kGV, 2},    {"M5V", star::kMV, 5},
        {"M5VI", star::kMVI, 5},    {"M5 III", star::kMIII, 5}, {"K V", star::kKV, -1},
        {"F0VII", star::kFVII, 0},  {"O9Ia", star::kOIa, 9},   {"M3Ib", star::kMIb, 3},
        {"Nebula", star::kNebula, -1}, {"black hole", star::kBlackHole, -1},
        {"G2", 0, 0},  {"G2VV", 0, 0}, {"X2V", 0, 0}, {"G22V", 0, 0}, {"", 0, 0}, {"Primary Star Characteristics", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto pick = ParseStar(c.text);
        if (c.type == 0) {
            EXPECT_FALSE(pick);
            continue;
        }
        // Fatal, because the next lines dereference the pick.
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->type, c.type);
        // A missing subclass is mapped to -1 rather than 0, since 0 is a real one: F0VII must give
        // 0, while K V must give none.
        EXPECT_EQ(pick->subclass ? int{*pick->subclass} : -1, c.subclass);
    }

    // Distances are kept in tenths of an A.U., so 120 becomes 1200 and 12.5 becomes 125 without a
    // fraction. A part left out, or a star given as random, stays unset rather than getting a
    // default value.
    EXPECT_EQ(ParseCompanion("M5V@120")->distance, 1200);
    EXPECT_EQ(ParseCompanion("random@12.5")->distance, 125);
    EXPECT_FALSE(ParseCompanion("random")->star);
    EXPECT_FALSE(ParseCompanion("M5V")->distance);
    // Once there is an @, a usable distance must follow: empty, zero, negative, too large and
    // non-numeric ones are refused, and so is a good distance behind an unknown star.
    for (const char* bad : {"M5V@", "M5V@0", "M5V@-3", "M5V@4000", "M5V@ten", "Q5V@12"}) EXPECT_FALSE(ParseCompanion(bad)) << bad;

    const auto at = ParseCoordinates("3,-4,7");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x, 3);
    EXPECT_EQ(at->y, -4);
    EXPECT_EQ(at->z, 7);
    // Exactly three numbers are needed, none of them empty; 40000 reads as a number but lies
    // outside the accepted range.
    for (const char* bad : {"3,4", "3,4,5,6", "3,,5", "a,b,c", "40000,0,0"}) EXPECT_FALSE(ParseCoordinates(bad)) << bad;

    // The blank before race is deliberate: spaces around a wish are tolerated. The number in
    // planets=6 is a minimum, not an exact count.
    const WishParse w = ParseWishes("habitable, race,gas-giant,belt,planets=6");
    EXPECT_TRUE(w.error.empty());
    EXPECT_TRUE(w.wishes.habitable && w.wishes.race && w.wishes.gas_giant && w.wishes.belt);
    EXPECT_FALSE(w.wishes.no_race);
    EXPECT_EQ(w.wishes.min_planets, 6);
    EXPECT_NE(ParseWishes("habitable,oceans").error, "");
    EXPECT_NE(ParseWishes("planets=many").error, "");
}

TEST(Choices, ImpossibleChoicesAreRefusedBeforeAnyRoll) {
    // Each row is well formed word by word but cannot hold as a whole. For example race
    // contradicts no-race, a nebula takes no companion, and three companions would make four stars
    // where a system has three star slots.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--want", "race,no-race"},
             {"--want", "planets=55"},
             {"--star", "A2II", "--companion", "M5V"},
             {"--star", "Nebula", "--companion", "random"},
             {"--companion", "M5V", "--companion", "M6V", "--companion", "M7V"},
             {"--companion", "none", "--companion", "M5V"},
         }) {
        std::vector<std::string> all = {"--batch"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("sector");
        // Calls the parser directly, since Parsed expects the command line to be accepted.
        const CommandLine cl = ParseCommandLine(all);
        EXPECT_EQ(cl.stop.kind, frame::Stop::Kind::Error) << args[1];
        EXPECT_FALSE(cl.stop.text.empty());
    }
    EXPECT_EQ(ParseCommandLine({"--batch"}).stop.kind, frame::Stop::Kind::Error);  // no sector
}

// Calls GenerateForged without the search for wishes, so each seed is one roll and the fixed parts
// must hold in every one of them.
TEST(Rolls, FixedStarsAreHonouredWhateverTheDice) {
    TempDir dir;
    const Tables tables = DefaultTables(dir);
    struct Case {
        std::vector<std::string> args;
        int count;                       // stars of the system
        std::array<int, 3> type;         // 0: not fixed
        std::array<int, 3> subclass;     // -1: not fixed
        std::array<int, 2> distance;     // tenths of an A.U.; 0: not fixed
    };
    const Case cases[] = {
        {{"--star", "G2V"}, 0, {star::kGV, 0, 0}, {2, -1, -1}, {0, 0}},
        {{"--star", "G2V", "--companion", "M5V@40"}, 2, {star::kGV, star::kMV, 0}, {2, 5, -1}, {400, 0}},
        // A companion brighter than a rolled rule would allow is kept as chosen.
        {{"--star", "K7V", "--companion", "G0V@2.5", "--companion", "random"}, 3, {star::kKV, star::kGV, 0}, {7, 0, -1}, {25, 0}},
        {{"--companion", "none"}, 1, {0, 0, 0}, {-1, -1, -1}, {0, 0}},
        {{"--star", "Nebula"}, 1, {star::kNebula, 0, 0}, {-1, -1, -1}, {0, 0}},
        {{"--star", "M V"}, 0, {star::kMV, 0, 0}, {-1, -1, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Choice choice = Parsed(c.args);
        // One seed could hit the fixed star by luck; 25 in a row make that implausible.
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            SystemUnit unit;
            SilentDiagnostics quiet;
            GenerateForged(unit, choice, tables, seed, quiet);
            const SystemRecord& s = unit.system;
            // Zero leaves the number of stars to the dice, as for a primary given without any word
            // on companions.
            if (c.count) {
                ASSERT_EQ(s.star_count, c.count) << "seed " << seed;
            }
            for (int i = 0; i < 3; ++i) {
                if (c.type[i]) {
                    EXPECT_EQ(s.star_type[i], c.type[i]) << "star " << i << " seed " << seed;
                }
                if (c.subclass[i] >= 0) {
                    EXPECT_EQ(s.star_subclass[i], c.subclass[i]) << "star " << i;
                }
            }
            for (int i = 0; i < 2; ++i) {
                if (c.distance[i]) {
                    EXPECT_EQ(s.companion_distance[i], c.distance[i]);
                }
            }
        }
    }
}

// RollSystem may need several rolls, and the seed in its outcome belongs to the roll that
// succeeded, not to the search. Starting from 99 twice must end at the same seed, and starting
// from that seed must succeed at once.
TEST(Rolls, TheSameSeedGivesTheSameSystem) {
    TempDir dir;
    const Tables tables = DefaultTables(dir);
    const Choice choice = Parsed({"--star", "G2V", "--at", "5,6,7", "--want", "race"});
    const RollOutcome first = RollSystem(choice, tables, 99);
    const RollOutcome again = RollSystem(choice, tables, 99);
    ASSERT_TRUE(first.met);
    // The seed shown gives the same system at the first roll.
    const RollOutcome shown = RollSystem(choice, tables, first.seed);
    EXPECT_EQ(shown.rolls, 1);
    // Both later outcomes are held against the first one. The list sizes are asserted before the
    // elements are indexed, so a shorter list fails cleanly instead of being read past its end.
    for (const RollOutcome* o : {&again, &shown}) {
        EXPECT_EQ(o->seed, first.seed);
        EXPECT_EQ(Encoded(o->unit.system), Encoded(first.unit.system));
        ASSERT_EQ(o->unit.planets.size(), first.unit.planets.size());
        for (size_t i = 0; i < first.unit.planets.size(); ++i)
            EXPECT_EQ(Encoded(o->unit.planets[i]), Encoded(first.unit.planets[i]));
        ASSERT_EQ(o->unit.aliens.size(), first.unit.aliens.size());
        for (size_t i = 0; i < first.unit.aliens.size(); ++i)
            EXPECT_EQ(Encoded(o->unit.aliens[i]), Encoded(first.unit.aliens[i]));
    }
    EXPECT_EQ(first.unit.system.x, 5);
    EXPECT_EQ(first.unit.system.z, 7);
}

TEST(Rolls, WishesAreMetOrTheMostMissedOneIsReported) {
    TempDir dir;
    const Tables tables = DefaultTables(dir);
    // The last argument caps the number of rolls. It is set high because three wishes must be met
    // by the same system.
    const RollOutcome met = RollSystem(Parsed({"--want", "habitable,race,gas-giant"}), tables, 5, 5000);
    ASSERT_TRUE(met.met) << FailureReport(met);
    EXPECT_TRUE(UnmetWishes(met.unit, Parsed({"--want", "habitable,race,gas-giant"})).empty());
    EXPECT_FALSE(met.unit.aliens.empty());

    const RollOutcome none = RollSystem(Parsed({"--want", "no-race,planets=3"}), tables, 5);
    ASSERT_TRUE(none.met);
    EXPECT_TRUE(none.unit.aliens.empty());
    int planets = 0;
    // Belts are left out of the count, so they do not help to meet planets=3; each true condition
    // adds 1.
    for (const PlanetRecord& p : none.unit.planets) planets += !IsBelt(p.planet_type) && p.planet_type != planet::kAsteroidBelt;
    EXPECT_GE(planets, 3);

    // No system of one nebula has planets: every roll misses, and the count says so.
    const RollOutcome failed = RollSystem(Parsed({"--star", "Nebula", "--want", "planets=1,no-race"}), tables, 5, 40);
    EXPECT_FALSE(failed.met);
    EXPECT_EQ(failed.rolls, 40);
    // The no-race wish is met by each of these rolls and so does not appear: only wishes missed at
    // least once are listed.
    EXPECT_EQ(failed.failures, (std::vector<std::pair<std::string, int>>{{"at least 1 planets", 40}}));
    EXPECT_EQ(FailureReport(failed),
              "No system met the wishes in 40 rolls; most often missed: at least 1 planets (40 of 40 rolls).");

    // Several misses are counted each and the most frequent comes first.
    const RollOutcome rare = RollSystem(Parsed({"--want", "race,planets=40"}), tables, 5, 30);
    // Forty planets are missed in all 30 rolls, while a race turns up in some of them. The race is
    // therefore counted fewer than 30 times and sorts second.
    ASSERT_FALSE(rare.met);
    ASSERT_EQ(rare.failures.size(), 2u);
    EXPECT_EQ(rare.failures[0], (std::pair<std::string, int>{"at least 40 planets", 30}));
    EXPECT_EQ(rare.failures[1].first, "a native race");
    EXPECT_LT(rare.failures[1].second, 30);
}

TEST(Keep, TheKeptSystemIsWholeAndOpensInTheBrowser) {
    TempDir dir;
    // A 2 by 2 square in X-major order: records 0 to 3 lie at (0,0), (0,1), (1,0) and (1,1). That
    // is why (1,0,0) is record 2 below.
    const std::string base = SweptSector(dir, 2);
    const int64_t before = ReadSector(base).systems.size();
    const RollOutcome rolled = RollSystem(Parsed({"--at", "1,0,0", "--want", "race,planets=2"}), DefaultTables(dir), 3);
    ASSERT_TRUE(rolled.met);

    EXPECT_EQ(SystemsAt(base, {1, 0, 0}), std::vector<int64_t>{2});
    // Appending gives the new system the old record count as its number, here 4. KeepSystem
    // accepts a place already taken, so two records now share these coordinates; refusing that is
    // left to the command line.
    const KeptSystem kept = KeepSystem(base, rolled.unit);
    EXPECT_EQ(kept.record, before);
    EXPECT_EQ(kept.counts.planets, static_cast<int64_t>(rolled.unit.planets.size()));
    EXPECT_EQ(SystemsAt(base, {1, 0, 0}), (std::vector<int64_t>{2, before}));

    const auto sector = ReadSector(base);
    ExpectSectorInvariants(sector);
    ASSERT_EQ(static_cast<int64_t>(sector.systems.size()), before + 1);

    TharnexLibrary library;
    BrowserSession session(library);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    session.setPage(PageKind::Stars);
    session.setIndex(PageKind::Stars, static_cast<int32_t>(kept.record));
    const RecordOnShow shown = session.ShowCurrentRecord();
    ASSERT_TRUE(std::holds_alternative<StarOnShow>(shown));
    EXPECT_EQ(std::get<StarOnShow>(shown).system.x, 1);
    // Coordinates alone would not tell the new system from record 2 at the same place, so the
    // planet link is compared with the last record in the file.
    EXPECT_EQ(std::get<StarOnShow>(shown).system.first_planet[0], sector.systems.back().first_planet[0]);
}

TEST(Keep, AFailedAppendLeavesTheSectorByteIdentical) {
    TempDir dir;
    const std::string base = SweptSector(dir, 2);
    const RollOutcome rolled = RollSystem(Parsed({"--want", "planets=4"}), DefaultTables(dir), 8);
    ASSERT_TRUE(rolled.met);
    // The snapshot must be taken before the append is tried, as it is the only copy of the old
    // state.
    const auto bytes = SectorBytes(base);
    // The disk fills while the planets are written.
    const auto plnSize = std::filesystem::file_size(base + ext::Pln);
    // The limit leaves room for one more planet record, while the wish guarantees at least four.
    // The write thus fails halfway, and what was already appended has to be taken back.
    EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(plnSize + PlanetRecord::kSize, [&] { KeepSystem(base, rolled.unit); }));
    ExpectUnchanged(base, bytes);
}

TEST(Preview, OneRowPerBodyWithItsPictureAndTheLibrarysLog) {
    TempDir dir;
    const RollOutcome rolled =
        RollSystem(Parsed({"--star", "G2V", "--companion", "M5V@40", "--want", "race"}), DefaultTables(dir), 21, 5000);
    ASSERT_TRUE(rolled.met);
    const SystemUnit& u = rolled.unit;
    const std::vector<OverviewRow> rows = Overview(u);
    // The fixed companion makes exactly two stars, so two star rows plus one per planet and moon
    // must add up.
    ASSERT_EQ(rows.size(), 2 + u.planets.size() + u.moons.size());
    EXPECT_EQ(rows[0].label, "Primary");
    EXPECT_EQ(rows[0].type, "G2 V");
    EXPECT_EQ(rows[0].picture, "yellowsun.jpg");
    int races = 0;
    for (const OverviewRow& r : rows) {
        EXPECT_FALSE(r.picture.empty()) << r.label;
        EXPECT_TRUE(r.picture.ends_with(".jpg")) << r.label;
        races += !r.race.empty();
        // Stars have depth 0 and are skipped. A body without a gravity text is skipped too, so a
        // verdict is demanded only where gravity is shown.
        if (r.depth > 0 && !r.gravity.empty()) {
            EXPECT_TRUE(r.gravity.ends_with(" g")) << r.label;
            EXPECT_FALSE(r.verdict.empty()) << r.label;
        }
    }
    EXPECT_EQ(races, static_cast<int>(u.aliens.size()));

    const std::string log = SystemLog(u, 0);
    EXPECT_NE(log.find("G2"), std::string::npos) << log.substr(0, 400);
    EXPECT_GT(log.size(), 200u);

    // Each body goes by the number its log heading gives it (record numbers, from 0).
    for (const OverviewRow& r : rows) {
        if (r.depth == 0) continue;
        // Takes what follows the first blank, so a label ending in 3 gives "3" whatever word it
        // begins with.
        const std::string number = r.label.substr(r.label.find(' ') + 1);
        // The colon is part of the search text: without it, planet 1 would also be found in the
        // heading of planet 12.
        const std::string heading = (r.depth == 1 ? "Planet " : "Moon ") + number + ": ";
        EXPECT_NE(log.find(heading), std::string::npos) << r.label;
    }
}

TEST(Batch, AppendsOnceAndRefusesOccupiedCoordinatesUnlessForced) {
    TempDir dir;
    const std::string base = SweptSector(dir, 2);
    // An empty settings file: the tables' defaults.
    const std::string ini = (dir.path() / "empty.ini").string();
    std::ofstream(ini).close();
    // Runs one batch command on the shared sector and returns its exit code. The arguments are
    // taken by value, so adding the options and the sector name does not touch the caller's list.
    auto run = [&](std::vector<std::string> args, std::string& out, std::string& err) {
        args.insert(args.begin(), {"--batch", "--settings", ini});
        args.push_back(base);
        std::ostringstream o, e;
        const int code = RunCommandLine(ParseCommandLine(args), o, e);
        out = o.str();
        err = e.str();
        return code;
    };
    std::string out, err;
    const auto bytes = SectorBytes(base);
    // The swept sector already fills this place with record 0, so the command must stop before
    // writing anything.
    EXPECT_EQ(run({"--at", "0,0,0", "--seed", "4"}, out, err), 1);
    EXPECT_NE(err.find("already has a system at 0, 0, 0 (record 0)"), std::string::npos) << err;
    ExpectUnchanged(base, bytes);

    EXPECT_EQ(run({"--at", "0,0,0", "--seed", "4", "--force", "--star", "K2V"}, out, err), 0) << err;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The four swept systems are 0 to 3, which makes the forced one record 4.
    EXPECT_EQ(out.rfind("record 4 seed ", 0), 0u) << out;
    EXPECT_EQ(ReadSector(base).systems.back().star_type[0], star::kKV);

    EXPECT_EQ(run({"--at", "9,9,9", "--star", "Nebula", "--want", "race", "--rolls", "10"}, out, err), 1);
    EXPECT_NE(err.find("a native race (10 of 10 rolls)"), std::string::npos) << err;
    // Four swept systems and the forced one: the command that ran out of rolls appended nothing.
    EXPECT_EQ(ReadSector(base).systems.size(), 5u);

    // A sector that does not exist yet is created by the first system.
    const std::string fresh = dir.base("fresh");
    std::ostringstream o, e;
    // The name is given with its .sun ending and read back below without it, so both spellings
    // must lead to the same sector. With no wishes the first roll counts, and the given seed is
    // the one printed.
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--batch", "--settings", ini, "--seed", "7", fresh + ".sun"}), o, e), 0)
        << e.str();
    EXPECT_EQ(o.str().rfind("record 0 seed 7", 0), 0u) << o.str();
    ExpectSectorInvariants(ReadSector(fresh));
}

}  // namespace
