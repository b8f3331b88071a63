/*
 * Picks one free rectangle for each label, greedily and in the order given. PlaceLabels() keeps
 * one index of the obstacles and one of the labels already placed, and takes the first place that
 * hits neither; a placed label is not moved again, so earlier requests win. RectIndex files a
 * rectangle under every bucket it touches, so two that overlap share at least one bucket.
 */
#include "starmap/labels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace chart {
namespace {

// Rectangles bucketed on a square grid, so a test looks at its neighbourhood only.
class RectIndex {
public:
    explicit RectIndex(double bucket) : bucket_(bucket) {}

    void add(const RectMm& r) {
        const int id = static_cast<int>(rects_.size());
        rects_.push_back(r);
        forBuckets(r, [&](int64_t key) { buckets_[key].push_back(id); });
    }

    // Rectangles that only share an edge do not count as a hit. One that spans several buckets may
    // be tested more than once, which does not change the answer.
    bool hits(const RectMm& r) const {
        bool hit = false;
        forBuckets(r, [&](int64_t key) {
            if (hit) return;
            const auto it = buckets_.find(key);
            if (it == buckets_.end()) return;
            for (int id : it->second)
                if (rects_[static_cast<size_t>(id)].intersects(r)) {
                    hit = true;
                    return;
                }
        });
        return hit;
    }

private:
    template <typename F>
    void forBuckets(const RectMm& r, F&& f) const {
        // Rounds down, not towards zero, so -0.5 and 0.5 do not fall into the same bucket.
        const auto x0 = static_cast<int64_t>(std::floor(r.x / bucket_)), x1 = static_cast<int64_t>(std::floor(r.right() / bucket_));
        const auto y0 = static_cast<int64_t>(std::floor(r.y / bucket_)), y1 = static_cast<int64_t>(std::floor(r.bottom() / bucket_));
        // The key holds the bucket row in the upper 32 bits and the column in the lower; without
        // the mask a negative column would flip the row's bits.
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x) f((y << 32) ^ (x & 0xffffffff));
    }

    double bucket_;
    std::vector<RectMm> rects_;
    std::unordered_map<int64_t, std::vector<int>> buckets_;
};

}  // namespace

std::vector<int> PlaceLabels(const std::vector<LabelRequest>& requests, const std::vector<RectMm>& obstacles) {
    // Buckets about the size of a label keep every test to a few rectangles.
    double size = 0;
    size_t counted = 0;
    for (const auto& r : requests)
        if (!r.places.empty()) size += std::max(r.places[0].w, r.places[0].h), ++counted;
    // The floor keeps labels of no size from making the bucket zero, by which forBuckets() would
    // divide.
    const double bucket = counted ? std::max(size / static_cast<double>(counted), 1e-3) : 1.0;

    RectIndex marks(bucket), placed(bucket);
    for (const auto& o : obstacles) marks.add(o);
    std::vector<int> chosen(requests.size(), -1);
    for (size_t i = 0; i < requests.size(); ++i) {
        const auto& places = requests[i].places;
        for (size_t k = 0; k < places.size(); ++k) {
            if (marks.hits(places[k]) || placed.hits(places[k])) continue;
            placed.add(places[k]);
            chosen[i] = static_cast<int>(k);
            break;
        }
    }
    return chosen;
}

}  // namespace chart
