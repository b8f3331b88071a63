/*
 * Tests the star map beneath its widgets: loading a sector, projecting its cells, drawing them
 * into a pixel buffer and naming star types. FitView derives a camera from the map's bounds,
 * Project turns cells into screen points with it, and MapRaster draws the systems and then answers
 * which one lies at a pixel. The projection tests set only the bounds, as the fit needs no
 * systems. Since pick answers for the latest render, the raster test has to render again before it
 * asks about a new slab or ring.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "starmap/map_model.h"
#include "starmap/projection.h"
#include "starmap/raster.h"
#include "tests/browser/fixture.h"

namespace {

TEST(StarMapModel, LoadsPointsHomesAndColoniesSkippingDamagedLinks) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector s;
    s.systems[0].x = -4, s.systems[0].y = 2, s.systems[0].z = 9;
    s.systems[1].x = 6, s.systems[1].y = -3, s.systems[1].z = 1;
    s.systems[1].star_type[0] = 40;  // outside the table
    AlienRecord lost;
    // No planet has this number, so the race adds no home and the list below holds only system 0.
    lost.planet_id = 999;
    s.races.push_back(lost);
    ColonyRecord onMoon;
    // Kind 2 makes world_id a moon's number, so the loader has to go from the moon to its planet
    // and on to the system, 0 here.
    onMoon.world_kind = 2;
    onMoon.world_id = 1;
    onMoon.race_id = 3;
    s.colonies.push_back(onMoon);
    ColonyRecord nowhere;
    nowhere.world_id = 70;
    s.colonies.push_back(nowhere);
    s.write(base);

    const SectorMap map = LoadSectorMap(base);
    ASSERT_EQ(map.systems.size(), 2u);
    EXPECT_EQ(map.systems[0].stars, 3);
    EXPECT_EQ(map.systems[0].type, 5);
    EXPECT_EQ(map.minX, -4);
    EXPECT_EQ(map.maxX, 6);
    EXPECT_EQ(map.minZ, 1);
    EXPECT_EQ(map.maxZ, 9);
    EXPECT_TRUE(map.isCube());
    EXPECT_EQ(map.homes, std::vector<int32_t>{0});
    ASSERT_EQ(map.colonies.size(), 2u);  // the planet's and the moon's; the damaged one is left out
    EXPECT_EQ(map.colonies[1].system, 0);
    EXPECT_EQ(map.colonies[1].race, 3);
    EXPECT_EQ(DescribeSystem(base, 0), "System 0 Sol  (-4, 2, 9)  G2 V + M4 V + F0 VII  6 planets");
    // The sector has systems 0 and 1 only; a number past the end gives an empty text instead of an
    // error.
    EXPECT_EQ(DescribeSystem(base, 2), "");
}

TEST(StarMapProjection, FixedViewsShowTheirAxes) {
    SectorMap map;
    map.minX = map.minY = map.minZ = 0;
    map.maxX = map.maxY = map.maxZ = 10;
    struct Case {
        MapView view;
        Vec3 across, upwards;  // a step along this axis moves right / up on the screen
    };
    for (const Case& c : {Case{MapView::Top, {1, 0, 0}, {0, 1, 0}}, Case{MapView::Front, {1, 0, 0}, {0, 0, 1}},
                          Case{MapView::Side, {0, 1, 0}, {0, 0, 1}}}) {
        // The middle of the bounds, (5, 5, 5), must land in the middle of the 400 x 300 frame, and
        // one cell along a screen axis must measure exactly cam.scale pixels.
        const Camera cam = FitView(map, c.view, 400, 300);
        const ScreenPoint o = Project(cam, {5, 5, 5});
        const ScreenPoint r = Project(cam, {5 + c.across.x, 5 + c.across.y, 5 + c.across.z});
        const ScreenPoint u = Project(cam, {5 + c.upwards.x, 5 + c.upwards.y, 5 + c.upwards.z});
        EXPECT_NEAR(o.x, 200, 1e-9);
        EXPECT_NEAR(o.y, 150, 1e-9);
        EXPECT_NEAR(r.x - o.x, cam.scale, 1e-9);
        EXPECT_NEAR(r.y, o.y, 1e-9);
        // Screen y grows downwards, so a step up the axis gives the smaller y.
        EXPECT_NEAR(o.y - u.y, cam.scale, 1e-9);
        // The whole sector fits the frame.
        for (Vec3 corner : {Vec3{0, 0, 0}, Vec3{10, 10, 10}}) {
            const ScreenPoint p = Project(cam, corner);
            EXPECT_TRUE(p.x >= 0 && p.x < 400 && p.y >= 0 && p.y < 300);
        }
    }
    // Zooming keeps the cell under the cursor in place.
    Camera cam = FitView(map, MapView::Free, 400, 300);
    const ScreenPoint before = Project(cam, {2, 3, 4});
    ZoomAt(cam, 3.0, before.x, before.y);
    const ScreenPoint after = Project(cam, {2, 3, 4});
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
}

TEST(StarMapProjection, TheFitFillsTheFrameAndTheWheelZoomsTowardsThePointer) {
    SectorMap map;
    map.minX = map.minY = map.minZ = -15;
    map.maxX = map.maxY = map.maxZ = 15;
    // A cube seen from the top fills the canvas's height.
    const Camera top = FitView(map, MapView::Top, 1000, 860);
    // The 30 cells between the two edges must take more than 731 of the 860 pixels, yet not run
    // over.
    const double span = Project(top, {-15, -15, 0}).y - Project(top, {-15, 15, 0}).y;
    EXPECT_GT(span, 0.85 * 860);
    EXPECT_LE(span, 860);

    struct Case {
        MapView view;
        Vec3 cell;      // under the pointer
        double factor;  // one wheel step in or out, or a run of them
    };
    // Factors below 1 zoom out: 0.8 undoes one step of 1.25 and 0.64 undoes two. With 1e6 the
    // scale stops at its limit, and the cell must still stay under the pointer, so the shift has
    // to follow the scale really reached, not the factor asked for.
    const Case cases[] = {
        {MapView::Top, {12, -9, 3}, 1.25},   {MapView::Top, {-14, 14, 0}, 0.8},     {MapView::Front, {10, 0, -12}, 1.25 * 1.25 * 1.25},
        {MapView::Side, {0, -13, 7}, 0.64},  {MapView::Free, {2, 3, 4}, 3.0},       {MapView::Top, {5, 5, 5}, 1e6},  // past the zoom limit
    };
    for (const Case& c : cases) {
        // A fresh camera for each case, so that zooms do not add up.
        Camera cam = FitView(map, c.view, 1000, 860);
        const ScreenPoint before = Project(cam, c.cell);
        ZoomAt(cam, c.factor, before.x, before.y);
        const ScreenPoint after = Project(cam, c.cell);
        EXPECT_NEAR(after.x, before.x, 1e-6) << c.cell.x << " " << c.factor;
        EXPECT_NEAR(after.y, before.y, 1e-6) << c.cell.y << " " << c.factor;
        // Any other cell moves away from the pointer when zooming in, towards it when zooming out.
        const Vec3 other{c.cell.x + 1, c.cell.y, c.cell.z};
        // cam has been zoomed by now, so the distance before the zoom is measured with a newly
        // fitted camera.
        const double was = std::hypot(Project(FitView(map, c.view, 1000, 860), other).x - before.x,
                                      Project(FitView(map, c.view, 1000, 860), other).y - before.y);
        const double is = std::hypot(Project(cam, other).x - after.x, Project(cam, other).y - after.y);
        // In the Side view x is the line of sight: a step along it does not move the point on the
        // screen, and there is no distance to compare.
        if (was > 0) {
            EXPECT_EQ(is > was, c.factor > 1) << c.factor;
        }
    }
}

TEST(StarMapRaster, NearestSystemWinsThePixelAndTheSlabHidesOthers) {
    SectorMap map;
    // Systems 0 and 1 share x and y and differ only in z, so from the top they fall on the same
    // pixel.
    map.systems = {{3, 3, 0, 5, 1}, {3, 3, 8, 7, 1}, {7, 6, 4, 15, 1}};
    map.maxX = 10, map.maxY = 10, map.maxZ = 8;
    Camera cam = FitView(map, MapView::Top, 200, 160);
    cam.scale = 2;  // one-pixel points
    std::vector<uint32_t> pixels(200 * 160);
    MapRaster raster;
    raster.render(map, cam, Slab{}, {}, pixels.data(), 200);
    const ScreenPoint p = Project(cam, {3, 3, 0});
    const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
    EXPECT_EQ(raster.pick(x, y, 0), 1);  // z 8 is nearer the viewer than z 0
    // The mask drops the alpha byte; the rest must be the colour of type 7, which is system 1's.
    EXPECT_EQ(pixels[static_cast<size_t>(y) * 200 + x] & 0xffffff,
              uint32_t(StarTypeColour(7).r) << 16 | uint32_t(StarTypeColour(7).g) << 8 | StarTypeColour(7).b);
    const ScreenPoint q = Project(cam, {7, 6, 4});
    // Two pixels off the point is still inside the search radius of 3. The corner tried next has
    // no system that near.
    EXPECT_EQ(raster.pick(static_cast<int>(q.x) + 2, static_cast<int>(q.y), 3), 2);
    EXPECT_EQ(raster.pick(0, 0, 3), -1);

    // A ring (a race's home, a search result) circles its system in its own colour...
    raster.render(map, cam, Slab{}, {{2, {1, 2, 3}}}, pixels.data(), 200);
    const int qx = static_cast<int>(std::lround(q.x)), qy = static_cast<int>(std::lround(q.y));
    // The ring passes three pixels to the right of the centre, fully opaque. It is only drawn: the
    // centre still picks system 2.
    EXPECT_EQ(pixels[static_cast<size_t>(qy) * 200 + qx + 3], 0xff010203u);
    EXPECT_EQ(raster.pick(qx, qy, 0), 2);
    // ...and the slab hides what lies outside it, rings included.
    raster.render(map, cam, Slab{-1, 5}, {{1, {1, 2, 3}}}, pixels.data(), 200);
    // System 1 at z 8 is outside -1 to 5, so system 0 behind it now shows and can be picked.
    EXPECT_EQ(raster.pick(x, y, 0), 0);
    EXPECT_EQ(pixels[0], kMapBackground);
    // The earlier ring around system 2 had this same colour, so a count of 0 also proves that each
    // render clears the previous picture.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xff010203u), 0);
}

TEST(StarMapLegend, SharedColoursAndNames) {
    EXPECT_EQ(StarTypeColourHex(5), "#fff4b0");
    // A type outside the table falls back to the colour of type 0.
    EXPECT_EQ(StarTypeColourHex(0), StarTypeColourHex(99));
    EXPECT_EQ(StarTypeLegendName(5), "G V");
    EXPECT_EQ(StarTypeLegendName(15), "Nebula");
}

}  // namespace
