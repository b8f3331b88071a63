// The ordered parallel map: every item back once and in order, a failure in its turn and only
// once, cancel, and no worker held up by a slow peer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/ordered_map.h"

namespace {

struct Item {
    int n = -1;
    int square = 0;
};

// Uneven work, so items finish out of order.
void Busy(int n) {
    volatile int sink = 0;
    for (int i = 0; i < (n * 7919) % 2000; ++i) sink = sink + i;
}

}  // namespace

TEST(OrderedMap, EveryItemComesBackOnceInOrder) {
    struct Case {
        int workers;
        size_t depth;
        int items;
    };
    for (const Case c : {Case{1, 1, 50}, Case{1, 4, 300}, Case{2, 3, 300}, Case{3, 8, 1000}, Case{8, 32, 3000}}) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, depth " + std::to_string(c.depth));
        std::atomic<int> worked{0};
        std::vector<int> ordered, delivered;  // the in-order step runs one at a time
        OrderedMap<Item> map(
            c.workers, c.depth,
            [&](Item& it) {
                Busy(it.n);
                it.square = it.n * it.n;
                ++worked;
            },
            [&](Item& it) { ordered.push_back(it.n); });
        const auto deliver = [&](Item& it) {
            EXPECT_EQ(it.square, it.n * it.n);
            delivered.push_back(it.n);
        };
        for (int i = 0; i < c.items; ++i) {
            map.next().n = i;
            map.push(deliver);
        }
        map.finish(deliver);
        EXPECT_EQ(worked, c.items);
        ASSERT_EQ(delivered.size(), static_cast<size_t>(c.items));
        for (int i = 0; i < c.items; ++i) {
            ASSERT_EQ(delivered[i], i);
            ASSERT_EQ(ordered[i], i);
        }
    }
}

TEST(OrderedMap, AFailureIsThrownOnceInItsTurn) {
    // Either step may fail; the items before it are delivered first, those after it still come.
    for (const bool inOrder : {false, true}) {
        SCOPED_TRACE(inOrder ? "in-order step" : "work step");
        const auto failAt37 = [](Item& it) {
            if (it.n == 37) throw std::runtime_error("item 37");
        };
        OrderedMap<Item> map(
            3, 8, [&](Item& it) { if (!inOrder) failAt37(it); }, [&](Item& it) { if (inOrder) failAt37(it); });
        std::vector<int> delivered;
        const auto deliver = [&](Item& it) { delivered.push_back(it.n); };
        int failures = 0;
        for (int i = 0; i < 100; ++i) {
            map.next().n = i;
            try {
                map.push(deliver);
            } catch (const std::runtime_error&) {
                ++failures;
                EXPECT_EQ(delivered.size(), 37u) << "every item before the failing one comes first";
            }
        }
        try {
            map.finish(deliver);
        } catch (const std::runtime_error&) {
            ++failures;
            EXPECT_EQ(delivered.size(), 37u);
            map.finish(deliver);
        }
        EXPECT_EQ(failures, 1);
        ASSERT_EQ(delivered.size(), 99u);
        EXPECT_EQ(delivered[36], 36);
        EXPECT_EQ(delivered[37], 38);
    }
}

TEST(OrderedMap, CancelDeliversExactlyTheItemsWorked) {
    std::atomic<int> worked{0};
    std::vector<int> delivered;
    {
        OrderedMap<Item> map(2, 16, [&](Item&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++worked;
        });
        const auto deliver = [&](Item& it) { delivered.push_back(it.n); };
        for (int i = 0; i < 16; ++i) {
            map.next().n = i;
            map.push(deliver);
        }
        map.cancel();
        map.finish(deliver);
        EXPECT_LT(worked, 16) << "cancel must stop the workers taking more";
        ASSERT_EQ(delivered.size(), static_cast<size_t>(worked.load()));
        for (size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], static_cast<int>(i));
        // The destructor joins with nothing left to deliver.
    }
    // And one with items still in hand when it goes.
    OrderedMap<Item> gone(2, 4, [](Item&) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    for (int i = 0; i < 3; ++i) gone.push([](Item&) {});
}

TEST(OrderedMap, AStalledWorkerHoldsUpNoPeer) {
    // Item 0 stalls until the other worker has done every later item the slots hold: with a
    // peer that waited on it, this would never end.
    constexpr size_t kDepth = 8;
    std::atomic<int> later{0};
    std::vector<int> delivered;
    OrderedMap<Item> map(2, kDepth, [&](Item& it) {
        if (it.n == 0) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (later < static_cast<int>(kDepth) - 1 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        } else {
            ++later;
        }
    });
    const auto deliver = [&](Item& it) { delivered.push_back(it.n); };
    for (size_t i = 0; i < kDepth; ++i) {
        map.next().n = static_cast<int>(i);
        map.push(deliver);
    }
    map.finish(deliver);
    EXPECT_EQ(later, static_cast<int>(kDepth) - 1);
    ASSERT_EQ(delivered.size(), kDepth);
    EXPECT_EQ(delivered.front(), 0);
}
