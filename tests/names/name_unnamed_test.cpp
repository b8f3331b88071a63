// "Name unnamed" on an existing sector: given names untouched, every empty one named, and a
// second run finds nothing left.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/diagnostics.h"
#include "generator/generation/sweep.h"
#include "names/name_unnamed.h"
#include "names/words.h"
#include "sector/record_file.h"
#include "sector/records.h"

namespace fs = std::filesystem;

namespace {

// The name holds the process number, so test programs running side by side do not share a
// directory. Tests within one process do get the same path, hence the removal first, and two of
// these must not be alive at once.
struct Dir {
    Dir() : path(fs::temp_directory_path() / ("names_test_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Dir() {
        // The form with an error code does not throw; an exception leaving a destructor would end
        // the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Reads in binary mode so that comparisons see the exact bytes. A file that cannot be opened gives
// an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Generates a small sector and returns its base path without an extension. The fixed seed makes
// each call produce the same data, and the tests count on its 125 systems, which is 5 x 5 x 5 for
// cells 0 to 4.
std::string MakeSector(const Dir& dir) {
    SweepParams p;
    p.base_name = (dir.path / "sec").string();
    p.last_cell = 4;
    p.density = 100;
    p.seed = 31;
    p.settings_path = dir.path / "vandor.ini";
    RecordingDiagnostics diag;
    SweepMonitor monitor;
    SweepSector(p, diag, monitor);
    return p.base_name;
}

// Rewrites record n in place with just its name changed. The record must exist, as the result of
// read is used unchecked.
template <typename R>
void SetName(const std::string& base, int64_t n, const std::string& name) {
    RecordFile<R> f(base + R::kExtension, RecordFile<R>::Mode::ReadWrite);
    R r = *f.read(n);
    r.name = name;
    f.write(n, r);
}

// Records have a fixed size and start at byte 0, so record n begins at n * kSize.
template <typename R>
std::string RecordBytes(const std::string& base, int64_t n) {
    return Bytes(base + R::kExtension).substr(static_cast<size_t>(n) * R::kSize, R::kSize);
}

}  // namespace

TEST(NameUnnamed, NamesEveryEmptyNameAndNeverAGivenOne) {
    Dir dir;
    const std::string base = MakeSector(dir);
    const auto before = names::CountUnnamed(base);
    // The generator leaves every system without a name, which gives the counts below a known
    // start.
    ASSERT_EQ(before.systems, 125);
    ASSERT_GT(before.races, 0);

    // The user's names: a system's (one with planets), a planet's, a moon's and a race's.
    int64_t home = 0;
    while (ReadAll<SystemRecord>(base + ".sun")[static_cast<size_t>(home)].planet_count[0] == 0) ++home;
    // The loop stopped at the first system that has planets, because the check for "Home b" needs
    // one.
    SetName<SystemRecord>(base, home, "Home");
    const int64_t eden = static_cast<int64_t>(ReadAll<PlanetRecord>(base + ".pln").size()) - 1;
    SetName<PlanetRecord>(base, eden, "Eden");
    SetName<MoonRecord>(base, 1, "Selene");
    SetName<AlienRecord>(base, 0, "Us");
    // Taken after the names are set and before the run. Whole records are compared, so a change to
    // any other field would show as well.
    const std::string given[] = {RecordBytes<SystemRecord>(base, home), RecordBytes<PlanetRecord>(base, eden),
                                 RecordBytes<MoonRecord>(base, 1), RecordBytes<AlienRecord>(base, 0)};
    const auto counted = names::CountUnnamed(base);
    EXPECT_EQ(counted.systems, 124);

    const auto named = names::NameUnnamed(base);
    // The run must report as many names as were missing just before it.
    EXPECT_EQ(named.total(), counted.total());
    EXPECT_EQ(RecordBytes<SystemRecord>(base, home), given[0]);
    EXPECT_EQ(RecordBytes<PlanetRecord>(base, eden), given[1]);
    EXPECT_EQ(RecordBytes<MoonRecord>(base, 1), given[2]);
    EXPECT_EQ(RecordBytes<AlienRecord>(base, 0), given[3]);
    EXPECT_EQ(names::CountUnnamed(base).total(), 0);

    const auto systems = ReadAll<SystemRecord>(base + ".sun");
    const auto planets = ReadAll<PlanetRecord>(base + ".pln");
    // A set drops duplicates, so its size equals the number of systems only if no two share a
    // name.
    std::set<std::string> unique;
    for (const auto& s : systems) {
        EXPECT_TRUE(names::IsWellFormedName(s.name)) << s.name;
        unique.insert(s.name);
    }
    EXPECT_EQ(unique.size(), systems.size());
    // The planets of the renamed system carry the user's name.
    const auto& homeSystem = systems[static_cast<size_t>(home)];
    // The first planet gets the letter b, as is usual for planets of other stars.
    EXPECT_EQ(planets[static_cast<size_t>(homeSystem.first_planet[0])].name, "Home b");

    // Nothing left: a second run writes nothing.
    const std::string sun = Bytes(base + ".sun"), pln = Bytes(base + ".pln");
    EXPECT_EQ(names::NameUnnamed(base).total(), 0);
    EXPECT_EQ(Bytes(base + ".sun"), sun);
    EXPECT_EQ(Bytes(base + ".pln"), pln);
}

// Names must follow from the sector's data alone. The copy is made before either run and lies
// under another path, so a name that depended on the path or on an earlier run would differ.
TEST(NameUnnamed, SameSectorSameNames) {
    Dir dir;
    const std::string base = MakeSector(dir);
    fs::create_directories(dir.path / "copy");
    for (const char* e : {".sun", ".pln", ".mon", ".aln", ".nam"}) {
        fs::copy_file(base + e, (dir.path / "copy" / "sec").string() + e);
    }
    names::NameUnnamed(base);
    names::NameUnnamed((dir.path / "copy" / "sec").string());
    for (const char* e : {".sun", ".pln", ".mon", ".aln"}) {
        EXPECT_EQ(Bytes(base + e), Bytes((dir.path / "copy" / "sec").string() + e)) << e;
    }
}

TEST(NameUnnamed, AMissingFileIsAnIoErrorAndChangesNothing) {
    Dir dir;
    const std::string base = MakeSector(dir);
    const std::string sun = Bytes(base + ".sun");
    fs::remove(base + ".mon");
    EXPECT_THROW(names::NameUnnamed(base), IoError);
    // The systems file is present and could have been written, so the missing moons must be
    // noticed before the first change.
    EXPECT_EQ(Bytes(base + ".sun"), sun);
}

// A write that fails part-way puts back every record already changed. Writes at or past the
// file size limit fail (EFBIG) even inside a file, so a low limit fails the first write past
// it after the early records were rewritten.
TEST(NameUnnamed, AFailedWritePutsBackEveryChangedRecord) {
    Dir dir;
    const std::string base = MakeSector(dir);
    std::string before[4];
    const char* files[] = {".sun", ".pln", ".mon", ".aln"};
    for (int i = 0; i < 4; ++i) before[i] = Bytes(base + files[i]);
    // The planets must reach well past the 4096 byte limit set below, or no write would be sure to
    // fail.
    ASSERT_GT(before[1].size(), 8192u);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. Ignoring it lets the write return an error instead,
    // so it has to be done before the limit drops.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be restored without
    // special rights.
    low.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    // The records already changed lie below the limit, so writing them back still works while it
    // is in force.
    EXPECT_THROW(names::NameUnnamed(base), IoError);
    // The limit holds for the whole process and is lifted at once, before anything else needs to
    // write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bytes(base + files[i]), before[i]) << files[i];
    EXPECT_EQ(names::CountUnnamed(base).systems, 125);
}
