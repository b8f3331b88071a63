// Times the flat map: loading a sector (or a slab of a cube), the SVG of the whole map, and a
// booklet of subsector pages; writes them into OUTDIR so they can be looked at.
//   chart-bench BASE OUTDIR [ZLO ZHI] [BOOKLET_PAGES]
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/std_streams.h"
#include "starmap/chart_output.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

template <typename F>
void Timed(const char* label, F&& f) {
    const double c0 = CpuMs();
    const auto t0 = Clock::now();
    f();
    std::printf("%-34s %8.0f ms wall %8.0f ms cpu\n", label, Ms(Clock::now() - t0), CpuMs() - c0);
}

}  // namespace

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc < 3) {
        std::fprintf(stderr, "usage: chart-bench BASE OUTDIR [ZLO ZHI] [BOOKLET_PAGES]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string base = argv[1], out = argv[2];
    chart::Slab slab;
    if (argc >= 5) slab.zLo = std::atoi(argv[3]), slab.zHi = std::atoi(argv[4]);
    const int pages = argc >= 6 ? std::atoi(argv[5]) : 24;

    chart::ChartData data;
    Timed("load", [&] { data = chart::LoadChart(base, slab); });
    std::printf("%zu systems shown, %d x %d cells\n", data.systems.size(), data.maxX - data.minX + 1, data.maxY - data.minY + 1);
    chart::ChartStyle style;
    style.jump = 2;
    Timed("map SVG (prepare + draw + write)", [&] {
        const chart::PreparedChart c = chart::PrepareChart(data, style, nullptr);
        chart::WriteSvg(out + "/map.svg", c);
    });
    // A booklet of `pages` subsectors: a block of subsectors from the top left, 6 across.
    chart::BookletOptions booklet;
    booklet.skipEmpty = false;
    const int across = std::min(pages, 6);
    booklet.window = {0, 0, across * style.subsectors.cols, ((pages + across - 1) / across) * style.subsectors.rows};
    int written = 0;
    Timed("booklet PDF", [&] { written = chart::WriteBooklet(out + "/booklet.pdf", data, style, booklet); });
    std::printf("booklet: %d pages\n", written);
    return 0;
}
