#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "starmap/chart_data.h"
#include "starmap/hex_grid.h"
#include "starmap/labels.h"
#include "sector/force_records.h"
#include "starmap/regions.h"
#include "tests/starmap/chart_fixture.h"

namespace {

using namespace chart;

TEST(HexGrid, NamesColumnThenRowFromOne) {
    struct Case {
        Cell cell;
        int digits;
        const char* name;
    };
    for (const Case& c : {Case{{0, 0}, 2, "0101"}, Case{{2, 3}, 2, "0304"}, Case{{31, 39}, 2, "3240"},
                          Case{{99, 9}, 3, "100010"}, Case{{0, 199}, 3, "001200"}})
        EXPECT_EQ(HexName(c.cell, c.digits), c.name);
    EXPECT_EQ(HexDigits(99, 99), 2);
    EXPECT_EQ(HexDigits(100, 40), 3);
    EXPECT_EQ(SubsectorLetter(0), "A");
    EXPECT_EQ(SubsectorLetter(15), "P");
    EXPECT_EQ(SubsectorLetter(26), "AA");
}

// Neighbours share an edge: each is one cell height away (hexes) or one side (squares), the
// relation is mutual, and the shared edge has the same two corners seen from both sides.
TEST(HexGrid, NeighboursShareTheirEdgeBothWays) {
    for (Grid kind : {Grid::kHex, Grid::kSquare}) {
        GridGeometry g;
        g.grid = kind, g.size = 10, g.cols = 6, g.rows = 5;
        for (int col = 0; col < g.cols; ++col)
            for (int row = 0; row < g.rows; ++row) {
                const Cell c{col, row};
                const auto near = g.neighbours(c);
                const auto mine = g.corners(c);
                ASSERT_EQ(near.size(), mine.size());
                for (size_t e = 0; e < near.size(); ++e) {
                    const Cell n = near[e];
                    const PointMm a = g.centre(c), b = g.centre(n);
                    EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), kind == Grid::kHex ? g.cellHeight() : g.size, 1e-9);
                    EXPECT_EQ(g.steps(c, n), 1);
                    const auto back = g.neighbours(n);
                    const auto it = std::find(back.begin(), back.end(), c);
                    ASSERT_NE(it, back.end()) << col << "," << row << " edge " << e;
                    const auto theirs = g.corners(n);
                    const size_t f = static_cast<size_t>(it - back.begin());
                    const PointMm p0 = mine[e], p1 = mine[(e + 1) % mine.size()];
                    const PointMm q0 = theirs[f], q1 = theirs[(f + 1) % theirs.size()];
                    EXPECT_NEAR(p0.x, q1.x, 1e-9);
                    EXPECT_NEAR(p0.y, q1.y, 1e-9);
                    EXPECT_NEAR(p1.x, q0.x, 1e-9);
                    EXPECT_NEAR(p1.y, q0.y, 1e-9);
                }
            }
    }
    GridGeometry g;
    EXPECT_EQ(g.steps({0, 0}, {3, 0}), 3);
    EXPECT_EQ(g.steps({0, 0}, {0, 4}), 4);
    EXPECT_EQ(g.steps({1, 0}, {4, 3}), 4);  // the lowered column gains half a row each step right
}

// A crowd of labels fighting for the same few places: whatever is taken never overlaps
// another label or a mark, and the first always gets its first choice.
TEST(Labels, TakenPlacesNeverOverlap) {
    std::vector<LabelRequest> requests;
    for (int i = 0; i < 400; ++i) {
        LabelRequest r;
        const double x = (i * 37) % 50, y = (i * 11) % 30;
        for (int k = 0; k < 3; ++k) r.places.push_back({x + k * 0.7, y - k * 0.9, 6.0 - k, 1.5});
        requests.push_back(r);
    }
    const std::vector<RectMm> obstacles = {{10, 10, 3, 3}, {30, 5, 1, 20}};
    const auto chosen = PlaceLabels(requests, obstacles);
    ASSERT_EQ(chosen.size(), requests.size());
    EXPECT_EQ(chosen[0], 0);
    std::vector<RectMm> taken;
    for (size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i] >= 0) taken.push_back(requests[i].places[static_cast<size_t>(chosen[i])]);
    EXPECT_GT(taken.size(), 30u);
    EXPECT_LT(taken.size(), requests.size());  // the crowd really was too dense for all
    for (size_t i = 0; i < taken.size(); ++i) {
        for (const auto& o : obstacles) EXPECT_FALSE(taken[i].intersects(o));
        for (size_t j = i + 1; j < taken.size(); ++j) EXPECT_FALSE(taken[i].intersects(taken[j])) << i << " " << j;
    }
}

ChartData Chart(const std::vector<std::tuple<int, int, int>>& systems) {  // x, y, owner
    ChartData d;
    for (size_t i = 0; i < systems.size(); ++i) {
        ChartSystem s;
        s.record = static_cast<int32_t>(i);
        s.x = static_cast<int16_t>(std::get<0>(systems[i]));
        s.y = static_cast<int16_t>(std::get<1>(systems[i]));
        s.owner = std::get<2>(systems[i]);
        d.systems.push_back(s);
    }
    d.minX = d.minY = 0;
    d.maxX = 7, d.maxY = 5;
    return d;
}

// Two powers side by side on an 8 x 6 grid: their systems, the empty cells next to one of
// them, and nothing where they meet; borders run exactly where the holder changes.
TEST(Regions, HoldingsAndBordersFollowTheColonyOwners) {
    ChartData d = Chart({{1, 3, 0}, {2, 3, 0}, {4, 3, 1}, {4, 1, -1}});
    const GridGeometry g = ChartGrid(d, Grid::kHex, 10);
    auto heldAt = [&](const OwnerGrid& h, int x, int y) { return h.at({x - d.minX, d.maxY - y}); };
    const OwnerGrid held = Holdings(d, g);
    EXPECT_EQ(heldAt(held, 1, 3), 0);
    EXPECT_EQ(heldAt(held, 4, 3), 1);
    EXPECT_EQ(heldAt(held, 4, 1), -1);  // a system of no power stays open
    EXPECT_EQ(heldAt(held, 0, 3), 0);   // empty, next to power 0 only
    EXPECT_EQ(heldAt(held, 5, 3), 1);
    EXPECT_EQ(heldAt(held, 3, 3), -1);  // empty, between the two
    EXPECT_EQ(heldAt(held, 7, 0), -1);  // far from both

    const auto borders = Borders(held, g);
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& b : borders) {
        EXPECT_EQ(b.owner, held.at(b.cell));
        EXPECT_NE(held.at(g.neighbours(b.cell)[static_cast<size_t>(b.edge)]), b.owner);
        seen.insert({b.cell.col, b.cell.row, b.edge});
    }
    // Every edge between differently held cells is a border of the held side.
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.cols; ++col) {
            const auto near = g.neighbours({col, row});
            for (size_t e = 0; e < near.size(); ++e)
                if (held.at({col, row}) >= 0 && held.at(near[e]) != held.at({col, row}))
                    EXPECT_TRUE(seen.count({col, row, static_cast<int>(e)}));
        }

    // At another year the chronicle hands other owners: the map follows them.
    ApplyOwners(d, {1, 1, 1});
    const OwnerGrid later = Holdings(d, g);
    EXPECT_EQ(heldAt(later, 1, 3), 1);
    EXPECT_EQ(heldAt(later, 3, 3), 1);  // no longer contested
    EXPECT_EQ(heldAt(later, 4, 1), -1);  // record 3 was past the owners handed in
}

TEST(Regions, JumpLanesJoinSystemsWithinReach) {
    ChartData d = Chart({{0, 0, -1}, {2, 0, -1}, {3, 0, -1}, {0, 5, -1}});
    d.systems[2].z = 2;  // 1 across and 2 up: sqrt(5) away from the second
    auto pairs = [](const std::vector<ChartLane>& lanes) {
        std::set<std::pair<int, int>> out;
        for (const auto& l : lanes) out.insert({l.a, l.b});
        return out;
    };
    EXPECT_EQ(pairs(JumpLanes(d, 2)), (std::set<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(pairs(JumpLanes(d, 2.3)), (std::set<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_TRUE(JumpLanes(d, 0).empty());
}

TEST(ChartData, MainWorldOwnerPortAndSlab) {
    TempDir dir;
    const std::string base = dir.file("m");
    FlatSector f;
    const int a = f.add(0, 0, "Alpha", 0, 5000);
    const int b = f.add(3, 1, "", 0);
    f.add(3, 1, "Deep", 4);  // same cell, another layer
    const int elves = f.race("Elves", 7), dwarves = f.race("Dwarves", 3);
    f.colonise(a, elves, 20, starport::kFair);
    f.colonise(a, dwarves, 40, starport::kExcellent, colony_class::kCapital);
    f.colonise(b, -1, 10, starport::kPrimitive);
    // A moon with a colony outweighs its bigger planet.
    f.planets[0].moon_count = 1;
    f.planets[0].first_moon = 0;
    MoonRecord m;
    m.planet_id = 0;
    m.moon_type = planet::kIceBall;
    m.diameter = 1200;
    f.moons.push_back(m);
    ColonyRecord onMoon;
    onMoon.world_kind = world_kind::kMoon;
    onMoon.world_id = 0;
    onMoon.race_id = static_cast<uint16_t>(elves);
    onMoon.allegiance_id = static_cast<uint16_t>(elves);
    onMoon.population = 5;
    f.colonies.push_back(onMoon);
    f.planets[0].flags = 0;  // the planet itself is colonised by the first two colonies
    f.write(base);
    FleetRecord fleet;
    fleet.system = b;  // a fleet of the forces based at the second system
    WriteRecords(base, std::vector<FleetRecord>{fleet});

    const ChartData flat = LoadChart(base, {0, 0});
    ASSERT_EQ(flat.systems.size(), 2u);
    EXPECT_EQ(flat.sector_name, "Marches");
    const ChartSystem& alpha = flat.systems[0];
    EXPECT_EQ(alpha.owner, dwarves);  // the largest colony's owner
    EXPECT_EQ(alpha.starport, starport::kExcellent);
    EXPECT_TRUE(alpha.capital);
    ASSERT_TRUE(alpha.main);
    EXPECT_FALSE(alpha.main->moon);  // the planet holds the larger colony and is larger
    EXPECT_EQ(alpha.main->tech, 3);
    EXPECT_EQ(flat.systems[1].owner, -1);  // independent
    EXPECT_TRUE(flat.systems[1].fleet_base);
    EXPECT_FALSE(alpha.fleet_base);
    EXPECT_EQ(flat.systems[1].label(), "S+003+001+000");
    EXPECT_EQ(flat.raceName(elves), "Elves");

    // The whole cube seen from above: the two systems of cell (3, 1) share it, the one with a
    // colony on show.
    const ChartData all = LoadChart(base);
    ASSERT_EQ(all.systems.size(), 2u);
    EXPECT_TRUE(all.cube);
    EXPECT_EQ(all.systems[1].record, b);
    EXPECT_EQ(all.systems[1].stacked, 1);
    const ChartData deep = LoadChart(base, {3, 9});
    ASSERT_EQ(deep.systems.size(), 1u);
    EXPECT_EQ(deep.systems[0].name, "Deep");
}

}  // namespace
