// Seeded random-mutation runner over damaged sectors. It generates one healthy sector with
// colonies and empires, then for every iteration damages a copy (flipped bytes, extreme field
// values, cut and grown files, missing files, an old or absurd header version) and drives every
// reader and writer over it in a child process: the record readers, the browser's loading and
// page models, the library's logs, report, colonies and upgrade, the merger, the system copy
// and an append. A thrown error is a fine answer to damage; a crash, a hang or a sanitizer
// report is a fault. The same seed damages the same way, so a fault is replayed with --from.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "browser/find.h"
#include "browser/navigation_links.h"
#include "browser/session.h"
#include "browser/society_pages.h"
#include "browser/star_page.h"
#include "browser/tharnex_library.h"
#include "browser/world_pages.h"
#include "common/diagnostics.h"
#include "common/std_streams.h"
#include "generator/generation/sweep.h"
#include "generator/utilities/sector_merger.h"
#include "sector/record_access.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "tharnex/tharnex.h"

namespace fs = std::filesystem;

namespace {

// CopySector copies these and Damage draws its target from them by position. Adding or reordering
// an entry makes old seeds damage differently, and a new record file also needs its size in
// RecordSizeOf.
constexpr const char* kExtensions[] = {".sun", ".pln", ".mon", ".aln", ".nam", ".col", ".con", ".emp", ".cmt"};
// The limit covers one whole iteration, copying and every step together, because the child sets a
// single alarm before RunOne.
constexpr unsigned kHangSeconds = 30;

// Iterations are numbered from `from`, so --from 40 --iterations 10 runs numbers 40 to 49.
struct Options {
    uint64_t seed = 1;
    int64_t from = 0;
    int64_t iterations = 100;
    bool quiet = false;
};

// The runner's own mapping onto a range, so a seed damages alike with every standard library.
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    // Gives 0 to n - 1. An n of 0 returns 0 without dividing by it and without drawing from the
    // engine.
    uint64_t below(uint64_t n) { return n == 0 ? 0 : engine_() % n; }
    // The draw is 0 to 99, so chance(70) holds for the 70 values 0 to 69.
    bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }

private:
    std::mt19937_64 engine_;
};

// A missing file reads as an empty string, since the stream does not throw by default. Damage
// relies on this when an earlier round has removed the file it draws.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Errors go to ec and are dropped, so an extension the source lacks is passed over. The target's
// own file of that extension, if there is one, then stays as it was.
void CopySector(const std::string& from, const std::string& to) {
    for (const char* e : kExtensions) {
        std::error_code ec;
        fs::copy_file(from + e, to + e, fs::copy_options::overwrite_existing, ec);
    }
}

// Damage divides by this size, so it must not be 0. The comment file has no records and falls
// through to 1, which makes every byte a record of its own.
size_t RecordSizeOf(const std::string& e) {
    if (e == ".sun") return SystemRecord::kSize;
    if (e == ".pln") return PlanetRecord::kSize;
    if (e == ".mon") return MoonRecord::kSize;
    if (e == ".aln") return AlienRecord::kSize;
    if (e == ".nam") return NameRecord::kSize;
    if (e == ".col") return ColonyRecord::kSize;
    if (e == ".con") return ContactRecord::kSize;
    if (e == ".emp") return EmpireRecord::kSize;
    return 1;
}

// One damage of one file; most keep the file's length so the damage lands inside records.
void Damage(const std::string& base, Random& rnd) {
    const std::string e = kExtensions[rnd.below(std::size(kExtensions))];
    const fs::path path = base + e;
    std::string bytes = ReadBytes(path);
    const size_t recordSize = RecordSizeOf(e);
    // Two of the eight numbers lead to flipped bytes and two to extreme values, so each of these
    // comes up twice as often as any other kind of damage.
    switch (rnd.below(8)) {
    case 0:
    case 1:  // flipped bytes
        for (uint64_t n = 1 + rnd.below(8); n > 0 && !bytes.empty(); --n) {
            // The mask is 1 to 255 and not 0, so each flip changes the byte it hits. C++17
            // evaluates the right side of an assignment first, so the mask is drawn before the
            // position with every compiler.
            bytes[rnd.below(bytes.size())] ^= static_cast<char>(1 + rnd.below(255));
        }
        break;
    case 2:
    case 3: {  // an extreme value in an aligned field of a record
        // The write below touches up to 4 bytes, and bytes.size() - 4 would wrap around for a
        // shorter file. Such a file is written back unchanged.
        if (bytes.size() < 4) break;
        static constexpr uint32_t kExtremes[] = {0x80000000u, 0x7fffffffu, 0xffffffffu, 0x00008000u,
                                                 0x00007fffu, 0x0000ffffu, 0x000000ffu, 0x0000007fu};
        const uint32_t value = rnd.chance(70) ? kExtremes[rnd.below(std::size(kExtremes))]
                                              : static_cast<uint32_t>(rnd.below(UINT32_MAX));
        const size_t records = bytes.size() / recordSize;
        // A file cut shorter than one record holds none; the damage then aims at record 0 and the
        // clamp below pulls it inside the file.
        const size_t record = records > 0 ? rnd.below(records) : 0;
        // Dividing and multiplying by 2 rounds the offset within the record down to an even one,
        // so 7 becomes 6.
        size_t at = record * recordSize + rnd.below(recordSize) / 2 * 2;
        at = std::min(at, bytes.size() - 4);
        const size_t width = rnd.chance(50) ? 4 : (rnd.chance(50) ? 2 : 1);
        // Low byte first: 0x00007fff at width 2 writes ff 7f. A narrow width keeps only the low
        // bytes, so 0x80000000 at width 2 writes two zeros.
        for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
        break;
    }
    case 4:  // cut, often inside a record
        // The new length is 0 up to the present one, so the file may also end up empty or whole.
        bytes.resize(rnd.below(bytes.size() + 1));
        break;
    case 5:  // grown by a piece of garbage
        for (uint64_t n = 1 + rnd.below(300); n > 0; --n) bytes.push_back(static_cast<char>(rnd.below(256)));
        break;
    case 6:  // gone or empty
        if (rnd.chance(50)) {
            std::error_code ec;
            fs::remove(path, ec);
            // Returning here skips WriteBytes, which would create the file again.
            return;
        }
        bytes.clear();
        break;
    case 7: {  // the header's version, old or absurd
        // This case works on the name file, whatever extension was drawn above, because the format
        // version sits in its record 0.
        RecordFile<NameRecord> nam;
        try {
            nam.open(base + ".nam", RawRecordFile::Mode::ReadWrite);
            if (auto header = nam.read(0)) {
                static constexpr int32_t kVersions[] = {0, 2, 3, 4, 7, 8, 9, -1, 255, INT32_MIN};
                header->format_version = kVersions[rnd.below(std::size(kVersions))];
                nam.write(0, *header);
            }
            nam.close();
        } catch (const std::exception&) {
        }
        // The bytes read at the top are older than the header just written; falling through to
        // WriteBytes could put the old version back. A name file too damaged to open is left as it
        // is.
        return;
    }
    }
    WriteBytes(path, bytes);
}

// Favours the edges of a list: first, last, one past the end and -1, or else a valid index. For a
// count of 5 that is 0, 4, 5, -1 or 0 to 4; for a count of 0 only 0 and -1 can come out.
int32_t Pick(Random& rnd, int32_t count) {
    switch (rnd.below(5)) {
    case 0: return 0;
    case 1: return count - 1;
    case 2: return count;
    case 3: return -1;
    default: return count > 0 ? static_cast<int32_t>(rnd.below(static_cast<uint64_t>(count))) : 0;
    }
}

// Runs one step; errors are counted, anything else escapes to the caller.
struct Steps {
    // Steps are passed by reference, so one count runs through the whole iteration. It does not
    // affect the exit status: an iteration in which every step threw still ends as Ok.
    int errors = 0;
    template <typename F>
    void operator()(F f) {
        try {
            f();
        } catch (const std::exception&) {
            ++errors;
        }
    }
};

// Reads each record file twice, through the stream and through ReadAll, so both ways of reading
// meet the damage. The empty records passed to the lambda serve only to name the type R.
void ReadEverything(const std::string& base) {
    auto all = [&]<typename R>(R) {
        RecordStream<R> stream(base + R::kExtension);
        R r;
        while (stream.next(r)) {
        }
        (void)ReadAll<R>(base + R::kExtension);
    };
    all(SystemRecord{});
    all(PlanetRecord{});
    all(MoonRecord{});
    all(AlienRecord{});
    all(NameRecord{});
    all(ColonyRecord{});
    all(ContactRecord{});
    all(EmpireRecord{});
    (void)CountRecords(base);
    (void)CommittedCounts(base);
    (void)ReadSectorHeader(base);
}

// Picks the page builder by the kind of record the session returned, not by the page asked for. A
// value that is none of these kinds gives an empty page.
PageView Fill(const RecordOnShow& shown, int32_t index, const std::string& base, BrowserLibrary& library) {
    if (const auto* p = std::get_if<PlanetOnShow>(&shown)) {
        return FillPlanetPage(p->planet, index, base, p->system, p->star, library);
    }
    if (const auto* m = std::get_if<MoonOnShow>(&shown)) return FillMoonPage(m->moon, index, library);
    if (const auto* s = std::get_if<StarOnShow>(&shown)) return FillStarPage(s->system, index, base);
    if (const auto* a = std::get_if<AlienOnShow>(&shown)) return FillAlienPage(a->race, index);
    if (const auto* c = std::get_if<ColonyOnShow>(&shown)) return FillColonyPage(c->colony, index, base);
    return PageView{};
}

void Browse(const std::string& base, Random& rnd, Steps& step) {
    TharnexLibrary library;
    BrowserSession session(library);
    // The window reports any error of a load (an unknown old version, say) and opens nothing.
    LoadResult loaded = LoadResult::Refused;
    // If the load throws, `loaded` keeps its starting value Refused and the function returns as
    // for a refusal. It then draws no numbers, so a change in what the loader accepts shifts the
    // numbers all later steps get.
    step([&] { loaded = session.LoadSector(base); });
    if (loaded != LoadResult::Accepted) return;
    for (PageKind page : {PageKind::Planets, PageKind::Moons, PageKind::Stars, PageKind::Aliens, PageKind::Colony}) {
        session.setPage(page);
        for (int visit = 0; visit < 4; ++visit) {
            // The index is handed over unchecked, so it may be -1 or one past the end; coping with
            // that is part of what is being tried.
            session.setIndex(page, Pick(rnd, session.count(page)));
            step([&] {
                const RecordOnShow shown = session.ShowCurrentRecord();
                // The index is asked for again after the record was shown, so the page is filled
                // with the session's own index and not with the number picked above.
                const PageView view = Fill(shown, session.currentIndex(), base, library);
                (void)PageLinks(shown, view, session);
                (void)session.FindPlanetColony(session.index(PageKind::Planets));
            });
        }
    }
    step([&] { (void)FillEmpireWindow(Pick(rnd, session.count(PageKind::Aliens)), base); });
    step([&] { (void)FindByName(base, rnd.chance(50) ? "a" : "Sol", 50); });
}

void UseLibrary(const std::string& base, const fs::path& work, Random& rnd, Steps& step) {
    // Both counts are taken once, before any call below can change the files, and serve as the
    // range for Pick.
    const int32_t systems = static_cast<int32_t>(RecordCount(base + ".sun", SystemRecord::kSize));
    const int32_t races = static_cast<int32_t>(RecordCount(base + ".aln", AlienRecord::kSize));
    // Takes what the printer output of the logs would print and drops it.
    tharnex::set_print_sink([](const std::string&, const std::string&) {});
    for (int n = 0; n < 3; ++n) {
        const auto game = static_cast<uint8_t>(rnd.below(tharnex::kGameSystemCount));
        const uint8_t output = rnd.chance(50) ? tharnex::kOutputText : tharnex::kOutputHtml;
        step([&] { tharnex::main_starlog(base, (work / "star.log").string(), Pick(rnd, systems), game, output); });
        step([&] { tharnex::main_starlog(base, "", Pick(rnd, systems), game, tharnex::kOutputPrinter); });
        step([&] {
            // The cast turns a picked -1 into 65535, so the race log also meets the largest number
            // its parameter can hold.
            tharnex::write_alienlog(base, static_cast<uint16_t>(Pick(rnd, races)), game, output,
                                    (work / "race.log").string());
        });
    }
    step([&] { tharnex::main_map(base, (work / "map").string(), true, true, true, true); });
    step([&] {
        TharnexLibrary library;
        EmpireHolders holders;
        library.main_colony(holders, base);
    });
    // Asks for versions 3 to 7. It comes last so that the logs, map and colonies above work on the
    // files before this update; RunOne browses again afterwards to load what it left.
    step([&] { tharnex::update_data(base, static_cast<uint8_t>(3 + rnd.below(5))); });
}

void Write(const std::string& base, const std::string& healthy, const fs::path& work, Random& rnd, Steps& step) {
    const std::string other = (work / "other").string();
    CopySector(healthy, other);
    step([&] { MergeSectors(other, base); });
    // A fresh copy, so the second merge gets a healthy partner whatever the first one did to it.
    CopySector(healthy, other);
    step([&] { MergeSectors(base, other); });
    // Counted only now, since the merges may have changed the number of systems.
    const int32_t systems = static_cast<int32_t>(RecordCount(base + ".sun", SystemRecord::kSize));
    step([&] { CopySystem(base, Pick(rnd, systems), other); });
    step([&] { CopySystem(other, 0, base); });
    // Source and target are the same sector here, so the copy reads and writes the same files.
    step([&] { CopySystem(base, Pick(rnd, systems), base); });
    step([&] {
        SweepParams p;
        p.base_name = base;
        // Keeps the sector's files and adds to them, so the generator has to append to damaged
        // data.
        p.new_file = false;
        p.last_cell = 1;
        p.origin_x = static_cast<int32_t>(rnd.below(100));
        p.density = 100;
        p.seed = rnd.below(1000);
        p.threads = 1;
        // Nothing in this program creates this file, so the sweep runs without a settings file of
        // its own.
        p.settings_path = work / "absent.ini";
        SilentDiagnostics diagnostics;
        SweepMonitor monitor;
        SweepSector(p, diagnostics, monitor);
    });
    // After every writer, the readers once more.
    step([&] { ReadEverything(base); });
}

// One damaged sector, in a child process. Exit 0: every step ended, with or without an error.
void RunOne(const std::string& healthy, const fs::path& work, uint64_t seed) {
    // Every choice of the iteration comes from this one generator. Adding, removing or moving a
    // draw changes all later choices under the same seed.
    Random rnd(seed);
    const std::string base = (work / "d").string();
    CopySector(healthy, base);
    // One to four rounds, which may hit the same file again. They draw before any tested code
    // runs, so a change in that code leaves the damage of a seed as it was.
    for (uint64_t n = 1 + rnd.below(4); n > 0; --n) Damage(base, rnd);
    Steps step;
    step([&] { ReadEverything(base); });
    Browse(base, rnd, step);
    UseLibrary(base, work, rnd, step);
    Browse(base, rnd, step);
    Write(base, healthy, work, rnd, step);
}

// A healthy sector with races, colonies, contacts and empires: generated, then opened once
// as a version-3 sector so the browser's upgrade rebuilds what an old sector lacks.
void MakeHealthySector(const std::string& base, const fs::path& dir) {
    SweepParams p;
    p.base_name = base;
    p.last_cell = 4;
    p.density = 100;
    // The seed is fixed and separate from --seed, so a replay starts from the same healthy sector
    // as the run that reported the fault.
    p.seed = 2026;
    p.threads = 1;
    p.settings_path = dir / "absent.ini";
    SilentDiagnostics diagnostics;
    SweepMonitor monitor;
    SweepSector(p, diagnostics, monitor);
    {
        RecordFile<NameRecord> nam(base + ".nam", RawRecordFile::Mode::ReadWrite);
        // Record 0 of the name file is the header. Only its version is changed, and the file is
        // closed before the session below opens the sector.
        NameRecord header = *nam.read(0);
        header.format_version = 3;
        nam.write(0, header);
        nam.close();
    }
    // Gives the comment file some bytes, so flips and cuts have something to work on there too.
    WriteBytes(base + ".cmt", "Notes of the healthy sector\r\n");
    TharnexLibrary library;
    BrowserSession session(library);
    // A load can be accepted while its upgrade failed, so both are checked. Without the upgrade
    // the sector could lack the colonies and empires the run needs.
    if (session.LoadSector(base) != LoadResult::Accepted || !session.upgradeError().empty()) {
        throw std::runtime_error("the healthy sector did not load: " + session.upgradeError());
    }
}

// The values index counts and kWhat in main, and the summary reads counts 1 to 3 by number, so the
// order must match in all three places.
enum class Outcome { Ok, Crash, Hang, Finding };

// The child exits with 0 only after its last step, so another exit code means something ended it
// early, such as a sanitizer. An exception that no step catches ends in abort and counts as a
// crash.
Outcome Classify(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? Outcome::Ok : Outcome::Finding;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return Outcome::Hang;
    return Outcome::Crash;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i on to the option's value. It is called only after the name has matched, and at
        // the end of the arguments it returns null, which sends the option to the usage message.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--quiet") {
            o.quiet = true;
        } else if ((a == "--seed" || a == "--from" || a == "--iterations") && (v = value())) {
            const uint64_t n = std::strtoull(v, nullptr, 10);
            if (a == "--seed") o.seed = n;
            if (a == "--from") o.from = static_cast<int64_t>(n);
            if (a == "--iterations") o.iterations = static_cast<int64_t>(n);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    EnsureStandardStreams();
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: sector-fuzz [--seed N] [--from I] [--iterations N] [--quiet]\n");
        return 2;
    }
    std::string pattern = (fs::temp_directory_path() / "sector-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` and returns a pointer to that same text, so
    // `pattern` must outlive `made`, which the last message still prints.
    const char* made = mkdtemp(pattern.data());
    if (!made) {
        std::perror("sector-fuzz: temporary folder");
        return 2;
    }
    const fs::path root = made;
    const std::string healthy = (root / "healthy").string();
    try {
        MakeHealthySector(healthy, root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sector-fuzz: %s\n", e.what());
        fs::remove_all(root);
        return 2;
    }

    const RecordCounts healthyCounts = CountRecords(healthy);
    if (!o.quiet) {
        std::fprintf(stderr, "sector-fuzz: healthy sector of %lld systems, %lld planets, %lld moons, %lld races, "
                     "%lld colonies\n", static_cast<long long>(healthyCounts.systems),
                     static_cast<long long>(healthyCounts.planets), static_cast<long long>(healthyCounts.moons),
                     static_cast<long long>(healthyCounts.aliens), static_cast<long long>(healthyCounts.colonies));
    }

    int64_t counts[4] = {0, 0, 0, 0};
    const auto started = std::chrono::steady_clock::now();
    for (int64_t i = o.from; i < o.from + o.iterations; ++i) {
        // Each iteration has its own folder, so the files of a failed one are not overwritten by
        // the next.
        const fs::path work = root / ("run-" + std::to_string(i));
        fs::create_directories(work);
        // Depends only on --seed and the iteration number: seed 1 and iteration 7 give 1000010,
        // whether the run began at 0 or at 7.
        const uint64_t seed = o.seed * 1000003u + static_cast<uint64_t>(i);
        // The child inherits a copy of any unwritten output; flushing first keeps it from
        // appearing twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            // Nothing here handles SIGALRM, so when the time is up the signal ends the child, and
            // Classify reads that as a hang.
            alarm(kHangSeconds);
            RunOne(healthy, work, seed);
            // Leaves without the exit handlers and static destructors inherited from the parent,
            // and keeps the child from running on into the parent's loop.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const Outcome outcome = Classify(status);
        ++counts[static_cast<int>(outcome)];
        if (outcome != Outcome::Ok) {
            static constexpr const char* kWhat[] = {"ok", "crash", "hang", "sanitizer finding or exit"};
            std::fprintf(stderr, "sector-fuzz: iteration %lld (--seed %llu --from %lld --iterations 1): %s\n",
                         static_cast<long long>(i), static_cast<unsigned long long>(o.seed),
                         static_cast<long long>(i), kWhat[static_cast<int>(outcome)]);
        } else {
            // Only the folder of an iteration that ended well is removed; the others stay for
            // study.
            fs::remove_all(work);
        }
        if (!o.quiet && (i - o.from + 1) % 500 == 0) {
            std::fprintf(stderr, "sector-fuzz: %lld sectors\n", static_cast<long long>(i - o.from + 1));
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("sector-fuzz: %lld damaged sectors (seed %llu) in %.0f s: %lld crashes, %lld hangs, "
                "%lld sanitizer findings\n",
                static_cast<long long>(o.iterations), static_cast<unsigned long long>(o.seed), seconds,
                static_cast<long long>(counts[1]), static_cast<long long>(counts[2]),
                static_cast<long long>(counts[3]));
    const bool clean = counts[1] + counts[2] + counts[3] == 0;
    if (clean) fs::remove_all(root);
    else std::fprintf(stderr, "sector-fuzz: the damaged sectors of the failed iterations are kept in %s\n", made);
    // 1 means at least one iteration failed; 2 is kept for bad options or a failed setup.
    return clean ? 0 : 1;
}
