// Trade on small fixtures of known worlds: who trades with whom and why not, lanes as the sums
// of the routed pairs, the same sector giving the same bytes, and the stored file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "generated_sector.h"
#include "locatrix/search/command_line.h"
#include "polisium/history/command_line.h"
#include "polisium/trade/reader.h"
#include "polisium/trade/run.h"
#include "polisium/trade/wars.h"
#include "sector/trade_file.h"
#include "sector/codes.h"
#include "tharnex/colony_rules.h"
#include "tharnex/history.h"

using namespace polisium::trade;

namespace {

// A world that makes only `makes` and needs only `needs`, at x parsecs on one line.
TradeWorld World(int32_t system, int16_t x, int makes, int needs, uint8_t starport = port::kGood, uint8_t tech = 9,
                 uint16_t owner = 0) {
    TradeWorld w;
    w.system = system;
    w.x = x;
    // Race and owner share one number, so a test sets a world's people and its empire with a
    // single argument.
    w.race = owner;
    w.owner = owner;
    w.colony = system;
    w.economy.production = 1000;
    w.economy.starport = starport;
    w.economy.tech = tech;
    // A negative index stands for "nothing"; without the check -1 would turn into a huge size_t
    // and write far outside the array.
    if (makes >= 0) w.economy.makes[static_cast<size_t>(makes)] = 1;
    if (needs >= 0) w.economy.needs[static_cast<size_t>(needs)] = 1;
    return w;
}

TradeParameters Params() {
    TradeParameters p;
    p.jump = 6;
    // With all three class limits at zero, no volume in these fixtures falls below a limit.
    p.minor = p.major = p.main = 0;
    return p;
}

// Here a and b are positions in the input list of worlds, not system numbers; the two differ once
// a fixture uses system 7 or puts two worlds in one system. Zero means that b is not in a's
// partner list.
int64_t Between(const TradeResult& r, int32_t a, int32_t b) {
    for (const Partner& q : r.worlds[static_cast<size_t>(a)].partners)
        if (q.world == b) return q.volume;
    return 0;
}

}  // namespace

// The people and the colony record are shared by the cases and changed as the test goes on, so
// each case inherits what the ones before it set. The gas giant, for example, is still judged with
// the crystalline people.
TEST(Economy, WorldsMakeAndNeedByTheirNatureAndTheirPeople) {
    AlienRecord people;
    people.tech_level = 8;
    people.diet = diet::kOmnivore;
    people.mass = 70;
    people.biology = biology::kCarbon;
    people.art = 10;
    ColonyRecord colony;
    colony.colony_type = colony_class::kAgricultural;
    colony.population = 30;  // 10 million
    colony.gnp = 45;
    colony.starport = port::kGood;
    WorldInputs farm;
    farm.type = planet::kTerran;
    farm.habitable = true;
    const Economy fed = EconomyOf(farm, people, colony);
    EXPECT_GT(fed.makes[kFood], 0.9f);
    EXPECT_EQ(fed.needs[kFood], 0.0f) << "a farm world feeds itself";
    EXPECT_EQ(fed.needs[kLifeSupport], 0.0f);
    // The gnp was set to 45 above, and the wealth expected from it is a tenth of that.
    EXPECT_NEAR(fed.wealth, 4.5, 1e-9);

    WorldInputs mine;
    mine.type = planet::kRock;
    // Two deposits are rich, 80 and 40, and the makes of metals and crystals must both pass 0.9,
    // so output is not simply proportional to the deposit. Gems must stay under 0.1.
    mine.resources = {80, 1, 1, 40, 1};
    colony.colony_type = colony_class::kMining;
    const Economy dug = EconomyOf(mine, people, colony);
    EXPECT_GT(dug.makes[kMetals], 0.9f);
    EXPECT_GT(dug.makes[kCrystals], 0.9f);
    EXPECT_LT(dug.makes[kGems], 0.1f);
    EXPECT_GT(dug.needs[kFood], 0.9f);
    EXPECT_GT(dug.needs[kLifeSupport], 0.5f) << "an airless rock is lived on in domes";

    people.biology = biology::kSiliconCrystalline;
    // The deposits are levelled to 1 so that the need for crystals is not tested on the rich rock
    // of the case before.
    mine.resources = {1, 1, 1, 1, 1};
    const Economy crystalline = EconomyOf(mine, people, colony);
    EXPECT_EQ(crystalline.needs[kFood], 0.0f);
    EXPECT_GT(crystalline.needs[kCrystals], 0.9f) << "crystalline bodies eat minerals";

    WorldInputs giant;
    giant.type = planet::kGasGiant;
    colony.colony_type = colony_class::kFluid;
    EXPECT_GT(EconomyOf(giant, people, colony).makes[kFuel], 0.9f);
}

TEST(Trade, AWorldThatMakesWhatAnotherNeedsSellsItToIt) {
    TradeInputs in;
    // The worlds lie 5 parsecs apart, within the jump of 6, so the third is left out for want of
    // matching goods and not because it is out of reach.
    in.worlds = {World(0, 0, kFood, -1), World(1, 5, -1, kFood), World(2, 10, kGems, kMetals)};
    const TradeResult r = ComputeTrade(in, Params());
    EXPECT_GT(r.worlds[0].exports, 0);
    EXPECT_EQ(r.worlds[0].exports, r.worlds[1].imports) << "what one sells the other buys";
    EXPECT_EQ(r.worlds[0].partners[0].world, 1);
    EXPECT_EQ(r.worlds[2].exports + r.worlds[2].imports, 0) << "nobody makes metals or needs gems";
    EXPECT_EQ(r.worlds[0].partner_count, 1);
}

// What cuts trade between two worlds 10 parsecs apart, with a stop between them.
TEST(Trade, DistanceWarStarportsAndReachCutTradeAsTheRulesSay) {
    // The defaults describe a pair that trades, and a row spells out what departs from them. Rows
    // are filled by position, so a row that sets closeStop must also give the fields before it,
    // and a new field belongs at the end.
    struct Case {
        const char* name;
        uint8_t stopPort = port::kFair;
        double jump = 6;
        uint8_t tech = 9;
        uint8_t relation = 0;  // between the two ends' peoples, 0 = never met
        bool oneEmpire = false;
        bool closeStop = false;
        bool trades = true;
    };
    // The ends are at 0 and 10 with the stop at 5. A jump of 6 covers each leg of 5, one of 4.9
    // covers neither, and one of 10 goes straight across, which is why that row still trades with
    // no port at the stop.
    const Case cases[] = {
        {"through a fair port", port::kFair},
        {"through a primitive field, which serves only its own world", port::kPrimitive, 6, 9, 0, false, false, false},
        {"through a world with no port", port::kNone, 6, 9, 0, false, false, false},
        {"jumps too short to reach the stop", port::kFair, 4.9, 9, 0, false, false, false},
        {"one long jump skips the stop", port::kNone, 10},
        {"ships of tech 4 go one jump", port::kFair, 6, 4, 0, false, false, false},
        {"ships of tech 5 go two", port::kFair, 6, 5},
        {"at war", port::kFair, 6, 9, relation::kWar, false, false, false},
        {"trading partners", port::kFair, 6, 9, relation::kTrade},
        {"one empire", port::kFair, 6, 9, 0, true},
        {"a war closes the stop", port::kFair, 6, 9, 0, false, true, false},
    };
    // Volumes are looked up after the loop by the exact text of the row's name. A name changed in
    // one place only would read as 0 through operator[] and could let a "less than" check pass for
    // nothing.
    std::map<std::string, int64_t> volume;
    for (const Case& c : cases) {
        TradeInputs in;
        // The stop makes and needs nothing and belongs to a third owner, so the two ends are the
        // only possible pair. The case's tech goes to the ends, while the stop keeps 9.
        in.worlds = {World(0, 0, kFood, -1, port::kGood, c.tech, 1), World(1, 5, -1, -1, c.stopPort, 9, 3),
                     World(2, 10, -1, kFood, port::kGood, c.tech, c.oneEmpire ? 1 : 2)};
        // Peoples who never met get no entry at all, rather than one holding 0.
        if (c.relation) in.relations[RelationKey(1, 2)] = c.relation;
        TradeParameters p = Params();
        p.jump = c.jump;
        if (c.closeStop) p.closed = {1};
        const TradeResult r = ComputeTrade(in, p);
        volume[c.name] = Between(r, 0, 2);
        EXPECT_EQ(volume[c.name] > 0, c.trades) << c.name;
        EXPECT_EQ(Between(r, 0, 2), Between(r, 2, 0)) << c.name;
    }
    // Strangers trade less than partners, partners less than one empire; a jump saved is
    // trade gained.
    EXPECT_LT(volume["through a fair port"], volume["trading partners"]);
    EXPECT_LT(volume["trading partners"], volume["one empire"]);
    // The route is 10 parsecs long either way, but two jumps are expected to carry half of what
    // one does. The margin of 2 allows for volumes being whole numbers, since doubling one also
    // doubles its rounding.
    EXPECT_NEAR(volume["through a fair port"] * 2.0, static_cast<double>(volume["one long jump skips the stop"]), 2.0);
}

// Four systems on a line 0-5-10-15 and a fifth off it: every link carries exactly the pairs
// whose shortest path uses it.
TEST(Trade, LanesAreTheSumsOfTheRoutedPairs) {
    TradeInputs in;
    in.worlds = {World(0, 0, kFood, -1), World(1, 5, -1, kFood), World(2, 10, kGems, -1),
                 World(3, 15, -1, kGems), World(4, 10, kFuel, -1)};
    in.worlds[1].economy.needs[kGems] = 1;
    // From (10,5) to system 1 at (5,0) is about 7.1 parsecs, more than the jump of 6, so trade
    // from system 4 has to pass through system 2.
    in.worlds[4].y = 5;  // 5 parsecs beside system 2
    // This world has index 5 but system 1, so a mix-up of world and system numbers would show. Its
    // fuel from system 4 shares link 1-2 with the gems that system 2 sells to system 1, which
    // makes that lane a true sum.
    in.worlds.push_back(World(1, 5, -1, kFuel));  // a second world in system 1
    const TradeResult r = ComputeTrade(in, Params());
    // Systems of each world, and the path between two systems along the line and the branch.
    const std::vector<std::vector<int32_t>> pathTo = {{0}, {0, 1}, {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 4}};
    auto path = [&](int32_t a, int32_t b) {
        // Systems 0..3 on a line, 4 hangs off 2.
        std::vector<int32_t> pa = pathTo[static_cast<size_t>(a)], pb = pathTo[static_cast<size_t>(b)];
        // Both paths start at system 0, so dropping their common start leaves the links between a
        // and b, and common is at least 1, which keeps i - 1 in range. For 4 and 1, {0,1,2,4} and
        // {0,1} share two systems, leaving links 1-2 and 2-4.
        size_t common = 0;
        while (common < pa.size() && common < pb.size() && pa[common] == pb[common]) ++common;
        std::vector<std::pair<int32_t, int32_t>> links;
        for (size_t i = common; i < pa.size(); ++i) links.emplace_back(pa[i - 1], pa[i]);
        for (size_t i = common; i < pb.size(); ++i) links.emplace_back(pb[i - 1], pb[i]);
        return links;
    };
    std::map<std::pair<int32_t, int32_t>, int64_t> expected;
    for (size_t a = 0; a < in.worlds.size(); ++a) {
        for (const Partner& q : r.worlds[a].partners) {
            // A pair appears in the lists of both its worlds, so it is counted only from the lower
            // index. A negative world number marks a slot without a partner.
            if (q.world < 0 || q.world <= static_cast<int32_t>(a)) continue;
            for (auto [u, v] : path(in.worlds[a].system, in.worlds[static_cast<size_t>(q.world)].system))
                expected[{std::min(u, v), std::max(u, v)}] += q.volume;
        }
        // partner_count can exceed the number of partners listed, and then the expected sums would
        // miss the volumes that were not listed.
        ASSERT_LE(r.worlds[a].partner_count, kPartners) << "the test reads every partner";
    }
    std::map<std::pair<int32_t, int32_t>, int64_t> lanes;
    // The expected keys put the lower system first, so the comparison also requires each lane to
    // be stored with from below to.
    for (const Lane& l : r.lanes) lanes[{l.from, l.to}] = l.volume;
    EXPECT_EQ(lanes, expected);
    // Link 1-2 must be present, so the equality above cannot pass on two empty maps.
    EXPECT_FALSE(lanes.count({1, 2}) == 0);
    int64_t exports = 0, imports = 0;
    for (const WorldTrade& w : r.worlds) exports += w.exports, imports += w.imports;
    EXPECT_EQ(exports, imports);
}

TEST(Trade, LaneClassesFollowTheThresholds) {
    TradeParameters p;
    p.minor = 10, p.major = 50, p.main = 250;
    // Limits are in units of a thousand times the volume: minor = 10 is reached at 10000. A limit
    // belongs to the class it opens, so 9999 is still a trace and 10000 is minor.
    const std::pair<int64_t, uint8_t> cases[] = {{9999, lane_kind::kTrace}, {10000, lane_kind::kMinor},
                                                 {49999, lane_kind::kMinor}, {50000, lane_kind::kMajor},
                                                 {250000, lane_kind::kMain}};
    for (auto [kcr, kind] : cases) EXPECT_EQ(LaneKind(kcr, p), kind) << kcr;
}

// A sector with its civilisations: the same lanes on one thread or four, and the stored file
// read back as written; a damaged file is refused, never read as trade.
TEST(TradeFile, SameSectorSameBytesAndADamagedFileIsRefused) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    // The history is written to disk first, because ComputeSectorTrade is handed only the base
    // path and the parameters.
    tharnex::write_history(base, tharnex::build_history(base, {}));
    TradeParameters one, four;
    one.threads = 1;
    four.threads = 4;
    const TradeFile a = ComputeSectorTrade(base, one), b = ComputeSectorTrade(base, four);
    ASSERT_FALSE(a.lanes.empty());
    EXPECT_EQ(EncodeTradeFile(a), EncodeTradeFile(b));

    // Computing trade stores nothing. A file that does not exist yet gives an empty result,
    // whereas the damaged ones below must throw.
    EXPECT_FALSE(ReadTradeFile(base).has_value());
    std::ostringstream out, err;
    polisium::CommandLine cl = polisium::ParseCommandLine({"--trade", base});
    ASSERT_EQ(cl.mode, polisium::CommandLine::Mode::Trade);
    ASSERT_EQ(polisium::RunCommandLine(cl, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("worlds trade"), std::string::npos) << out.str();
    const auto stored = ReadTradeFile(base);
    ASSERT_TRUE(stored.has_value());
    // The command ran with its own settings, so this holds only while `one` differs from them in
    // nothing that alters the result, as with the thread count.
    EXPECT_EQ(EncodeTradeFile(*stored), EncodeTradeFile(a));
    EXPECT_TRUE(TradeIsCurrent(*stored, CountRecords(base)));

    // The search reads it: worlds on a lane are those of the systems its lanes join.
    std::set<int32_t> laneSystems;
    // Trace lanes are left out because the query below asks for lane=minor; both ends of a lane
    // count as being on it.
    for (const TradeLaneRecord& l : stored->lanes)
        if (l.kind >= lane_kind::kMinor) laneSystems.insert(l.from), laneSystems.insert(l.to);
    std::ostringstream found, why;
    ASSERT_EQ(locatrix::RunCommandLine(locatrix::ParseCommandLine({"--find", "find=worlds lane=minor", base}), found, why), 0)
        << why.str();
    std::istringstream rows(found.str());
    std::string line;
    // The first line holds the column names and is skipped. In the rows after it the system number
    // is the third field, between the second and third commas.
    std::getline(rows, line);
    int onLanes = 0;
    while (std::getline(rows, line)) {
        const auto a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
        EXPECT_TRUE(laneSystems.count(std::stoi(line.substr(b + 1, c - b - 1)))) << line;
        ++onLanes;
    }
    EXPECT_EQ(onLanes > 0, !laneSystems.empty());

    const std::string good = ReadText(base + ext::Trd);
    // Two copies are cut short and one has a single byte changed. The last needs a file longer
    // than 200 bytes whose byte there is not already 0x7f, otherwise replace would throw or the
    // copy would be intact.
    for (const std::string& bad : {good.substr(0, good.size() - 30), good.substr(0, 10), std::string(good).replace(200, 1, "\x7f")}) {
        {
            // The inner block closes the stream, so the bytes are on disk before the file is read
            // back.
            std::ofstream f(base + ext::Trd, std::ios::binary | std::ios::trunc);
            f << bad;
        }
        EXPECT_THROW(ReadTradeFile(base), IoError);
    }
}

// A war of the chronicle cuts trade while it rages: its sides stop trading, the systems taken
// in it are closed; before it began and after it ended nothing is.
TEST(Trade, TheWarsOfAYearOfTheChronicleCloseTheSystemsFoughtOver) {
    Chronicle c;
    auto event = [](EventKind kind, int32_t year, uint16_t race, uint16_t other, int32_t system) {
        Event e;
        e.kind = kind, e.year = year, e.race = race, e.other = other, e.system = system;
        return e;
    };
    // The war is declared by 2 on 1 but the capture and the end name 1 first, so the sides must
    // match in either order.
    c.events = {event(EventKind::kColonyCaptured, 2050, 2, 1, 9),  // an earlier war's
                event(EventKind::kWarDeclared, 2100, 2, 1, -1), event(EventKind::kColonyCaptured, 2150, 1, 2, 7),
                event(EventKind::kColonyCaptured, 2150, 1, 3, 8),  // not this war's sides
                event(EventKind::kWarEnded, 2200, 1, 2, -1)};
    // The year of declaration counts as war and the year of the end as peace. In 2120 the war is
    // on but nothing has been taken yet; by 2160 system 7 has, while 8 and 9 belong to other
    // conflicts.
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {{2099, {}}, {2120, {}}, {2160, {7}}, {2200, {}}};
    for (const auto& [year, contested] : cases) {
        const WarsAt w = WarsOfYear(c, year);
        EXPECT_EQ(w.contested, contested) << year;
        EXPECT_EQ(w.sides.size(), year >= 2100 && year < 2200 ? 1u : 0u) << year;
    }
    TradeInputs in;
    // The ends belong to 1 and 3, who are not the two sides at war, so only the closing of system
    // 7 can stop this trade.
    in.worlds = {World(0, 0, kFood, -1, port::kGood, 9, 1), World(7, 5, -1, -1, port::kFair, 9, 1),
                 World(2, 10, -1, kFood, port::kGood, 9, 3)};
    TradeParameters p = Params();
    // The pair must trade before the war is applied, or the zero afterwards would prove nothing.
    ASSERT_GT(Between(ComputeTrade(in, p), 0, 2), 0);
    ApplyWars(WarsOfYear(c, 2160), in, p);
    EXPECT_EQ(Between(ComputeTrade(in, p), 0, 2), 0) << "the only stop, system 7, is fought over";
}
