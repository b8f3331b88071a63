// Times the sector map: opening (loading the points and overlays, then the first frame) and
// drawing 1000 x 800 frames in the top view, a rotated view, zoomed in and with a slab.
//   starmap-bench BASE [FRAMES]
#include <QApplication>
#include <QSlider>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include "common/std_streams.h"
#include "starmap/map_widget.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of this process: on a shared machine the wall clock also counts the time
// other programs had the cores.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void Frames(const char* label, StarMapCanvas& canvas, int frames) {
    double total = 0;
    const double c0 = CpuMs();
    for (int i = 0; i < frames; ++i) {
        canvas.invalidate();
        const auto t0 = Clock::now();
        canvas.frame();
        total += Ms(Clock::now() - t0);
    }
    std::printf("  %-14s %6.1f ms wall, %6.1f ms processor\n", label, total / frames, (CpuMs() - c0) / frames);
}

}  // namespace

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc < 2) {
        std::fprintf(stderr, "usage: starmap-bench BASE [FRAMES]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string base = argv[1];
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;

    StarMapView view;
    view.canvas()->setFixedSize(1000, 800);
    view.show();
    app.processEvents();

    const double c0 = CpuMs();
    const auto t0 = Clock::now();
    SectorMap map = LoadSectorMap(base);
    const auto t1 = Clock::now();
    const double c1 = CpuMs();
    view.setMap(std::move(map), base);
    view.canvas()->frame();
    const auto t2 = Clock::now();
    const double c2 = CpuMs();
    std::printf("systems %zu, native homes %zu, colonies %zu\n", view.map().systems.size(), view.map().homes.size(),
                view.map().colonies.size());
    std::printf("open: load %.0f ms + first frame %.1f ms = %.0f ms wall (processor %.0f + %.0f = %.0f ms)\n",
                Ms(t1 - t0), Ms(t2 - t1), Ms(t2 - t0), c1 - c0, c2 - c1, c2 - c0);

    StarMapCanvas& canvas = *view.canvas();
    std::printf("frame %dx%d, mean of %d:\n", canvas.width(), canvas.height(), frames);
    Frames("top view", canvas, frames);
    view.setView(MapView::Free);
    Frames("rotated view", canvas, frames);
    ZoomAt(canvas.movedCamera(), 8.0, 500, 400);
    Frames("rotated, x8", canvas, frames);
    view.setView(MapView::Top);
    view.SlabFrom->setValue(400);
    view.SlabTo->setValue(600);
    Frames("top, slab 20%", canvas, frames);

    // A whole paint, as the window does it: the frame plus overlays drawn by the painter.
    view.SlabFrom->setValue(0);
    view.SlabTo->setValue(1000);
    view.canvas()->setCurrentSystem(0);
    const auto p0 = Clock::now();
    const double pc = CpuMs();
    for (int i = 0; i < frames; ++i) {
        canvas.invalidate();
        canvas.repaint();
    }
    std::printf("  %-14s %6.1f ms wall, %6.1f ms processor\n", "whole paint", Ms(Clock::now() - p0) / frames,
                (CpuMs() - pc) / frames);
    return 0;
}
