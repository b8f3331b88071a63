/*
 * Turns the trading systems into a graph stored as flat arrays, with each link listed from both
 * its ends under one number. BuildNetwork checks the order of the nodes, collects each node's
 * neighbours from a spatial grid, lays the lists end to end, then numbers the links.
 */
#include "polisium/trade/network.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tharnex/spatial_index.h"

namespace polisium::trade {

Network BuildNetwork(const std::vector<NodeInput>& nodes, double jump) {
    Network net;
    const size_t n = nodes.size();
    std::vector<tharnex::Point> points(n);
    net.system.resize(n);
    net.transit.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Equal systems throw too, so each system has one node and node order is system order.
        if (i > 0 && nodes[i].system <= nodes[i - 1].system) throw std::logic_error("trade nodes out of order");
        points[i] = {nodes[i].x, nodes[i].y, nodes[i].z};
        net.system[i] = nodes[i].system;
        net.transit[i] = nodes[i].transit;
    }
    // Filled before the early return, so that even without links each node has a valid, empty
    // range.
    net.start.assign(n + 1, 0);
    if (n == 0 || !(jump > 0)) return net;
    const tharnex::SpatialGrid grid(points, std::max(1, static_cast<int>(std::ceil(jump))));
    struct Near {
        float d;
        int32_t node;
    };
    std::vector<Near> near;
    std::vector<std::vector<Near>> lists(n);
    for (size_t i = 0; i < n; ++i) {
        near.clear();
        grid.query(points[i], jump, [&](uint32_t j, double d) {
            // The distance is narrowed to float here, so the sort compares the very values stored
            // as length.
            if (j != i) near.push_back({static_cast<float>(d), static_cast<int32_t>(j)});
        });
        // Nearest first, then by node: the search's ties break the same way every run.
        std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.d != b.d ? a.d < b.d : a.node < b.node; });
        lists[i] = near;
    }
    // Running totals: lists of 2 and 3 neighbours give starts 0, 2, 5.
    for (size_t i = 0; i < n; ++i) net.start[i + 1] = net.start[i] + static_cast<uint32_t>(lists[i].size());
    net.neighbour.resize(net.start[n]);
    net.link.resize(net.start[n]);
    net.length.resize(net.start[n]);
    // A link is numbered when its lower node lists it; the higher node finds that number by
    // looking the lower one up in its own list.
    for (size_t i = 0; i < n; ++i) {
        uint32_t k = net.start[i];
        for (const Near& m : lists[i]) {
            net.neighbour[k] = m.node;
            net.length[k] = m.d;
            if (static_cast<size_t>(m.node) > i) {
                net.link[k] = static_cast<int32_t>(net.linkFrom.size());
                net.linkFrom.push_back(static_cast<int32_t>(i));
                net.linkTo.push_back(m.node);
            } else {
                // The lower node was handled in an earlier round, so its numbers are already set;
                // the outer loop must therefore run upwards.
                const uint32_t b = net.start[static_cast<size_t>(m.node)], e = net.start[static_cast<size_t>(m.node) + 1];
                int32_t found = -1;
                for (uint32_t q = b; q < e; ++q)
                    if (net.neighbour[q] == static_cast<int32_t>(i)) found = net.link[q];
                net.link[k] = found;
            }
            ++k;
        }
    }
    return net;
}

}  // namespace polisium::trade
