// Naming in the sweep: only the name fields change, the same names on any number of threads,
// and every system and race name unique in the sector.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "generator/generation/sweep.h"
#include "names/words.h"
#include "sector_check.h"

using namespace testing_support;

namespace {

// Only the base, size, density and the names switch vary between calls. The seed stays at 777, so
// two sweeps of equal size and density can differ only by what a test changes itself. last_cell is
// an index, not a count: size 10 gives last_cell 9 and 10 * 10 * 10 cells.
SweepParams Params(const std::string& base, int size, int density, bool names, const TempDir& dir) {
    SweepParams p;
    p.base_name = base;
    p.last_cell = size - 1;
    p.density = density;
    p.seed = 777;
    p.names = names;
    p.settings_path = dir.path() / "vandor.ini";
    return p;
}

// FNV-1a over 64 bits. Passing the previous result as h continues the sum, so hashing several
// files in turn equals hashing them joined together. The cast to unsigned char matters where char
// is signed: a byte above 127 would otherwise be sign-extended and flip the upper bits of h.
uint64_t Fnv(const std::string& bytes, uint64_t h = 0xcbf29ce484222325ull) {
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

// Every record of `named` equals the record of `plain` once its name is cleared.
template <typename R>
void ExpectSameBesideNames(const std::string& named, const std::string& plain) {
    const auto a = ReadAll<R>(named + R::kExtension);
    const std::string b = Bytes(plain + R::kExtension);
    // Equal sizes are a precondition of the loop: substr throws std::out_of_range once the offset
    // passes the end of b.
    ASSERT_EQ(a.size() * R::kSize, b.size()) << R::kExtension;
    for (size_t i = 0; i < a.size(); ++i) {
        R r = a[i];
        EXPECT_FALSE(r.name.empty()) << R::kExtension << " record " << i;
        r.name.clear();
        uint8_t buf[R::kSize];
        Encode(r, buf);
        ASSERT_EQ(std::string(reinterpret_cast<char*>(buf), R::kSize), b.substr(i * R::kSize, R::kSize))
            << R::kExtension << " record " << i;
    }
}

}  // namespace

TEST(SweepNames, OnlyTheNameFieldsDifferAndUnnamedBytesStayPinned) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    SweepSector(Params(dir.base("plain"), 10, 40, false, dir), diag, monitor);
    SweepSector(Params(dir.base("named"), 10, 40, true, dir), diag, monitor);

    // The sector without names, pinned (the value the sweep gave before names existed).
    uint64_t h = 0xcbf29ce484222325ull;
    // h is carried from file to file, so the pinned value depends on the order of this list as
    // well as on the bytes.
    for (const char* e : {".sun", ".pln", ".mon", ".aln", ".nam"}) h = Fnv(Bytes(dir.base("plain") + e), h);
    EXPECT_EQ(h, 764078838805209473u) << "the bytes of an unnamed sector changed";

    ExpectSameBesideNames<SystemRecord>(dir.base("named"), dir.base("plain"));
    ExpectSameBesideNames<PlanetRecord>(dir.base("named"), dir.base("plain"));
    ExpectSameBesideNames<MoonRecord>(dir.base("named"), dir.base("plain"));
    ExpectSameBesideNames<AlienRecord>(dir.base("named"), dir.base("plain"));
    for (const char* e : {".nam", ".col", ".con", ".emp", ".cmt"}) {
        EXPECT_EQ(Bytes(dir.base("named") + e), Bytes(dir.base("plain") + e)) << e;
    }
}

TEST(SweepNames, SameNamesOnAnyThreadCountAndUniqueInTheSector) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    SweepParams one = Params(dir.base("one"), 20, 100, true, dir);
    one.threads = 1;
    SweepSector(one, diag, monitor);
    // hardware_concurrency may return 0 when the count is unknown, so the sweep can be asked for 0
    // threads here too.
    for (const int threads : {2, 3, 8, static_cast<int>(std::thread::hardware_concurrency())}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        SweepParams many = Params(dir.base("many"), 20, 100, true, dir);
        many.threads = threads;
        SweepSector(many, diag, monitor);
        for (const char* e : {".sun", ".pln", ".mon", ".aln"}) {
            EXPECT_EQ(Bytes(dir.base("one") + e), Bytes(dir.base("many") + e)) << e;
        }
    }

    // Appending more systems keeps the names unique against those already there.
    SweepParams more = Params(dir.base("one"), 5, 100, true, dir);
    // Density 100 fills each cell, so this block adds 5 * 5 * 5 = 125 systems to the 20 * 20 * 20
    // = 8000 already there.
    more.new_file = false;
    more.seed = 778;
    SweepSector(more, diag, monitor);

    const Sector s = ReadSector(dir.base("one"));
    ASSERT_EQ(s.systems.size(), 8000u + 125u);
    std::set<std::string> unique;
    size_t names = 0;
    // One set serves all four record kinds. A repeated name raises the counter but not the size of
    // the set, so the comparison at the end also catches a moon named like a planet.
    const auto check = [&](const std::string& name) {
        EXPECT_TRUE(names::IsWellFormedName(name)) << name;
        unique.insert(name);
        ++names;
    };
    for (const auto& r : s.systems) check(r.name);
    for (const auto& r : s.aliens) check(r.name);
    for (const auto& r : s.planets) check(r.name);
    for (const auto& r : s.moons) check(r.name);
    EXPECT_EQ(unique.size(), names) << "a name is given twice";
    EXPECT_GT(s.aliens.size(), 0u);
}
