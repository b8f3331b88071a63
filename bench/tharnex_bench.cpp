// Times the library's sector-wide operations on a generated sector:
//   tharnex_bench BASE starlog   the log of the system with the most bodies (text and HTML)
//   tharnex_bench BASE map [OUT] the sector report with every section and the chart (kept as
//                                OUT.map and OUT.svg when OUT is given, to compare runs)
//   tharnex_bench BASE colony    colony generation
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sector/record_file.h"
#include "sector/records.h"
#include "tharnex/tharnex.h"

namespace {

// The steady clock does not jump when the system time is changed, so a long run cannot come out
// negative.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The system with the most planets and moons.
int32_t LargestSystem(const std::string& base) {
    // The planets are loaded whole because systems point into them by index, while the systems are
    // read one at a time.
    const auto planets = ReadAll<PlanetRecord>(base + ".pln");
    RecordFile<SystemRecord> sun(base + ".sun", RecordFile<SystemRecord>::Mode::Read);
    int32_t best = 0;
    // Starting at -1 lets the first system win even with no bodies. An empty sector leaves best at
    // 0 and prints -1 bodies.
    int64_t most = -1;
    for (int64_t s = 0; s < sun.count(); ++s) {
        const auto sys = sun.read(s);
        int64_t bodies = 0;
        // The second test caps the loop at three stars even if a record holds a larger count.
        for (int i = 0; i < sys->star_count && i < 3; ++i) {
            for (int j = 0; j < sys->planet_count[i]; ++j) {
                const int64_t p = sys->first_planet[i] + j;
                // Each planet counts as 1 plus its moons, so five planets with two moons each make
                // 15. An index outside the planet file still counts as 1, with no moons read.
                bodies += 1 + (p >= 0 && p < static_cast<int64_t>(planets.size()) ? planets[p].moon_count : 0);
            }
        }
        // The strict comparison keeps the lowest system number on a tie.
        if (bodies > most) most = bodies, best = static_cast<int32_t>(s);
    }
    std::printf("largest system: %d with %lld planets and moons\n", best, static_cast<long long>(most));
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // A fourth argument is accepted only for map, so keep below can be true only in that mode.
    if (argc != 3 && !(argc == 4 && std::string(argv[2]) == "map")) {
        std::fprintf(stderr, "usage: %s BASE starlog|map [OUT]|colony\n", argv[0]);
        return 2;
    }
    const std::string base = argv[1], what = argv[2];
    const bool keep = argc == 4;
    // This is a prefix, not a file name: each mode adds its own extension. Without OUT it lies in
    // the temporary directory.
    const std::string out = keep ? argv[3] : (std::filesystem::temp_directory_path() / "tharnex-bench").string();
    if (what == "starlog") {
        const int32_t system = LargestSystem(base);
        for (uint8_t output : {tharnex::kOutputText, tharnex::kOutputHtml}) {
            const int runs = 20;
            const auto start = std::chrono::steady_clock::now();
            // All runs write to the same path, and the size is read once after the last. file_size
            // throws if the log was not written.
            for (int i = 0; i < runs; ++i) tharnex::main_starlog(base, out + ".log", system, tharnex::kGurps, output);
            std::printf("main_starlog (%s): %.2f ms per log, %ju bytes\n", output ? "HTML" : "text",
                        Seconds(start) * 1000.0 / runs, static_cast<uintmax_t>(std::filesystem::file_size(out + ".log")));
        }
        std::filesystem::remove(out + ".log");
    } else if (what == "map") {
        const auto start = std::chrono::steady_clock::now();
        tharnex::main_map(base, out, true, true, true, true);
        std::printf("main_map: %.2f s, report %ju bytes, chart %ju bytes\n", Seconds(start),
                    static_cast<uintmax_t>(std::filesystem::file_size(out + ".map")),
                    static_cast<uintmax_t>(std::filesystem::file_size(out + ".svg")));
        // Only files under the temporary prefix are deleted; those under a given OUT stay for
        // comparison.
        if (!keep) {
            std::filesystem::remove(out + ".map");
            std::filesystem::remove(out + ".svg");
        }
    } else if (what == "colony") {
        std::vector<int32_t> a[12];
        const auto start = std::chrono::steady_clock::now();
        // The paths passed here lie beside the sector, not under the temporary prefix, and nothing
        // is removed afterwards. The printed counts are read from the .col and .con files once the
        // call has returned.
        tharnex::main_colony(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], base,
                             base + ".col", base + ".con", base + ".aln");
        std::printf("main_colony: %.2f s, %lld races, %lld colonies, %lld contacts\n", Seconds(start),
                    static_cast<long long>(a[0].size()), static_cast<long long>(RecordCount(base + ".col", 28)),
                    static_cast<long long>(RecordCount(base + ".con", 6)));
    } else {
        std::fprintf(stderr, "unknown benchmark %s\n", what.c_str());
        return 2;
    }
    return 0;
}
