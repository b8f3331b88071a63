#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "sector/block_file.h"
#include "tests/support/temp_dir.h"
#include "tharnex/sector_access.h"

using namespace tharnex;

// Scattered reads come in runs: numbers close together share a read, far ones and long
// stretches do not, and numbers outside the file are skipped. Every record must still arrive
// with its own bytes, whichever run it fell in.
TEST(SortedRecordReads, EveryWholeRecordArrivesOnceWithItsBytes) {
    TempDir dir;
    constexpr size_t kSize = 60;
    constexpr int64_t kRecords = 40000;  // 2.4 MB: more than one run's worth
    const std::string path = dir.file("records.mon");
    {
        std::ofstream out(path, std::ios::binary);
        for (int64_t n = 0; n < kRecords; ++n) {
            std::vector<char> record(kSize, static_cast<char>(n % 251));
            std::memcpy(record.data(), &n, sizeof n);
            out.write(record.data(), kSize);
        }
        out.write("partial", 7);  // a trailing partial record is no record
    }
    std::vector<int64_t> wanted = {-5, -1, 0, 1, 2, 700, 701, 2000};        // close, then far apart
    for (int64_t n = 3000; n < 25000; ++n) wanted.push_back(n);              // a stretch longer than a run
    for (int64_t n = 30000; n < kRecords; n += 600) wanted.push_back(n);     // gaps just over the join
    for (int64_t n : {kRecords - 1, kRecords, kRecords + 3}) wanted.push_back(n);

    const BlockFile file(path, false);
    std::vector<int64_t> seen;
    SortedRecordReads(file, kSize).visit(wanted, [&](int64_t n, const uint8_t* bytes) {
        int64_t stored = 0;
        std::memcpy(&stored, bytes, sizeof stored);
        EXPECT_EQ(stored, n);
        EXPECT_EQ(bytes[kSize - 1], static_cast<uint8_t>(n % 251)) << n;
        seen.push_back(n);
    });
    std::vector<int64_t> expected;
    for (int64_t n : wanted) {
        if (n >= 0 && n < kRecords) expected.push_back(n);
    }
    EXPECT_EQ(seen, expected);

    // A run hands over the records between its numbers too, back to back.
    size_t runs = 0;
    SortedRecordReads(file, kSize).runs(wanted, [&](const int64_t* numbers, size_t count, int64_t first,
                                                    const uint8_t* bytes) {
        ++runs;
        EXPECT_EQ(first, numbers[0]);
        for (int64_t n = first; n <= numbers[count - 1]; ++n) {
            int64_t stored = 0;
            std::memcpy(&stored, bytes + (n - first) * kSize, sizeof stored);
            ASSERT_EQ(stored, n);
        }
    });
    EXPECT_GT(runs, 4u);
    EXPECT_LT(runs, expected.size() / 100);
}
