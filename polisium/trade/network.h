#pragma once
// The jump network trade moves on: one node per system holding a world that trades, a link
// between two of them no more than a jump apart. Links are numbered once (lower node first),
// so lanes can be summed into a plain array.
#include <cstdint>
#include <vector>

namespace polisium::trade {

struct NodeInput {
    int32_t system = 0;
    int16_t x = 0, y = 0, z = 0;
    bool transit = false;  // other worlds' trade may pass through it
};

struct Network {
    std::vector<int32_t> system;   // per node: its .sun record (ascending)
    std::vector<uint8_t> transit;  // per node
    // Neighbours of node n: entries start[n] .. start[n + 1] - 1, nearest first.
    std::vector<uint32_t> start;
    std::vector<int32_t> neighbour;
    std::vector<int32_t> link;     // the link's number
    std::vector<float> length;     // parsecs
    // Per link: its two nodes, lower first.
    std::vector<int32_t> linkFrom, linkTo;

    int32_t nodeCount() const { return static_cast<int32_t>(system.size()); }
    int32_t linkCount() const { return static_cast<int32_t>(linkFrom.size()); }
};

// Nodes must come in ascending system order, each system once.
Network BuildNetwork(const std::vector<NodeInput>& nodes, double jump);

}  // namespace polisium::trade
