#pragma once
// Labels placed so that none covers another or a mark of the map: each label offers places in
// the order it prefers them, and takes the first that is free. Labels are placed in the order
// given, so the caller puts the weightiest systems first. No Qt.
#include <vector>

#include "starmap/hex_grid.h"

namespace chart {

struct LabelRequest {
    std::vector<RectMm> places;  // in order of preference
};

// For each request the index of the place taken, or -1 when every place was taken by an
// earlier label or covers an obstacle (the label is left out).
std::vector<int> PlaceLabels(const std::vector<LabelRequest>& requests, const std::vector<RectMm>& obstacles);

}  // namespace chart
