#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <tuple>

#include "tharnex/spatial_index.h"

using namespace tharnex;

// The grid finds exactly what a look at every point finds, also when damaged coordinates spread
// the points over the whole 16-bit range, and when the points come in a sector's order (sorted
// by x, y and z, which the grid reads by columns).
TEST(SpatialGrid, FindsExactlyThePointsWithinTheRadius) {
    std::mt19937 random(7);
    for (int spread : {40, 65535}) {
        std::uniform_int_distribution<int> coordinate(spread == 40 ? 0 : -32768, spread == 40 ? 40 : 32767);
        std::vector<Point> scattered;
        for (int i = 0; i < 3000; ++i) {
            scattered.push_back({static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random)),
                                 static_cast<int16_t>(coordinate(random))});
        }
        std::vector<Point> sorted = scattered;
        std::sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        });
        scattered.push_back({32767, 32767, 32767});
        scattered.push_back({-32768, -32768, -32768});
        for (const std::vector<Point>* points : {&scattered, &sorted}) {
            for (int cell : {1, 4, 8}) {
                const SpatialGrid grid(*points, cell);
                for (int q = 0; q < 50; ++q) {
                    const Point centre = (*points)[static_cast<size_t>(q * 37) % points->size()];
                    // sqrt(200): a radius that is a rounded root, met exactly by points 200 apart squared.
                    for (double radius : {0.0, 3.5, 12.0, std::sqrt(200.0), spread == 40 ? 30.0 : 9000.0}) {
                        std::set<uint32_t> found, expected;
                        grid.query(centre, radius, [&](uint32_t i, double d) {
                            EXPECT_EQ(d, Distance(centre, (*points)[i]));
                            EXPECT_TRUE(found.insert(i).second) << "visited twice";
                        });
                        for (uint32_t i = 0; i < points->size(); ++i) {
                            if (Distance(centre, (*points)[i]) <= radius) expected.insert(i);
                        }
                        EXPECT_EQ(found, expected) << "spread " << spread << " radius " << radius << " cell " << cell
                                                   << (points == &sorted ? " sorted" : "");
                        // A slab across x finds the same points that lie within it.
                        std::set<uint32_t> inSlab, expectedInSlab;
                        const auto into = [&](uint32_t i, double) { inSlab.insert(i); };
                        grid.query(centre, radius, into, centre.x, centre.x + 3);
                        for (uint32_t i : expected) {
                            if ((*points)[i].x >= centre.x && (*points)[i].x <= centre.x + 3) expectedInSlab.insert(i);
                        }
                        EXPECT_EQ(inSlab, expectedInSlab) << "slab, radius " << radius << " cell " << cell;
                    }
                }
            }
        }
    }
    const std::vector<Point> none;
    SpatialGrid empty(none, 8);
    int visits = 0;
    empty.query({0, 0, 0}, 100.0, [&](uint32_t, double) { ++visits; });
    EXPECT_EQ(visits, 0);
}
