/*
 * Drives the star map's Qt widgets as a user would, with mouse clicks, a wheel event and pictures
 * saved to disk. The first test writes a small sector, opens it in the view and switches to the
 * flat map and back; the second hands in a map held in memory and watches the camera of the point
 * canvas. Expected positions come from the widgets' own screenPosition, so layout and scale may
 * change without breaking the tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "starmap/hex_view.h"
#include "starmap/map_widget.h"
#include "tests/starmap/chart_fixture.h"

namespace {

TEST(HexView, ShowsTheSectorFlatPicksSystemsAndSavesPictures) {
    TempDir dir;
    const std::string base = dir.file("flat");
    FlatSector f;
    const int elves = f.race("Elves");
    f.add(0, 0, "Alpha");
    const int b = f.add(4, 3, "Beta");
    f.add(9, 6, "Gamma");
    f.write(base);

    StarMapView view;
    view.resize(900, 700);
    view.openSector(base);
    int32_t clicked = -1;
    // The handler is set on the point canvas, but the click below lands on the flat map: the view
    // has to pass that click on to this same handler.
    view.canvas()->onSystemClicked = [&](int32_t s) { clicked = s; };
    view.HexButton->click();
    HexMapCanvas* hex = view.hexCanvas();
    ASSERT_TRUE(hex->loaded());
    EXPECT_TRUE(hex->isVisibleTo(&view));
    ASSERT_EQ(hex->data().systems.size(), 3u);
    // Where a system is drawn is where the mouse finds it.
    for (int32_t s = 0; s < 3; ++s) EXPECT_EQ(hex->systemAt(hex->screenPosition(s).toPoint()), s);
    EXPECT_EQ(hex->systemAt(QPoint(-50, -50)), -1);
    QTest::mouseClick(hex, Qt::LeftButton, {}, hex->screenPosition(b).toPoint());
    EXPECT_EQ(clicked, b);  // the tool's own click handler opens the system

    // A history's turn hands in holdings: the map's regions follow them.
    view.setColonies({{b, static_cast<uint16_t>(elves)}});
    // Only Beta is in the list handed in, so it takes the elves as owner while Alpha stays at -1,
    // no owner.
    EXPECT_EQ(hex->data().systems[1].owner, elves);
    EXPECT_EQ(hex->data().systems[0].owner, -1);

    for (const char* name : {"map.png", "map.svg"}) {
        std::string error;
        EXPECT_TRUE(view.saveImage(dir.file(name), error)) << error;
        EXPECT_GT(std::filesystem::file_size(dir.file(name)), 1000u);
    }
    EXPECT_FALSE(QImage(QString::fromStdString(dir.file("map.png"))).isNull());
    std::string error;
    EXPECT_FALSE(view.saveImage(dir.file("no/such/folder/map.png"), error));
    EXPECT_FALSE(error.empty());

    view.HexButton->click();  // back to the points
    EXPECT_FALSE(hex->isVisibleTo(&view));
}

TEST(StarMapCanvas, OpensFittedToItsRealSizeAndTheWheelZoomsAtThePointer) {
    SectorMap map;
    map.systems = {{-15, -15, -15, 5, 1}, {15, 15, 15, 5, 1}, {9, -6, 2, 7, 1}};
    map.minX = map.minY = map.minZ = -15;
    map.maxX = map.maxY = map.maxZ = 15;
    StarMapView view;
    view.setMap(map, "");  // before the window has its size, as when it opens
    view.resize(1000, 860);
    view.show();
    // The canvas gets its real height only once the window is laid out and shown; measured
    // earlier, the span below would be compared with a stale size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    StarMapCanvas* canvas = view.canvas();
    const double height = canvas->height();
    // Systems 0 and 1 sit at opposite corners of the cube. Screen y grows downwards, so the low
    // corner minus the high one is positive.
    const double span = canvas->screenPosition(0).y() - canvas->screenPosition(1).y();
    EXPECT_GT(span, 0.85 * height) << "sector " << span << " px high in a canvas of " << height;

    const QPointF at = canvas->screenPosition(2);
    const double scale = canvas->camera().scale;
    // A delta of 120 is one notch of an ordinary wheel, and the pointer rests exactly on system 2,
    // which must therefore stay put.
    QWheelEvent wheel(at, canvas->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_GT(canvas->camera().scale, scale);
    EXPECT_NEAR(canvas->screenPosition(2).x(), at.x(), 1e-6);
    EXPECT_NEAR(canvas->screenPosition(2).y(), at.y(), 1e-6);
    // Once zoomed, a new size keeps the user's zoom.
    const double zoomed = canvas->camera().scale;
    view.resize(1100, 900);
    QApplication::processEvents();
    EXPECT_EQ(canvas->camera().scale, zoomed);
}

}  // namespace
