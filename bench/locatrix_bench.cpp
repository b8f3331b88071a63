// Times the search tool's steps on a sector: opening (the index), a full query over the
// planets, a within-R query, a nearest-N query and a route across the sector, then the peak
// memory. locatrix-bench SECTOR [ROUNDS]
// Targets on the 200-parsec density-8 sector: open < 2 s, full planet query < 1 s,
// within-R < 50 ms, route across with J = 3 < 1 s, peak memory < 500 MB.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/std_streams.h"
#include "locatrix/search/index.h"
#include "locatrix/search/query.h"
#include "locatrix/search/route.h"
#include "locatrix/search/search.h"

using namespace locatrix;
using Clock = std::chrono::steady_clock;

namespace {
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }
// CPU time of the whole process (every thread), the honest figure on a shared machine.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

long PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

// The system nearest to a point of the sector's box, given as fractions of each axis.
int32_t SystemNear(const SectorIndex& ix, double fx, double fy, double fz) {
    auto span = [](const BigVector<int16_t>& v, double f) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return *lo + f * (*hi - *lo);
    };
    const double x = span(ix.x, fx), y = span(ix.y, fy), z = span(ix.z, fz);
    Query q;
    q.nearest = Nearest{1, Place{-1, x, y, z}};
    const SearchResult r = RunQuery(ix, q);
    return r.rows.empty() ? -1 : r.rows.front().record;
}

void Time(const SectorIndex& ix, const char* label, const std::string& text, int rounds) {
    const Query q = *ParseQuery(text).query;
    double best = 1e300, bestCpu = 1e300;
    size_t rows = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto t = Clock::now();
        const double c = CpuMs();
        rows = RunQuery(ix, q).rows.size();
        best = std::min(best, Ms(t));
        bestCpu = std::min(bestCpu, CpuMs() - c);
    }
    std::printf("%-10s %9.1f ms  %9.1f CPU ms  %9zu rows  %s\n", label, best, bestCpu, rows, text.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc < 2) {
        std::fprintf(stderr, "usage: locatrix-bench SECTOR [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    {  // what the command line reads for a query over moons with verdicts
        const auto t = Clock::now();
        const double c = CpuMs();
        const SectorIndex whole = OpenSectorIndex(argv[1]);
        std::printf("open all   %9.1f ms  %9.1f CPU ms  everything in one pass\n", Ms(t), CpuMs() - c);
    }
    // The window's opening: what the first view shows, then the moons and the verdicts that
    // it reads on another thread while the window is in use.
    const IndexParts first{false, false};
    auto t = Clock::now();
    double c = CpuMs();
    SectorIndex ix = OpenSectorIndex(argv[1], first);
    std::printf("open       %9.1f ms  %9.1f CPU ms  %lld systems, %lld planets, %lld moons, %zu races\n", Ms(t), CpuMs() - c,
                static_cast<long long>(ix.systemCount()), static_cast<long long>(ix.planets.size()),
                static_cast<long long>(ix.moonRecords), ix.races.size());
    t = Clock::now();
    c = CpuMs();
    AdoptRest(ix, ReadIndexRest(argv[1], first, ix.planets.size()));
    std::printf("rest       %9.1f ms  %9.1f CPU ms  moons and verdicts, after the window has opened\n", Ms(t), CpuMs() - c);

    const int32_t centre = SystemNear(ix, 0.5, 0.5, 0.5);
    const std::string at = "system:" + std::to_string(centre);
    Time(ix, "planets", "find=planets type=Ocean temperature=0..30", rounds);
    Time(ix, "planets", "find=planets breathable=yes gravity=0.5..1.5", rounds);
    Time(ix, "worlds", "find=worlds habitable=yes", rounds);
    Time(ix, "systems", "find=systems breathable=yes", rounds);
    Time(ix, "within", "find=systems within=6:" + at, rounds);
    Time(ix, "within", "find=systems breathable=yes within=6:" + at, rounds);
    Time(ix, "within", "find=planets within=20:" + at, rounds);
    Time(ix, "nearest", "find=systems type=\"Gas Giant\" nearest=10:" + at, rounds);

    const int32_t a = SystemNear(ix, 0, 0, 0), b = SystemNear(ix, 1, 1, 1);
    for (const char* through : {"", "type=\"Gas Giant\""}) {
        const Query q = *ParseQuery(through).query;
        t = Clock::now();
        c = CpuMs();
        const Route r = FindRoute(ix, a, b, 3, *through ? &q : nullptr);
        std::printf("route      %9.1f ms  %9.1f CPU ms  %zu hops, %.1f pc, %lld systems settled, %s -> %s J=3 %s%s\n", Ms(t),
                    CpuMs() - c, r.hops.size(), r.hops.empty() ? 0.0 : r.hops.back().total, static_cast<long long>(r.visited),
                    std::to_string(a).c_str(), std::to_string(b).c_str(), *through ? "through " : "", through);
    }
    std::printf("peak RSS   %9ld MB\n", PeakRssMb());
    return 0;
}
