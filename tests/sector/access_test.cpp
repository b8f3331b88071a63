#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "common/bits.h"
#include "common/errors.h"
#include "tests/support/as_other_user.h"
#include "sector/block_file.h"
#include "sector/block_reader.h"
#include "sector/record_access.h"
#include "sector/sector_files.h"
#include "sector/system_unit.h"
#include "tests/support/temp_dir.h"

namespace {
// Three planets numbered 0..2 by diameter, and half a record of garbage after them.
std::string ThreePlanetsAndATail(const TempDir& dir) {
    const std::string path = dir.file("s.pln");
    {
        RecordFile<PlanetRecord> f(path, RecordFile<PlanetRecord>::Mode::Create);
        for (int i = 0; i < 3; ++i) {
            PlanetRecord p;
            p.diameter = i;
            f.append(p);
        }
    }
    std::ofstream(path, std::ios::app | std::ios::binary) << std::string(PlanetRecord::kSize / 2, 'x');
    return path;
}
}  // namespace

TEST(RecordReader, AnswersNothingOutsideTheFile) {
    TempDir dir;
    const std::string path = ThreePlanetsAndATail(dir);
    RecordReader<PlanetRecord> pln(path);
    EXPECT_EQ(pln.count(), 3);
    ASSERT_TRUE(pln.read(2));
    EXPECT_EQ(pln.read(2)->diameter, 2);
    for (int64_t n : {int64_t{-1}, int64_t{3}, int64_t{1} << 40}) EXPECT_FALSE(pln.read(n)) << n;

    RecordReader<PlanetRecord> missing(dir.file("none.pln"));
    EXPECT_EQ(missing.count(), 0);
    EXPECT_FALSE(missing.read(0));
    EXPECT_FALSE(ReadRecordAt<PlanetRecord>(dir.file("s"), 3));
    EXPECT_EQ(ReadRecordAt<PlanetRecord>(dir.file("s"), 1)->diameter, 1);
}

TEST(RecordStream, WholeRecordsInOrderAndAMissingFileOnlyWhenAllowed) {
    TempDir dir;
    RecordStream<PlanetRecord> pln(ThreePlanetsAndATail(dir));
    PlanetRecord p;
    std::vector<int32_t> seen;
    while (pln.next(p)) {
        EXPECT_EQ(pln.index(), static_cast<int64_t>(seen.size()));
        seen.push_back(p.diameter);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));

    RecordStream<PlanetRecord> none(dir.file("none.pln"));
    EXPECT_FALSE(none.next(p));
    EXPECT_THROW(RecordStream<PlanetRecord>(dir.file("none.pln"), true), IoError);
}

// A unit built in memory has every planet link numbered within it, the stale ones of a planet
// without moons or race included, and they all move; records read from a file move only the
// links their counts and flags put in use. Race links move only when set, in both.
// Missing is no records; a pipe or a folder in a file's place is refused, without blocking,
// by every reader, required or not: "could not be read" is never "empty".
TEST(RecordReaders, APipeInPlaceOfAFileIsRefusedWithoutBlocking) {
    TempDir dir;
    const std::string pipe = dir.file("s.pln");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const bool required : {false, true}) {
        EXPECT_THROW(RecordReader<PlanetRecord>(pipe, required), IoError);
        EXPECT_THROW(RecordStream<PlanetRecord>(pipe, required), IoError);
    }
    EXPECT_THROW((BlockReader<PlanetRecord>(pipe, 64)), IoError);
    std::filesystem::create_directory(dir.file("d.pln"));
    EXPECT_THROW(RecordReader<PlanetRecord>(dir.file("d.pln")), IoError);
    EXPECT_THROW(RecordStream<PlanetRecord>(dir.file("d.pln")), IoError);
    EXPECT_FALSE(RecordReader<PlanetRecord>(dir.file("missing.pln")).read(0));
    PlanetRecord p;
    EXPECT_FALSE(RecordStream<PlanetRecord>(dir.file("missing.pln")).next(p));
    EXPECT_THROW(BlockFile(pipe, false), IoError);
    for (auto mode : {RawRecordFile::Mode::Read, RawRecordFile::Mode::ReadWrite, RawRecordFile::Mode::OpenOrCreate}) {
        EXPECT_THROW(RecordFile<PlanetRecord>(pipe, mode), IoError);
    }
    EXPECT_EQ(RecordCount(pipe, PlanetRecord::kSize), 0);
}

// A file without read permission (as a user who cannot read it) is an IoError too.
TEST(RecordReaders, AFileThatMayNotBeReadIsAnErrorNotEmpty) {
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string path = dir.file("s.pln");
    std::ofstream(path, std::ios::binary) << std::string(PlanetRecord::kSize * 2, '\0');
    ::chmod(path.c_str(), 0);
    const auto result = RunAsOtherUser([&] {
        const auto refused = [](auto open) {
            try {
                open();
            } catch (const IoError& e) {
                return std::string(e.what()).find("s.pln") != std::string::npos && !e.missing();
            }
            return false;
        };
        return refused([&] { RecordReader<PlanetRecord> r(path); }) && refused([&] { RecordStream<PlanetRecord> r(path); }) &&
               refused([&] { ReadAll<PlanetRecord>(path); }) && refused([&] { BlockReader<PlanetRecord> r(path, 8); });
    });
    if (result == AsOtherUser::Skipped) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, AsOtherUser::Passed);
}

TEST(ShiftLinks, UnitMovesEveryLinkAFileRecordOnlyThoseInUse) {
    const LinkShift by{100, 200, 300, 40};
    PlanetRecord bare;  // no moons, no race, no colony
    bare.system_id = 1;
    bare.first_moon = 5;
    bare.alien_id = 6;
    bare.colony_alien_id = -1;
    PlanetRecord linked = bare;
    linked.moon_count = 2;
    SetFlag(linked.characteristics, 19);
    SetBit(linked.flags, 4);
    linked.colony_alien_id = 7;
    struct Case {
        const char* what;
        PlanetRecord planet;
        LinkScope scope;
        int32_t system, moon, race;
        int16_t colony;
    };
    const Case cases[] = {
        {"bare, unit", bare, LinkScope::Unit, 101, 305, 46, -1},
        {"bare, in use", bare, LinkScope::InUse, 101, 5, 6, -1},
        {"linked, unit", linked, LinkScope::Unit, 101, 305, 46, 47},
        {"linked, in use", linked, LinkScope::InUse, 101, 305, 46, 47},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        ShiftLinks(c.planet, by, c.scope);
        EXPECT_EQ(c.planet.system_id, c.system);
        EXPECT_EQ(c.planet.first_moon, c.moon);
        EXPECT_EQ(c.planet.alien_id, c.race);
        EXPECT_EQ(c.planet.colony_alien_id, c.colony);
    }

    SystemRecord s;
    s.star_count = 1;
    s.first_planet = {0, 3, 3};
    s.alien_id = -1;
    SystemRecord fromFile = s;
    ShiftLinks(s, by, LinkScope::Unit);
    ShiftLinks(fromFile, by, LinkScope::InUse);
    EXPECT_EQ(s.first_planet, (std::array<int32_t, 3>{200, 3, 3}));
    EXPECT_EQ(fromFile.first_planet, (std::array<int32_t, 3>{200, 203, 203}));
    EXPECT_EQ(s.alien_id, -1);

    AlienRecord home, negative;
    home.planet_id = 2;
    negative.planet_id = -2;
    ShiftLinks(home, by, LinkScope::InUse);
    ShiftLinks(negative, by, LinkScope::InUse);
    EXPECT_EQ(home.planet_id, 202);
    EXPECT_EQ(negative.planet_id, -202);

    PlanetRecord wraps = linked;
    wraps.colony_alien_id = 32767;  // one more would read as "no race"
    EXPECT_THROW(ShiftLinks(wraps, LinkShift{0, 0, 0, 1}, LinkScope::InUse), RangeError);
}

namespace {
SystemUnit SmallUnit() {
    SystemUnit u;
    u.system.star_count = 1;
    u.system.planet_count = {2, 0, 0};
    u.system.alien_id = 0;
    u.planets.resize(2);
    u.planets[1].moon_count = 1;
    u.planets[1].first_moon = 0;
    u.planets[1].alien_id = 0;
    u.moons.resize(1);
    u.moons[0].planet_id = 1;
    u.aliens.resize(1);
    u.aliens[0].planet_id = 1;
    return u;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

// The sweep encodes units on other threads for file ends it works out ahead: the bytes must be
// AppendSystem's, and a unit encoded for ends the files no longer have must never land.
TEST(SystemUnit, EncodedUnitLandsAsAppendSystemAndStaleOneIsRefused) {
    TempDir dir;
    const SystemUnit unit = SmallUnit();
    const std::string direct = dir.file("direct");
    const std::string encoded = dir.file("encoded");
    StartSector(direct, "d");
    StartSector(encoded, "e");
    {
        SectorAppender out(direct);
        AppendSystem(out, unit);
        AppendSystem(out, unit);
    }
    SectorAppender out(encoded);
    const SystemCounts counts = CountsOf(unit);
    std::vector<uint8_t> first(EncodedSize(counts)), second(EncodedSize(counts));
    const EncodedUnit a = LayOut(counts, EndsOf(out), first.data());
    const EncodedUnit b = LayOut(counts, LinkShift{1, 2, 1, 1}, second.data());
    EncodeUnit(unit, a);
    EncodeUnit(unit, b);
    AppendEncoded(out, a);
    EXPECT_THROW(AppendEncoded(out, a), std::logic_error);  // stale: the files moved on
    EXPECT_EQ(out.sun.count(), 1);
    AppendEncoded(out, b);
    out.close();
    for (const char* e : {".sun", ".pln", ".mon", ".aln"}) EXPECT_EQ(Bytes(encoded + e), Bytes(direct + e)) << e;
}

// Links are shifted in the encoded bytes: every kind of link must move as ShiftLinks moves it
// in a record, whether the unit is encoded for its place or encoded first and moved there.
TEST(SystemUnit, EncodedLinksMoveAsShiftLinksMovesRecords) {
    SystemUnit unit = SmallUnit();
    unit.system.star_count = 2;
    unit.system.first_planet = {0, 1, 7};  // the third star is absent: its link stays
    SetBit(unit.planets[0].flags, 4);      // a colony ...
    unit.planets[0].colony_alien_id = 0;   // ... of race 0
    unit.planets[1].colony_alien_id = 3;   // no colony flag: stays
    unit.aliens.push_back(unit.aliens[0]);
    unit.aliens[1].planet_id = -1;         // a negative home grows in magnitude
    const LinkShift to{10, 20, 30, 40};

    const SystemCounts counts = CountsOf(unit);
    std::vector<uint8_t> want(EncodedSize(counts));
    const EncodedUnit expected = LayOut(counts, to, want.data());
    SystemRecord system = unit.system;
    ShiftLinks(system, to, LinkScope::Unit);
    Encode(system, expected.sun);
    const auto encodeShifted = [&](auto records, uint8_t* out) {
        for (auto& r : records) {
            ShiftLinks(r, to, LinkScope::Unit);
            Encode(r, out);
            out += r.kSize;
        }
    };
    encodeShifted(unit.planets, expected.pln);
    encodeShifted(unit.moons, expected.mon);
    encodeShifted(unit.aliens, expected.aln);

    std::vector<uint8_t> placed(want.size()), moved(want.size());
    EncodeUnit(unit, LayOut(counts, to, placed.data()));
    EXPECT_EQ(placed, want);
    EncodedUnit later = LayOut(counts, LinkShift{}, moved.data());
    EncodeUnit(unit, later);
    MoveEncoded(later, to);
    EXPECT_EQ(moved, want);
    EXPECT_EQ(later.at.aliens, 40);

    // A race number past the 16-bit field is refused, not wrapped.
    EncodedUnit far = LayOut(counts, LinkShift{}, moved.data());
    EncodeUnit(unit, far);
    EXPECT_THROW(MoveEncoded(far, LinkShift{0, 0, 0, 40000}), RangeError);
}
