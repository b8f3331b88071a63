/*
 * Checks that systems formatted in chunks are delivered in the order they were added, that an
 * error in the formatter reaches the caller, and that a whole export keeps its records in order.
 * ChunkPipeline takes a function that formats a run of systems into an output object and a second
 * one that receives the finished objects. The caller feeds it with add and must call drain to get
 * the rest. The last test goes through RunExport instead and reads the written tables and JSON
 * lines back.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "chartout/export/chunks.h"
#include "chartout/export/export.h"
#include "tests/chartout/fixture.h"

using namespace chartout;

namespace {

// Chunks of four finish out of order (every third one is slow); the caller must still get them
// in order.
TEST(ChunkPipeline, DeliversInSectorOrderWhateverFinishesFirst) {
    // Declared outside the block so that it outlives the pipeline, whose second function writes
    // into it by reference.
    std::vector<int64_t> delivered;
    {
        ChunkPipeline<std::vector<int64_t>> p(
            [](const WalkedSystem* s, size_t n, std::vector<int64_t>& out) {
                // Chunks start at ids 0, 4, 8, 12 and so on, so a remainder of 0 by 12 picks every
                // third one to be held up.
                if (s[0].id % 12 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                for (size_t i = 0; i < n; ++i) out.push_back(s[i].id);
            },
            [&](std::vector<int64_t>& ids) {
                delivered.insert(delivered.end(), ids.begin(), ids.end());
                // The formatter only appends, so clearing here keeps old ids from coming back if
                // the same vector serves a later chunk.
                ids.clear();
            },
            2, 4);
        WalkedSystem u{};
        for (int64_t id = 0; id < 100; ++id) {
            u.id = id;
            // One object is changed and added again and again, with 0 to 3 planets in turn. The
            // final check would therefore fail if a chunk read u after a later id had been put in.
            u.planets.assign(static_cast<size_t>(id % 4), WalkedPlanet{id, 1, 1, {}, {}});
            p.add(u);
        }
        p.drain();
    }
    ASSERT_EQ(delivered.size(), 100u);
    for (int64_t id = 0; id < 100; ++id) EXPECT_EQ(delivered[static_cast<size_t>(id)], id);
}

TEST(ChunkPipeline, FormattingErrorReachesTheCallerAndStopsCleanly) {
    // A plain int without a lock, which relies on deliveries not running on two threads at once.
    int delivered = 0;
    ChunkPipeline<int> p([](const WalkedSystem* s, size_t, int&) {
                             // With chunks of two, ids 0-1 and 2-3 pass and the chunk starting at
                             // 4 is the first to throw. Later chunks would throw too, so exactly
                             // two deliveries can happen.
                             if (s[0].id >= 4) throw std::runtime_error("bad system");
                         },
                         [&](int&) { ++delivered; }, 2, 2);
    WalkedSystem u{};
    // Both the adds and the drain stand inside the check, because the error may come out of
    // either, depending on how far the formatting has got.
    EXPECT_THROW(
        {
            for (u.id = 0; u.id < 40; ++u.id) p.add(u);
            p.drain();
        },
        std::runtime_error);
    EXPECT_EQ(delivered, 2);  // the chunks before the bad one; the rest is dropped with the pipeline
}

// Enough systems for many chunks, each with a planet and a moon: every table and every JSON
// line comes out in sector order with its own children.
TEST(ChunkPipeline, BigExportKeepsEveryRecordInOrder) {
    // System, planet and moon number i all belong together, so a child attached to the wrong
    // parent or a swapped chunk shows as a number that differs from its line.
    constexpr int kSystems = 700;
    TempDir dir;
    const std::string base = dir.file("kors");
    StartSector(base, "Many");
    {
        // The inner block closes the three files before the export opens them.
        RecordFile<SystemRecord> sun(base + ".sun", RecordFile<SystemRecord>::Mode::Create);
        RecordFile<PlanetRecord> pln(base + ".pln", RecordFile<PlanetRecord>::Mode::Create);
        RecordFile<MoonRecord> mon(base + ".mon", RecordFile<MoonRecord>::Mode::Create);
        for (int i = 0; i < kSystems; ++i) {
            SystemRecord s;
            s.star_count = 1;
            s.star_type[0] = 5;
            // Places the systems on a grid 100 cells wide, so no two share a cell: system 699 lies
            // at x 99, y 6.
            s.x = static_cast<int16_t>(i % 100), s.y = static_cast<int16_t>(i / 100);
            s.planet_count[0] = 1;
            s.first_planet[0] = i;
            sun.append(s);
            PlanetRecord p;
            p.system_id = i;
            p.planet_type = 4;
            // The orbit and the moon's diameter carry the index as well, so the JSON check covers
            // values, not just ids. Orbits are in tenths of an A.U., which turns 699 into 69.9.
            p.orbit_radius = static_cast<int16_t>(i);
            p.moon_count = 1;
            p.first_moon = i;
            pln.append(p);
            MoonRecord m;
            m.planet_id = i;
            m.diameter = static_cast<uint16_t>(i);
            mon.append(m);
        }
    }
    ExportOptions o;
    o.sector = base;
    o.outDir = dir.file("out");
    o.formats = {Format::Csv, Format::JsonLines};
    const auto r = RunExport(o);
    ASSERT_EQ(r.systems, kSystems);

    for (const char* table : {"systems", "planets", "moons"}) {
        SCOPED_TRACE(table);
        std::istringstream csv(ReadText(dir.file(std::string("out/kors_") + table + ".csv")));
        std::string line;
        std::getline(csv, line);  // header
        int n = 0;
        while (std::getline(csv, line)) {
            // systems and planets lead with their own id, moons with id, planet_id: all equal here
            EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(n));
            ++n;
        }
        // Without the count, a table cut short would pass, since the loop only looks at lines that
        // exist.
        EXPECT_EQ(n, kSystems);
    }

    std::istringstream jsonl(ReadText(dir.file("out/kors_systems.jsonl")));
    std::string line;
    int n = 0;
    while (std::getline(jsonl, line)) {
        rapidjson::Document d;
        ASSERT_FALSE(d.Parse(line.c_str()).HasParseError()) << line;
        EXPECT_EQ(d["id"].GetInt64(), n);
        const auto& planet = d["stars"][0]["planets"][0];
        EXPECT_EQ(planet["id"].GetInt64(), n);
        EXPECT_DOUBLE_EQ(planet["orbit_radius_au"].GetDouble(), n / 10.0);
        EXPECT_EQ(planet["moons"][0]["diameter_km"].GetInt64(), n);
        ++n;
    }
    EXPECT_EQ(n, kSystems);
}

}  // namespace
