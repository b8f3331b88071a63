// The history as the library builds and writes it: determinism, the worlds and their marks,
// contacts, empire totals, the timeline and the options, and a write that fails or is never
// made leaving the sector exactly as it was.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "generated_sector.h"
#include "sector/codes.h"
#include "tests/support/file_size_limit.h"
#include "tharnex/history.h"

using namespace tharnex;

namespace {

// Hands back the history it has just written, so a test can hold the in-memory result against the
// records it reads from disk.
History BuildAndWrite(const std::string& base, HistoryOptions o = {}) {
    History h = build_history(base, o);
    write_history(base, h);
    return h;
}

}  // namespace

TEST(History, SameSeedSameFilesAndOtherSeedOtherHistory) {
    TempDir a, b, c;
    const std::string sa = CopyGeneratedSector(a), sb = CopyGeneratedSector(b), sc = CopyGeneratedSector(c);
    HistoryOptions one;
    one.seed = 1;
    // Each build gets its own copy of the sector, so the second run with seed 1 cannot read
    // anything the first one wrote.
    BuildAndWrite(sa, one);
    BuildAndWrite(sb, one);
    EXPECT_EQ(SectorBytes(sa), SectorBytes(sb));
    // Two empty colony files would also be equal, so the comparison above proves something only if
    // colonies were written.
    ASSERT_GT(RecordCount(sa + ".col", ColonyRecord::kSize), 0);
    HistoryOptions two;
    two.seed = 2;
    BuildAndWrite(sc, two);
    EXPECT_NE(ReadText(sa + ".col"), ReadText(sc + ".col"));
}

// Every colony lies on an existing world that carries its mark; no other world does; a
// contact names two different races once, in order.
TEST(History, ColoniesSitOnMarkedWorldsAndContactsNameEachPairOnce) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    // A stale mark the history must clear.
    {
        // The inner scope ends the life of the read-write file object before the build opens the
        // same .pln.
        auto planets = ReadAll<PlanetRecord>(base + ".pln");
        RecordFile<PlanetRecord> f(base + ".pln", RecordFile<PlanetRecord>::Mode::ReadWrite);
        PlanetRecord p = planets.back();
        SetBit(p.flags, 4);
        // Both halves of a mark are planted, the flag bit and the owner. If the history leaves
        // this last planet unsettled, the loop over unsettled planets below expects the bit clear
        // and the owner back at -1.
        p.colony_alien_id = 3;
        f.write(static_cast<int64_t>(planets.size()) - 1, p);
    }
    const History h = BuildAndWrite(base);
    const auto colonies = ReadAll<ColonyRecord>(base + ".col");
    const auto planets = ReadAll<PlanetRecord>(base + ".pln");
    const auto moons = ReadAll<MoonRecord>(base + ".mon");
    const size_t races = ReadAll<AlienRecord>(base + ".aln").size();
    ASSERT_GT(races, 5u);
    ASSERT_GT(colonies.size(), races);
    // The key pairs kind with id because ids index separate files: planet 5 and moon 5 are
    // different worlds, while planet 5 twice is an error.
    std::set<std::pair<int, int32_t>> worlds;
    for (const ColonyRecord& c : colonies) {
        ASSERT_TRUE(c.world_kind == 1 || c.world_kind == 2);
        ASSERT_GE(c.world_id, 0);
        ASSERT_LT(static_cast<size_t>(c.world_id), c.world_kind == 1 ? planets.size() : moons.size());
        EXPECT_TRUE(worlds.insert({c.world_kind, c.world_id}).second) << "two colonies on one world";
        EXPECT_LT(c.race_id, races);
        // An owner is either an index into .aln or the independent marker, so the marker has to be
        // admitted beside the range check.
        EXPECT_TRUE(c.allegiance_id < races || c.allegiance_id == ColonyRecord::kIndependent);
        EXPECT_GE(c.colony_age, 1);
        if (c.world_kind == 1) {
            const PlanetRecord& p = planets[static_cast<size_t>(c.world_id)];
            EXPECT_TRUE(TestBit(p.flags, 4));
            // The cast compares the stored owner by its 16-bit pattern, so a negative value is not
            // set as a signed number against an unsigned one; -1, for instance, becomes 65535.
            EXPECT_EQ(static_cast<uint16_t>(p.colony_alien_id), c.allegiance_id);
            // Equality tests both directions: a population of 44 must leave characteristic 36
            // clear, and 45 must set it.
            EXPECT_EQ(TestFlag(p.characteristics, 36), c.population >= 45);
        } else {
            EXPECT_TRUE(TestBit(moons[static_cast<size_t>(c.world_id)].flags, 4));
        }
    }
    for (size_t i = 0; i < planets.size(); ++i) {
        if (worlds.count({1, static_cast<int32_t>(i)})) continue;
        EXPECT_FALSE(TestBit(planets[i].flags, 4)) << "planet " << i;
        EXPECT_EQ(planets[i].colony_alien_id, -1) << "planet " << i;
    }
    for (size_t i = 0; i < moons.size(); ++i) {
        if (!worlds.count({2, static_cast<int32_t>(i)})) {
            EXPECT_FALSE(TestBit(moons[i].flags, 4)) << "moon " << i;
        }
    }
    const auto contacts = ReadAll<ContactRecord>(base + ".con");
    ASSERT_FALSE(contacts.empty());
    std::set<std::pair<int, int>> pairs;
    for (const ContactRecord& c : contacts) {
        // The strict order rules out a race meeting itself and leaves one spelling for a pair: 2
        // and 5 can be stored only as (2, 5), so the set below also catches a pair that was met
        // from both sides.
        EXPECT_LT(c.race_a, c.race_b);
        EXPECT_LT(c.race_b, races);
        EXPECT_TRUE(pairs.insert({c.race_a, c.race_b}).second) << "one contact per pair";
        EXPECT_GE(c.relation, 1);
        EXPECT_LE(c.relation, 5);
    }
    EXPECT_EQ(h.colonies.size(), colonies.size());
}

// .emp holds the sums over .col, and main_colony (what the browser's rebuild calls) gives the
// same totals for the same history.
TEST(History, EmpireTotalsAreTheSumsOverTheColoniesAndAgreeWithTheBrowsersRebuild) {
    TempDir a, b;
    const std::string sa = CopyGeneratedSector(a), sb = CopyGeneratedSector(b);
    BuildAndWrite(sa);
    const auto empires = ReadAll<EmpireRecord>(sa + ".emp");
    const auto colonies = ReadAll<ColonyRecord>(sa + ".col");
    const size_t races = ReadAll<AlienRecord>(sa + ".aln").size();
    ASSERT_EQ(empires.size(), races);
    std::vector<int64_t> worlds(races, 0), moons(races, 0), gnp(races, 0), power(races, 0), independent(races, 0);
    for (const ColonyRecord& c : colonies) {
        // An independent colony is counted under the race that founded it. The continue matters,
        // because the marker is no race index and would run past the end of the vectors below.
        if (c.allegiance_id == ColonyRecord::kIndependent) {
            ++independent[c.race_id];
            continue;
        }
        // Everything else counts for the holder, not the founder: a colony founded by race 2 and
        // held by race 4 adds its world, gnp and power to race 4.
        ++(c.world_kind == 1 ? worlds : moons)[c.allegiance_id];
        gnp[c.allegiance_id] += c.gnp;
        power[c.allegiance_id] += c.power;
    }
    for (size_t r = 0; r < races; ++r) {
        EXPECT_EQ(empires[r].planets, worlds[r]) << "race " << r;
        EXPECT_EQ(empires[r].moons, moons[r]) << "race " << r;
        EXPECT_EQ(empires[r].economic_power, gnp[r]) << "race " << r;
        EXPECT_EQ(empires[r].military_power, power[r]) << "race " << r;
        EXPECT_EQ(empires[r].independent_colonies, independent[r]) << "race " << r;
        EXPECT_EQ(empires[r].spare, 0);
    }

    // One output array per total, each indexed by race. The copy sb has had no history built, so
    // equal files mean main_colony made the same history as the default options did.
    std::vector<std::vector<int32_t>> h(12);
    main_colony(h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], sb, sb + ".col", sb + ".con",
                sb + ".aln");
    EXPECT_EQ(ReadText(sb + ".col"), ReadText(sa + ".col"));
    EXPECT_EQ(ReadText(sb + ".con"), ReadText(sa + ".con"));
    EXPECT_EQ(ReadText(sb + ".pln"), ReadText(sa + ".pln"));
    for (size_t r = 0; r < races; ++r) {
        const EmpireRecord& e = empires[r];
        // The order here must follow the output arguments h[0] to h[11], since array k is compared
        // with entry k; swapping two fields would compare unrelated totals.
        const std::vector<int32_t> expected = {e.economic_power, e.native_population, e.trade_bonus,
                                               e.independent_population, e.captive_population, e.subjects_population,
                                               e.planets, e.captive_planets, e.subjugated_planets, e.moons, e.spare,
                                               e.independent_colonies};
        for (size_t k = 0; k < 12; ++k) EXPECT_EQ(h[k][r], expected[k]) << "race " << r << " array " << k;
    }
}

// Turn 0 holds the home worlds alone; colonies only grow in number; each state's totals are
// those of its colonies; every contact and change falls within the history.
TEST(History, TimelineGrowsFromTheHomeWorlds) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    const History h = build_history(base, {});
    ASSERT_GT(h.turns, 10);
    EXPECT_EQ(h.yearOf(h.turns), 0) << "a full history ends in the present";
    const auto start = ColoniesAt(h, 0);
    for (const ColonyRecord& c : start) EXPECT_EQ(c.colony_type, 8) << "only home worlds at turn 0";
    size_t before = start.size();
    // A turn may found nothing, so a step only has to avoid shrinking; the strict comparison after
    // the loop demands growth over the whole span. After the last pass, before holds the count at
    // the final turn.
    for (int t = 1; t <= h.turns; ++t) {
        const size_t now = ColoniesAt(h, t).size();
        EXPECT_GE(now, before);
        before = now;
    }
    EXPECT_EQ(before, h.colonies.size());
    EXPECT_GT(before, start.size());
    for (const Event& e : h.chronicle.events) {
        EXPECT_GE(e.turn, 0);
        EXPECT_LE(e.turn, h.turns);
        if (e.kind == EventKind::kFirstContact) EXPECT_GE(e.turn, 1);
    }
    // Fewer turns stop the history earlier, with fewer or as many colonies.
    HistoryOptions shorter;
    // The start stays put when turns are cut, so a half-length history stops short of the present
    // and its last year is negative.
    shorter.turns = h.turns / 2;
    const History half = build_history(base, shorter);
    EXPECT_EQ(half.turns, h.turns / 2);
    EXPECT_LT(half.yearOf(half.turns), 0);
    EXPECT_LE(half.colonies.size(), h.colonies.size());
}

TEST(History, OptionsPeaceAggressionAndPace) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    auto wars = [](const History& h) {
        int n = 0;
        for (const ContactRecord& c : ContactsAt(h, h.turns)) n += c.relation == 1;
        return n;
    };
    // A colony counts as captured when a race other than its founder holds it; independents are
    // left out because nobody holds them.
    auto captured = [](const History& h) {
        int n = 0;
        for (const ColonyRecord& c : ColoniesAt(h, h.turns)) {
            n += c.allegiance_id != ColonyRecord::kIndependent && c.allegiance_id != c.race_id;
        }
        return n;
    };
    HistoryOptions o;
    o.seed = 7;
    o.aggression = 3;
    const History fierce = build_history(base, o);
    o.aggression = 0;
    const History mild = build_history(base, o);
    // Seed 7 is kept for all three builds, so only the options differ. Aggression goes back to 3
    // so that peaceful has to override the setting that gave the most wars.
    o.aggression = 3;
    o.peaceful = true;
    const History peace = build_history(base, o);
    EXPECT_GT(wars(fierce), wars(mild));
    EXPECT_EQ(wars(peace), 0);
    EXPECT_EQ(captured(peace), 0);
    EXPECT_EQ(ContactsAt(fierce, fierce.turns).size(), ContactsAt(peace, peace.turns).size())
        << "peace changes relations, not meetings";

    HistoryOptions slow, fast;
    slow.pace = 0.5;
    fast.pace = 2;
    EXPECT_LT(build_history(base, slow).colonies.size(), build_history(base, fast).colonies.size());
}

TEST(History, FailedOrCancelledBuildLeavesTheSectorByteIdentical) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    BuildAndWrite(base);  // a sector that already has civilisations
    const std::string before = SectorBytes(base);
    HistoryOptions other;
    other.seed = 99;
    // The build finishes before the size limit applies, so only the write can fail. Another seed
    // makes the new history differ from the one on disk, so a partial replacement would show in
    // the bytes.
    const History h = build_history(base, other);
    // The new .col cannot be written in full: nothing of the sector changes.
    EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(ReadText(base + ".col").size() / 2, [&] { write_history(base, h); }));
    EXPECT_EQ(SectorBytes(base), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // SectorBytes reads a fixed list of extensions, so leftover files have to be looked for in
        // the folder itself.
        EXPECT_EQ(entry.path().string().find(".saving-"), std::string::npos) << "temporary file left behind";
    }
    // Cancelled half-way: nothing is written.
    int calls = 0;
    // The callback returns true on calls one and two and false on the third, which stops the build
    // with Cancelled after it has started.
    EXPECT_THROW(build_history(base, other, [&](int) { return ++calls < 3; }), Cancelled);
    EXPECT_EQ(SectorBytes(base), before);
}

TEST(History, SmallSectorRaceWithoutShipsStaysHome) {
    TempDir dir;
    Sector s = SmallSector(dir);
    s.write();
    const History h = BuildAndWrite(s.base);
    ASSERT_EQ(h.races, 2u);
    const auto colonies = s.read<ColonyRecord>();
    // Two of these are the home worlds, so a third shows that something was settled and gives the
    // check on the founding race below a colony to test.
    ASSERT_GE(colonies.size(), 3u);
    EXPECT_EQ(colonies[0].world_id, 0);
    EXPECT_EQ(colonies[1].world_id, 5);
    for (const ColonyRecord& c : colonies) {
        if (c.colony_type != 8) {
            EXPECT_EQ(c.race_id, 0) << "the race without ships settles nothing";
        }
        EXPECT_FALSE(c.world_kind == 1 && c.world_id == 6) << "the far system is out of reach";
    }
    // One turn-by-turn history of 40 centuries in 50-year turns.
    EXPECT_EQ(h.turns, 80);
    // 80 turns of 50 years make 4000 years, counted back from a present at year 0.
    EXPECT_EQ(h.first_year, -4000);
}
