// The forces files: round trip, damage told apart from absence, all-or-nothing writes, and the
// programs' path from a generated sector through its history to its forces.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "common/atomic_file.h"

#include "browser/forces_lines.h"
#include "marchant/forces/command_line.h"
#include "marchant/forces/raise.h"
#include "marchant/forces/run.h"
#include "marchant/forces/sheet.h"
#include "marchant/forces/store.h"
#include "sector/sector_files.h"
#include "tests/marchant/fixture.h"
#include "tests/polisium/generated_sector.h"
#include "sector/chronicle.h"
#include "tests/support/file_size_limit.h"
#include "tharnex/history.h"

using namespace marchant;

namespace {

// Compares records by their encoded bytes, so exactly what reaches the files counts and padding in
// memory does not. The sizes are checked first, which keeps the index into b within range.
template <typename R>
bool SameRecords(const std::vector<R>& a, const std::vector<R>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        uint8_t x[R::kSize], y[R::kSize];
        Encode(a[i], x);
        Encode(b[i], y);
        if (std::memcmp(x, y, R::kSize) != 0) return false;
    }
    return true;
}

// Of the header only the seed is compared; the record lists are compared in full.
bool Same(const Forces& a, const Forces& b) {
    return SameRecords(a.navies, b.navies) && SameRecords(a.classes, b.classes) && SameRecords(a.fleets, b.fleets) &&
           SameRecords(a.squadrons, b.squadrons) && SameRecords(a.garrisons, b.garrisons) &&
           SameRecords(a.battles, b.battles) && a.header.seed == b.header.seed;
}

// The generated sector with its history written, as polisium leaves it.
std::string SectorWithHistory(const TempDir& dir) {
    // Each test gets its own copy, since several of them cut files short or overwrite them.
    const std::string base = CopyGeneratedSector(dir);
    tharnex::HistoryOptions h;
    h.seed = 5;
    h.aggression = 2.5;  // wars
    tharnex::build_and_write_history(base, h);
    return base;
}

// Runs the program's parser and commands within the test process and returns the exit status.
// Output and errors go to strings; each one asked for is overwritten on every call, and a null
// pointer drops it.
int RunMarchant(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    const int status = RunCommandLine(ParseCommandLine(args), o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return status;
}

}  // namespace

TEST(ForcesFiles, RecordsHaveTheirSizesAndRoundTrip) {
    // The sizes are part of the file format. A field added to a record stops the build here
    // instead of shifting every record after the first in files already written.
    static_assert(ForcesHeader::kSize == 44 && NavyRecord::kSize == 48 && ShipClassRecord::kSize == 48 &&
                  FleetRecord::kSize == 48 && SquadronRecord::kSize == 12 && GarrisonRecord::kSize == 40 &&
                  BattleRecord::kSize == 40);
    TempDir dir;
    const std::string base = SectorWithHistory(dir);
    RaiseOptions o;
    o.seed = 9;
    const Forces written = RaiseAndWrite(base, o);
    ASSERT_FALSE(written.classes.empty());
    // Empty lists would compare equal without proving anything, so there must be classes and
    // battles to read back.
    ASSERT_FALSE(written.battles.empty());
    const auto read = ReadForces(base);
    ASSERT_TRUE(read);
    EXPECT_TRUE(Same(*read, written));
    // Field offsets: the first class's hull at byte 4, its name's length byte at 24.
    const std::string shc = ReadText(base + ext::Shc);
    uint32_t hull = 0;
    std::memcpy(&hull, shc.data() + 4, 4);
    EXPECT_EQ(hull, written.classes[0].hull);
    // A char may be signed, so the length byte is made unsigned before it is compared.
    EXPECT_EQ(static_cast<uint8_t>(shc[24]), written.classes[0].name.size());
}

TEST(ForcesFiles, AbsentIsNotDamaged) {
    TempDir dir;
    const std::string base = SectorWithHistory(dir);
    // Starts out non-empty, so the check below proves that ReadForces clears the text when the
    // files are merely absent.
    std::string problem = "x";
    EXPECT_FALSE(ReadForces(base, &problem));
    EXPECT_EQ(problem, "");  // a sector without forces is not an error

    WriteForces(base, RaiseForces(ReadSectorFacts(base), {}));
    // A fleet file cut short no longer matches its header; a newer version is refused by name.
    std::filesystem::resize_file(base + ext::Flt, std::filesystem::file_size(base + ext::Flt) - FleetRecord::kSize);
    // The file lost exactly one record of 48 bytes and is still a whole number of records long.
    // Its own size therefore looks valid, and only the header gives the loss away.
    EXPECT_FALSE(ReadForces(base, &problem));
    EXPECT_EQ(problem, "the forces files do not match their header");
    Forces f = RaiseForces(ReadSectorFacts(base), {});
    f.header.format_version = 2;
    std::string bytes(ForcesHeader::kSize, '\0');
    // Puts a complete set in place first; then the header file alone is replaced by one encoded
    // here with version 2. The read thus finds all its files and is refused because of the
    // version.
    WriteForces(base, f);
    ForcesHeader h = f.header;
    Encode(h, reinterpret_cast<uint8_t*>(bytes.data()));
    WriteFileAtomically(base + ext::Frc, bytes);
    EXPECT_FALSE(ReadForces(base, &problem));
    EXPECT_EQ(problem, "the forces files are of another version");

    // Civilisations built again with another number of colonies: the forces are stale.
    WriteForces(base, RaiseForces(ReadSectorFacts(base), {}));
    // Shows that the fresh set reads well before the colonies change, so the failure below comes
    // from the missing colony alone.
    EXPECT_TRUE(ReadForces(base));
    std::filesystem::resize_file(base + ext::Col, std::filesystem::file_size(base + ext::Col) - ColonyRecord::kSize);
    EXPECT_FALSE(ReadForces(base, &problem));
    EXPECT_EQ(problem, "the forces were raised for other civilisations; raise them again");
}

// Writes one set, makes the write of a second fail partway, and expects the first to be there byte
// for byte. The forces span several files, so a partial replacement would leave a mixed set that
// no longer fits its header.
TEST(ForcesFiles, AFailedWriteLeavesTheOldForces) {
    TempDir dir;
    const std::string base = SectorWithHistory(dir);
    RaiseOptions o;
    o.seed = 1;
    RaiseAndWrite(base, o);
    const std::string before = ReadText(base + ext::Nvy) + ReadText(base + ext::Gar) + ReadText(base + ext::Frc);
    o.seed = 2;
    // Raised before the limit applies and not yet written, because its garrison count sets the
    // limit.
    const Forces other = RaiseForces(ReadSectorFacts(base), o);
    // The garrisons file is the biggest: a disk that fills while it is written stops the write.
    const rlim_t limit = static_cast<rlim_t>(other.garrisons.size() * GarrisonRecord::kSize - 1);
    // The limit is one byte short of the garrisons file: 10 garrisons of 40 bytes would give 399.
    // Smaller files still fit, so the failure comes in the middle of the set and not at its first
    // byte.
    EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(limit, [&] { WriteForces(base, other); }));
    EXPECT_EQ(ReadText(base + ext::Nvy) + ReadText(base + ext::Gar) + ReadText(base + ext::Frc), before);
    // The failed write must also clear up after itself: neither half-written files nor a commit
    // marker may stay in the directory.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().string().find(".saving-"), std::string::npos) << e.path();
        EXPECT_NE(e.path().extension(), ".commit") << e.path();
    }
    EXPECT_TRUE(ReadForces(base));
}

TEST(CommandLine, BatchThenSheetThroughTheCommandLine) {
    TempDir dir;
    const std::string base = SectorWithHistory(dir);
    std::string out, err;
    // Status 1 means that the command was understood but could not be carried out; 2 is kept for
    // unusable arguments, including a sector that is not there.
    EXPECT_EQ(RunMarchant({"--order-of-battle", "0", base}, &out, &err), 1);
    EXPECT_NE(err.find("has no forces"), std::string::npos) << err;

    EXPECT_EQ(RunMarchant({"--batch", "--seed", "4", base}, &out), 0);
    EXPECT_NE(out.find(" navies, "), std::string::npos) << out;
    EXPECT_EQ(RunMarchant({"--batch", base}, &out, &err), 1);  // forces there: --force replaces them
    EXPECT_NE(err.find("--force"), std::string::npos);
    // Kept from the first run to compare with the forced one, which uses the same seed.
    const std::string first = ReadText(base + ext::Flt);
    EXPECT_EQ(RunMarchant({"--batch", "--force", "--seed", "4", base}), 0);
    EXPECT_EQ(ReadText(base + ext::Flt), first);  // the same seed, the same forces

    // The race with the biggest navy, on its sheet in text and HTML.
    const Forces forces = *ReadForces(base);
    // The strict comparison keeps the lowest index when navies tie. The assertion after the loop
    // matters because a race without ships has no Home Fleet for the sheet to show.
    size_t best = 0;
    for (size_t r = 0; r < forces.navies.size(); ++r) {
        if (forces.navies[r].ships > forces.navies[best].ships) best = r;
    }
    ASSERT_GT(forces.navies[best].ships, 0u);
    EXPECT_EQ(RunMarchant({"--order-of-battle", std::to_string(best), "--rule-set", "gurps", base}, &out), 0);
    EXPECT_NE(out.find("Home Fleet"), std::string::npos);
    EXPECT_NE(out.find("GURPS ship statistics"), std::string::npos);
    const std::string html = dir.file("oob.html");
    // With an output file given, the page is read from that file and not from the captured output.
    EXPECT_EQ(RunMarchant({"--order-of-battle", std::to_string(best), "--html", "--output", html, base}), 0);
    EXPECT_NE(ReadText(html).find("<table"), std::string::npos);

    // The rows mix a missing sector name, unknown words, options that do not go together and names
    // that cannot be found. An unknown race gives 1, because it can be told only after the sector
    // has been read.
    struct Bad {
        std::vector<std::string> args;
        int status;
    };
    const Bad bad[] = {
        {{"--batch"}, 2},
        {{"--batch", "--posture", "siege", base}, 2},
        {{"--batch", "--html", base}, 2},
        {{"--order-of-battle", "0", "--rule-set", "Chess", base}, 2},
        {{"--batch", "--order-of-battle", "0", base}, 2},
        {{"--order-of-battle", "no such race", base}, 1},
        {{"--batch", dir.file("missing")}, 2},  // a sector to read must be there
    };
    for (const Bad& b : bad) EXPECT_EQ(RunMarchant(b.args), b.status) << b.args[0] << " " << b.args[1];
}

// Reads the same sector in three states: no forces, good forces and a damaged garrisons file. Each
// state must give its own lines, so that damage is not reported as forces never raised.
TEST(ForcesFiles, ASectorWithoutForcesOpensEverywhere) {
    TempDir dir;
    const std::string base = SectorWithHistory(dir);
    // The browser's lists say what is missing, for forces never raised and for damaged ones.
    EXPECT_EQ(RaceForcesLines(base, 0), std::vector<std::string>{"No forces raised (Marchant raises them)"});
    EXPECT_EQ(GarrisonLines(base, 0), std::vector<std::string>{"No forces raised (Marchant raises them)"});
    RaiseAndWrite(base, {});
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(RaceForcesLines(base, 0).front().rfind("Navy: ", 0), 0u);
    EXPECT_EQ(GarrisonLines(base, 0).front().rfind("Infantry ", 0), 0u);
    EXPECT_EQ(RaceForcesLines(base, 1 << 20), std::vector<std::string>{"No forces"});  // past the end
    // Seven bytes are less than one 40-byte garrison record.
    std::filesystem::resize_file(base + ext::Gar, 7);
    EXPECT_EQ(GarrisonLines(base, 0), std::vector<std::string>{"Forces unreadable: the forces files do not match their header"});
}

TEST(ForcesFiles, TheChroniclesWarsAreFoughtAndTellTheirBattles) {
    TempDir dir;
    const std::string base = SectorWithHistory(dir);
    // Read before raising, because RaiseAndWrite adds the battles to the chronicle on disk. This
    // copy is the yardstick for both later reads.
    const Chronicle before = ReadChronicle(base);
    size_t declared = 0;
    for (const Event& e : before.events) declared += e.kind == EventKind::kWarDeclared;
    ASSERT_GT(declared, 0u);
    RaiseOptions o;
    o.seed = 3;
    const Forces forces = RaiseAndWrite(base, o);
    ASSERT_FALSE(forces.battles.empty());
    // A battle record may appear in the chronicle as a battle or as a siege, so both kinds count.
    auto count = [](const Chronicle& c) {
        size_t n = 0;
        for (const Event& e : c.events) n += e.kind == EventKind::kBattle || e.kind == EventKind::kSiege;
        return n;
    };
    const Chronicle after = ReadChronicle(base);
    EXPECT_EQ(count(after), forces.battles.size());
    // The battles are the only events added, and none of the history's own are lost.
    EXPECT_EQ(after.events.size(), before.events.size() + forces.battles.size());
    // The battles must be merged in by turn and not put at the end; events of the same turn may
    // stand in any order.
    for (size_t i = 1; i < after.events.size(); ++i) EXPECT_LE(after.events[i - 1].turn, after.events[i].turn) << i;
    // Every battle lies within its war, after the war was declared.
    for (const BattleRecord& b : forces.battles) {
        bool within = false;
        for (const Event& e : before.events) {
            // Battle years count from the present year, while events carry calendar years. With a
            // present year of 1100, a war declared in 1080 becomes -20: a battle in -15 fits it,
            // one in -25 does not. Either side may have declared the war.
            if (e.kind == EventKind::kWarDeclared && e.involves(b.attacker) && e.involves(b.defender) &&
                e.year - before.calendar.present_year <= b.year) {
                within = true;
            }
        }
        EXPECT_TRUE(within) << b.year;
    }
    // Raised again, the battles replace the earlier ones; the history's own events stay.
    o.seed = 4;
    const Forces again = RaiseAndWrite(base, o);
    const Chronicle third = ReadChronicle(base);
    EXPECT_EQ(count(third), again.battles.size());
    // Measured against the chronicle before any forces. With 100 events of its own, 6 battles and
    // then 4, the total must be 104; adding the new battles to the old would give 110.
    EXPECT_EQ(third.events.size(), before.events.size() + again.battles.size());
}
