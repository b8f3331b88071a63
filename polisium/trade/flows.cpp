/*
 * Values the trade of each pair of worlds in reach and adds it up on the links it travels.
 * ComputeTrade groups the trading worlds into nodes, has BuildNetwork link them, then lets threads
 * take start nodes in chunks. For each start node Search finds the nodes in reach, values the
 * pairs, credits the start's own worlds and gathers the volumes into its worker's lanes. Threads
 * write to separate worlds and workers, so there are no locks; the lanes are summed after the
 * join, classed and sorted.
 */
#include "polisium/trade/flows.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "polisium/trade/network.h"

namespace polisium::trade {
namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// How much of a world's trade its port handles.
double PortFactor(uint8_t starport) {
    constexpr std::array<double, 6> kByPort = {0.0, 1.0, 0.8, 0.6, 0.35, 0.0};
    return starport < kByPort.size() ? kByPort[starport] : 0.0;
}

int64_t Kcr(double mcr) { return static_cast<int64_t>(std::llround(mcr * 1000.0)); }

// The worlds that trade, grouped by system: the nodes of the network.
struct Layout {
    std::vector<NodeInput> nodes;
    // The worlds of node n are worlds[first[n]] up to worlds[first[n + 1] - 1].
    std::vector<uint32_t> first;     // per node, into worlds; one more at the end
    std::vector<int32_t> worlds;     // world indices node by node
};

Layout LayOut(const TradeInputs& in, const TradeParameters& p) {
    std::vector<int32_t> order;
    for (size_t w = 0; w < in.worlds.size(); ++w)
        if (port::Trades(in.worlds[w].economy.starport)) order.push_back(static_cast<int32_t>(w));
    // Brings the worlds of a system together, so that comparing with the last node is enough
    // below, and gives the ascending order BuildNetwork insists on. Worlds of one system keep
    // their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return in.worlds[static_cast<size_t>(a)].system < in.worlds[static_cast<size_t>(b)].system; });
    std::vector<int32_t> closed = p.closed;
    std::sort(closed.begin(), closed.end());
    Layout l;
    for (int32_t w : order) {
        const TradeWorld& t = in.worlds[static_cast<size_t>(w)];
        // A closed system gets no node at all, so no path can end in it or cross it.
        if (std::binary_search(closed.begin(), closed.end(), t.system)) continue;
        if (l.nodes.empty() || l.nodes.back().system != t.system) {
            l.nodes.push_back({t.system, t.x, t.y, t.z, false});
            l.first.push_back(static_cast<uint32_t>(l.worlds.size()));
        }
        // One world with a good enough port opens the whole system to passing trade.
        l.nodes.back().transit = l.nodes.back().transit || port::Transit(t.economy.starport);
        l.worlds.push_back(w);
    }
    l.first.push_back(static_cast<uint32_t>(l.worlds.size()));
    return l;
}

// What one thread keeps: the search's marks per node, and its share of the lanes.
struct Worker {
    explicit Worker(int32_t nodes, int32_t links)
        : stamp(static_cast<size_t>(nodes), -1), hops(static_cast<size_t>(nodes)), dist(static_cast<size_t>(nodes)),
          pred(static_cast<size_t>(nodes)), predLink(static_cast<size_t>(nodes)), sub(static_cast<size_t>(nodes)),
          lanes(static_cast<size_t>(links), 0) {}
    // The start node whose search last reached this one, or -1 before the first. The hops, dist,
    // pred and predLink of a node hold good only where this equals the current start, which spares
    // clearing the arrays for each search.
    std::vector<int32_t> stamp;
    std::vector<uint8_t> hops;
    std::vector<double> dist;
    std::vector<int32_t> pred, predLink;
    // Trade in kCr between the start and this node, plus, during the final pass, that of the nodes
    // behind it.
    std::vector<int64_t> sub;
    std::vector<int64_t> lanes;
    std::vector<int32_t> order, frontier, next;
    int64_t pairs = 0, visits = 0, scans = 0;
};

// Keeps the largest partners, best first, with empty slots (world below 0) at the end. Every call
// raises partner_count, even when the candidate does not make the list. Equal volumes go to the
// lower world index, so the list does not depend on the order of calls.
void AddPartner(WorldTrade& t, int32_t world, int64_t volume) {
    ++t.partner_count;
    auto better = [](const Partner& a, const Partner& b) {
        return a.volume != b.volume ? a.volume > b.volume : a.world < b.world;
    };
    const Partner candidate{world, volume};
    if (t.partners.back().world >= 0 && !better(candidate, t.partners.back())) return;
    t.partners.back() = candidate;
    std::sort(t.partners.begin(), t.partners.end(), [&](const Partner& a, const Partner& b) {
        if ((a.world < 0) != (b.world < 0)) return b.world < 0;
        return better(a, b);
    });
}

// One instance serves all threads. Its from method may run at once for different start nodes if
// each thread brings its own Worker, since pair writes only to the figures of worlds in the start
// node. It holds references, so the constructor's arguments must outlive it.
class Search {
public:
    Search(const TradeInputs& in, const TradeParameters& p, const Layout& l, const Network& net,
           std::vector<WorldTrade>& out, int levels)
        : in_(in), p_(p), l_(l), net_(net), out_(out), levels_(levels) {}

    // Everything that starts from node s: its worlds' figures, and the lanes of its pairs with
    // systems numbered above it (each pair of systems is routed once, from the lower).
    void from(int32_t s, Worker& k) const {
        Reach(s, k);
        for (int32_t v : k.order) {
            int64_t routed = 0;
            for (uint32_t i = l_.first[static_cast<size_t>(s)]; i < l_.first[static_cast<size_t>(s) + 1]; ++i) {
                const int32_t a = l_.worlds[i];
                for (uint32_t j = l_.first[static_cast<size_t>(v)]; j < l_.first[static_cast<size_t>(v) + 1]; ++j) {
                    const int32_t b = l_.worlds[j];
                    // The start node is in its own order at 0 hops, so worlds of one system trade
                    // too; only a world with itself is left out.
                    if (a == b) continue;
                    // Credits a alone; b gets its side when the search starts from its own node.
                    routed += pair(a, b, k.hops[static_cast<size_t>(v)], k);
                }
            }
            // Written for every reached node, which also wipes what an earlier search left. Trade
            // inside the start system uses no link.
            k.sub[static_cast<size_t>(v)] = v > s ? routed : 0;
        }
        // Leaves first: every node hands what passes through it to its parent's link.
        for (size_t i = k.order.size(); i-- > 1;) {
            // Say s reaches B through A, with 20 for A and 30 for B: link A-B gets 30, A then
            // holds 50, and link s-A gets 50. Going backwards works because a parent stands before
            // its children. The start at index 0 has no parent link and is skipped.
            const auto v = static_cast<size_t>(k.order[i]);
            if (k.sub[v] == 0) continue;
            k.lanes[static_cast<size_t>(k.predLink[v])] += k.sub[v];
            k.sub[static_cast<size_t>(k.pred[v])] += k.sub[v];
        }
    }

private:
    // The nodes within max_jumps of s, by fewest jumps then fewest parsecs (ties to the lower
    // parent), in the order found: s first, each node after its parent.
    void Reach(int32_t s, Worker& k) const {
        const auto at = [](int32_t n) { return static_cast<size_t>(n); };
        k.order.clear();
        k.frontier.clear();
        k.stamp[at(s)] = s;
        k.hops[at(s)] = 0;
        k.dist[at(s)] = 0;
        k.pred[at(s)] = -1;
        k.order.push_back(s);
        k.frontier.push_back(s);
        for (int level = 0; level < levels_ && !k.frontier.empty(); ++level) {
            k.next.clear();
            for (int32_t u : k.frontier) {
                if (u != s && !net_.transit[at(u)]) continue;  // trade ends here, it does not pass
                ++k.visits;
                for (uint32_t e = net_.start[at(u)]; e < net_.start[at(u) + 1]; ++e) {
                    ++k.scans;
                    const int32_t v = net_.neighbour[e];
                    const double d = k.dist[at(u)] + net_.length[e];
                    if (k.stamp[at(v)] != s) {
                        k.stamp[at(v)] = s;
                        k.hops[at(v)] = static_cast<uint8_t>(level + 1);
                        k.dist[at(v)] = d;
                        k.pred[at(v)] = u;
                        k.predLink[at(v)] = net_.link[e];
                        k.next.push_back(v);
                    } else if (k.hops[at(v)] == level + 1 && (d < k.dist[at(v)] || (d == k.dist[at(v)] && u < k.pred[at(v)]))) {
                        // A second parent on the same level wins with a shorter path: 3 + 4
                        // parsecs through one node gives way to 2 + 4 through another. Nodes from
                        // earlier levels fail the hops test, so a shorter path with more jumps
                        // never replaces theirs. The node is already in next and is not added
                        // again.
                        k.dist[at(v)] = d;
                        k.pred[at(v)] = u;
                        k.predLink[at(v)] = net_.link[e];
                    }
                }
            }
            k.order.insert(k.order.end(), k.next.begin(), k.next.end());
            std::swap(k.frontier, k.next);
        }
    }

    // Values the pair (a, b) at `hops` jumps into a's figures; returns kCr both ways.
    int64_t pair(int32_t a, int32_t b, int hops, Worker& k) const {
        const TradeWorld& wa = in_.worlds[static_cast<size_t>(a)];
        const TradeWorld& wb = in_.worlds[static_cast<size_t>(b)];
        // The search goes as deep as the best ships of the sector; this holds each pair to its own
        // limit.
        if (hops > PairReach(wa.economy, wb.economy, p_)) return 0;
        const double relation = RelationFactor(wa, wb, in_);
        if (relation <= 0) return 0;
        ++k.pairs;
        const double weight = relation * std::pow(p_.decay, hops);
        const int64_t sold = Kcr(SalesValue(wa.economy, wb.economy, p_) * weight);
        const int64_t bought = Kcr(SalesValue(wb.economy, wa.economy, p_) * weight);
        // Trade that rounds to nothing makes no partner.
        if (sold + bought == 0) return 0;
        WorldTrade& t = out_[static_cast<size_t>(a)];
        t.exports += sold;
        t.imports += bought;
        AddPartner(t, b, sold + bought);
        return sold + bought;
    }

    const TradeInputs& in_;
    const TradeParameters& p_;
    const Layout& l_;
    const Network& net_;
    std::vector<WorldTrade>& out_;
    int levels_;
};

}  // namespace

double SalesValue(const Economy& from, const Economy& to, const TradeParameters& p) {
    double match = 0;
    for (size_t g = 0; g < kGoodCount; ++g) match += from.makes[g] * to.needs[g] * kPrices[g];
    if (match <= 0) return 0;
    const double tech = (std::min(from.tech, to.tech) + 5) / 15.0;
    // The root is the geometric mean of the two productions: 4 and 9 give 6. The max keeps a
    // negative gnp out of it. Both ports and the lower tech then scale the result, tech from 0.4
    // at level 1 to 1.0 at level 10.
    return p.scale * match * std::sqrt(std::max(0.0, from.production) * std::max(0.0, to.production)) *
           PortFactor(from.starport) * PortFactor(to.starport) * tech;
}

double RelationFactor(const TradeWorld& a, const TradeWorld& b, const TradeInputs& in) {
    if (a.owner != kIndependent && a.owner == b.owner) return 2.0;  // one empire
    // An independent world is judged by its race, an owned one by its empire, and both numbers go
    // into the same key.
    const uint16_t ra = a.owner != kIndependent ? a.owner : a.race;
    const uint16_t rb = b.owner != kIndependent ? b.owner : b.race;
    if (ra == rb) return 1.0;  // a colony gone its own way and its kin
    const auto found = in.relations.find(RelationKey(ra, rb));
    if (found == in.relations.end()) return 0.5;  // strangers: traders only
    switch (found->second) {
        case relation::kWar: return 0.0;
        case relation::kNoIntercourse: return 0.2;
        case relation::kTrade: return 1.0;
        case relation::kAlliance: return 1.3;
        case relation::kUnity: return 1.6;
        default: return 0.5;
    }
}

int PairReach(const Economy& a, const Economy& b, const TradeParameters& p) {
    const int best = std::max(a.tech, b.tech);
    // The better ships serve both sides: techs 5 and 8 give 5 jumps, and tech 3 or less on both
    // leaves trade inside the system. max_jumps must not be negative, as clamp needs its bounds in
    // order.
    return std::clamp(best - 3, 0, p.max_jumps);
}

uint8_t LaneKind(int64_t volume, const TradeParameters& p) {
    const double mcr = volume / 1000.0;
    if (mcr >= p.main) return lane_kind::kMain;
    if (mcr >= p.major) return lane_kind::kMajor;
    if (mcr >= p.minor) return lane_kind::kMinor;
    return lane_kind::kTrace;
}

TradeResult ComputeTrade(const TradeInputs& in, const TradeParameters& p) {
    TradeResult r;
    // Sized before the threads start, because they write into its elements by index.
    r.worlds.resize(in.worlds.size());
    auto t0 = std::chrono::steady_clock::now();
    const Layout layout = LayOut(in, p);
    const Network net = BuildNetwork(layout.nodes, p.jump);
    r.profile.network_s = Seconds(t0);
    r.profile.nodes = net.nodeCount();
    r.profile.links = net.linkCount();

    t0 = std::chrono::steady_clock::now();
    const int threads = std::clamp(p.threads, 1, 64);
    std::vector<Worker> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back(net.nodeCount(), net.linkCount());
    // No pair goes farther than the best ships of the sector.
    int levels = 0;
    // A pair's reach follows its better tech, so the largest reach of a world with itself covers
    // every pair.
    for (int32_t w : layout.worlds) {
        const Economy& e = in.worlds[static_cast<size_t>(w)].economy;
        levels = std::max(levels, PairReach(e, e, p));
    }
    const Search search(in, p, layout, net, r.worlds, levels);
    std::atomic<int32_t> nextNode{0};
    constexpr int32_t kChunk = 64;
    auto run = [&](Worker& k) {
        for (;;) {
            // Each call takes the next 64 nodes, so no node is searched twice; a begin past the
            // end just stops the worker.
            const int32_t begin = nextNode.fetch_add(kChunk);
            if (begin >= net.nodeCount()) return;
            const int32_t end = std::min(net.nodeCount(), begin + kChunk);
            for (int32_t s = begin; s < end; ++s) search.from(s, k);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(run, std::ref(workers[static_cast<size_t>(t)]));
    run(workers[0]);
    // The workers' counts and the worlds' figures may be read only after this.
    for (auto& th : pool) th.join();
    r.profile.search_s = Seconds(t0);

    // Lane volumes are whole kCr, so their sum is the same whichever thread routed a pair.
    t0 = std::chrono::steady_clock::now();
    std::vector<int64_t> volume(static_cast<size_t>(net.linkCount()), 0);
    for (const Worker& k : workers) {
        for (size_t e = 0; e < volume.size(); ++e) volume[e] += k.lanes[e];
        r.profile.pairs += k.pairs;
        r.profile.visits += k.visits;
        r.profile.scans += k.scans;
    }
    for (int32_t e = 0; e < net.linkCount(); ++e) {
        const int64_t v = volume[static_cast<size_t>(e)];
        if (v <= 0) continue;
        r.lanes.push_back({net.system[static_cast<size_t>(net.linkFrom[static_cast<size_t>(e)])],
                           net.system[static_cast<size_t>(net.linkTo[static_cast<size_t>(e)])], v, LaneKind(v, p)});
    }
    // Links are numbered by lower node and then by distance, so the order by `to` still has to be
    // made.
    std::sort(r.lanes.begin(), r.lanes.end(), [](const Lane& a, const Lane& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    r.profile.lanes_s = Seconds(t0);
    return r;
}

}  // namespace polisium::trade
