// Times the sector map: opening (loading the points and overlays, then the first frame) and
// drawing 1000 x 800 frames in the top view, a rotated view, zoomed in and with a slab.
//   starmap-bench BASE [FRAMES]
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "common/std_streams.h"
#include "starmap/map_widget.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double FrameMs(StarMapCanvas& canvas, int frames) {
    double total = 0;
    for (int i = 0; i < frames; ++i) {
        canvas.invalidate();
        const auto t0 = Clock::now();
        canvas.frame();
        total += Ms(Clock::now() - t0);
    }
    return total / frames;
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

    const auto t0 = Clock::now();
    SectorMap map = LoadSectorMap(base);
    const auto t1 = Clock::now();
    view.setMap(std::move(map), base);
    view.canvas()->frame();
    const auto t2 = Clock::now();
    std::printf("systems %zu, native homes %zu, colonies %zu\n", view.map().systems.size(), view.map().homes.size(),
                view.map().colonies.size());
    std::printf("open: load %.0f ms + first frame %.1f ms = %.0f ms\n", Ms(t1 - t0), Ms(t2 - t1), Ms(t2 - t0));

    StarMapCanvas& canvas = *view.canvas();
    std::printf("frame %dx%d, mean of %d:\n", canvas.width(), canvas.height(), frames);
    std::printf("  top view      %.1f ms\n", FrameMs(canvas, frames));
    view.setView(MapView::Free);
    std::printf("  rotated view  %.1f ms\n", FrameMs(canvas, frames));
    ZoomAt(canvas.camera(), 8.0, 500, 400);
    std::printf("  zoomed x8     %.1f ms\n", FrameMs(canvas, frames));
    view.setView(MapView::Top);
    view.SlabFrom->setValue(400);
    view.SlabTo->setValue(600);
    std::printf("  top, slab 20%% %.1f ms\n", FrameMs(canvas, frames));

    // A whole paint, as the window does it: the frame plus overlays drawn by the painter.
    view.SlabFrom->setValue(0);
    view.SlabTo->setValue(1000);
    view.canvas()->setCurrentSystem(0);
    const auto p0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        canvas.invalidate();
        canvas.repaint();
    }
    std::printf("  painted       %.1f ms\n", Ms(Clock::now() - p0) / frames);
    return 0;
}
