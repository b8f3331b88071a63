// The sector's history, turn by turn: every race holds its home world; races with space travel
// settle the worlds within their growing reach, the ones their biology lives on first; races
// whose reaches meet get a contact; at war, the stronger side takes some of the weaker side's
// colonies; far colonies break away. Every change is an event of the chronicle.
// docs/colonies.md and docs/polisium.md give the rules and their numbers.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "common/checked.h"
#include "common/dice.h"
#include "common/math.h"
#include "common/side_by_side.h"
#include "sector/codes.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "tharnex/colony_rules.h"
#include "tharnex/history.h"
#include "tharnex/sector_access.h"
#include "tharnex/spatial_index.h"
#include "tharnex/world_pass.h"

namespace tharnex {
namespace {

constexpr int kGridCell = 8;      // parsecs
constexpr int kCapitalFrom = 10;  // colonies before a race names a capital

uint64_t SectorSeed(size_t systems, int64_t planets, size_t races) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t v : {static_cast<uint64_t>(systems), static_cast<uint64_t>(planets), static_cast<uint64_t>(races)}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
}

std::vector<RaceInfo> PlaceRaces(const std::vector<AlienRecord>& races, HomePlanets& homes,
                                 const std::vector<Point>& systems, double pace) {
    std::vector<RaceInfo> info(races.size());
    const size_t count = std::min(races.size(), kRaceLimit);
    for (size_t r = 0; r < count; ++r) {
        const int64_t home = HomePlanet(races[r]);
        HomePlanets::Home& h = homes.of(home);
        if (!h.read || h.system < 0 || static_cast<size_t>(h.system) >= systems.size()) continue;
        if (h.taken) continue;  // two races cannot share one home world
        h.taken = true;
        RaceInfo& i = info[r];
        i.placed = true;
        i.homePlanet = home;
        i.homeSystem = h.system;
        i.home = systems[static_cast<size_t>(h.system)];
        i.homeFacts = h.facts;
        i.reach = Reach(races[r]);
        i.wanted = WantedColonies(races[r], pace);
    }
    return info;
}

struct Contact {
    uint32_t a, b;
};

std::vector<Contact> FindContacts(const std::vector<RaceInfo>& info) {
    std::vector<Point> homes;
    std::vector<uint32_t> raceOf;
    double widest = 0;
    for (size_t r = 0; r < info.size(); ++r) {
        if (!info[r].placed) continue;
        homes.push_back(info[r].home);
        raceOf.push_back(static_cast<uint32_t>(r));
        widest = std::max(widest, info[r].reach);
    }
    SpatialGrid grid(homes, kGridCell * 2);
    std::vector<Contact> contacts;
    for (size_t i = 0; i < homes.size(); ++i) {
        const RaceInfo& a = info[raceOf[i]];
        if (a.reach <= 0) continue;
        grid.query(a.home, a.reach + widest, [&](uint32_t j, double d) {
            if (j == i) return;
            const RaceInfo& b = info[raceOf[j]];
            if (d > a.reach + b.reach) return;
            if (b.reach > 0 && raceOf[j] < raceOf[i]) return;  // found from the other side
            contacts.push_back({std::min(raceOf[i], raceOf[j]), std::max(raceOf[i], raceOf[j])});
        });
    }
    std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    contacts.erase(std::unique(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
                       return x.a == y.a && x.b == y.b;
                   }),
                   contacts.end());
    return contacts;
}

// The timeline: turn 0 is when the oldest space travel began (rounded to whole turns), the
// last turn ends in the present unless the options stop it earlier.
struct Timeline {
    int firstYear = 0;
    int turns = 1;
};

Timeline MakeTimeline(const std::vector<AlienRecord>& races, const std::vector<RaceInfo>& info, const HistoryOptions& o) {
    int oldest = 0;  // centuries
    for (size_t r = 0; r < races.size(); ++r) {
        if (info[r].placed) oldest = std::max<int>(oldest, races[r].spatial_age);
    }
    const int years = 100 * oldest;
    Timeline t;
    t.turns = std::max(1, (years + o.turn_years - 1) / o.turn_years);
    t.firstYear = -t.turns * o.turn_years;
    if (o.turns > 0) t.turns = std::min(t.turns, o.turns);
    return t;
}

// One war: the stronger side's chances at each colony of the weaker side come once.
struct War {
    uint32_t strong, weak;
    std::unordered_set<size_t> tried;
};

class HistoryRun {
public:
    HistoryRun(const std::vector<AlienRecord>& races, const std::vector<RaceInfo>& info, const HistoryOptions& options,
               History& history, Dice& dice)
        : races_(races), info_(info), options_(options), h_(history), dice_(dice),
          held_(races.size()), settled_(races.size(), 0), capitalFrom_(races.size(), 0),
          inSpace_(races.size(), false) {
        // Room for every colony the history can found (a home and at most its wishes per race):
        // the lists never move, and no memory is left behind by growing them.
        size_t most = 0;
        for (const RaceInfo& i : info) most += i.placed ? 1 + static_cast<size_t>(i.wanted) : 0;
        h_.colonies.reserve(most);
        h_.chronicle.colonies.reserve(most);
        h_.chronicle.events.reserve(2 * most + races.size());
        owner_.reserve(most);
        position_.reserve(most);
        breakaway_.reserve(most);
    }

    void homeworlds() {
        for (size_t r = 0; r < races_.size(); ++r) {
            if (!info_[r].placed) continue;
            ColonyRecord c = MakeHomeworld(races_[r], static_cast<uint16_t>(r), dice_);
            c.world_id = checked_cast<int32_t>(info_[r].homePlanet);
            const int32_t k = add(c, info_[r].homeSystem, 0, static_cast<uint16_t>(r), info_[r].home, 0);
            Event e = placed(EventKind::kHomeWorld, 0, k);
            e.race = static_cast<uint16_t>(r);
            record(e);
        }
    }

    // The races whose ships first fly in this turn.
    void takeOff(int turn) {
        const int year = h_.yearOf(turn);
        for (size_t r = 0; r < races_.size(); ++r) {
            if (inSpace_[r] || !info_[r].placed || ReachFraction(races_[r], year, options_.pace) <= 0) continue;
            inSpace_[r] = true;
            Event e;
            e.kind = EventKind::kReachesSpace;
            e.cause = EventCause::kSpaceTravel;
            e.turn = turn;
            e.race = static_cast<uint16_t>(r);
            e.world_kind = world_kind::kPlanet;
            e.world = checked_cast<int32_t>(info_[r].homePlanet);
            e.system = info_[r].homeSystem;
            record(e);
        }
    }

    void settle(int turn, std::vector<std::vector<Option>>& options, const std::vector<uint32_t>& order,
                const std::vector<Point>& systems, std::vector<bool>& takenPlanets, std::vector<bool>& takenMoons) {
        const int year = h_.yearOf(turn);
        const int endYear = h_.yearOf(h_.turns);
        const int age = static_cast<int>(Round((endYear - year) / 100.0L));
        for (uint32_t r : order) {
            const double fraction = ReachFraction(races_[r], year, options_.pace);
            if (fraction <= 0) continue;
            const int allowed = std::min(info_[r].wanted, static_cast<int>(std::ceil(info_[r].wanted * fraction - 1e-9)));
            if (settled_[r] >= allowed) continue;
            const double reach = info_[r].reach * fraction;
            std::vector<Option>& list = options[r];
            for (Option& o : list) {
                if (settled_[r] >= allowed) break;
                if (o.kind == Option::kTaken) continue;
                std::vector<bool>& taken = o.kind == world_kind::kPlanet ? takenPlanets : takenMoons;
                if (taken[static_cast<size_t>(o.world)]) {
                    o.kind = Option::kTaken;
                    continue;
                }
                if (o.distance > reach + 1e-9) continue;  // not yet within reach
                taken[static_cast<size_t>(o.world)] = true;
                const WorldFacts facts = o.facts();
                ColonyContext context{&races_[r], static_cast<uint16_t>(r), facts, o.habitable,
                                      o.distance, info_[r].reach, age};
                ColonyRecord c = MakeSettlement(context, dice_);
                c.world_kind = o.kind;
                c.world_id = checked_cast<int32_t>(o.world);
                // A colony that goes its own way does so later (finish); until then it is one of
                // its founders' dependencies.
                uint8_t breakaway = 0;
                if (c.allegiance_id == ColonyRecord::kIndependent) {
                    breakaway = c.government;
                    c.allegiance_id = static_cast<uint16_t>(r);
                    c.government = c.natives_pct > 0 ? kSubjugatedColony : kDependentColony;
                }
                const int32_t k = add(c, static_cast<int32_t>(o.system), turn, static_cast<uint16_t>(r),
                                      systems[o.system], breakaway);
                if (settled_[r] == 0) {
                    Event first = placed(EventKind::kEmpireFounded, turn, k);
                    first.race = static_cast<uint16_t>(r);
                    record(first);
                }
                Event e = placed(EventKind::kColonyFounded, turn, k);
                e.race = static_cast<uint16_t>(r);
                e.cause = FoundingCause(facts, o.habitable);
                record(e);
                if (++settled_[r] == kCapitalFrom) capitalFrom_[r] = turn;
                o.kind = Option::kTaken;
            }
            std::erase_if(list, [](const Option& o) { return o.kind == Option::kTaken; });
        }
    }

    void meet(int turn, const Contact& pair) {
        const Temper temper{options_.aggression, options_.peaceful};
        const uint8_t relation = DrawRelation(races_[pair.a], races_[pair.b], dice_, temper);
        Event e;
        e.turn = turn;
        e.race = static_cast<uint16_t>(pair.a);
        e.other = static_cast<uint16_t>(pair.b);
        e.code = relation;
        e.kind = EventKind::kFirstContact;
        e.cause = EventCause::kReachesMet;
        record(e);
        const bool war = relation == relation::kWar;
        if (relation >= relation::kTrade) {
            e.kind = EventKind::kTradeAgreed;
            e.cause = EventCause::kTolerance;
            record(e);
        }
        if (!war) return;
        const bool uneven = races_[pair.a].tech_level != races_[pair.b].tech_level;
        const uint32_t strong = races_[pair.a].tech_level >= races_[pair.b].tech_level ? pair.a : pair.b;
        const uint32_t weak = strong == pair.a ? pair.b : pair.a;
        e.kind = EventKind::kWarDeclared;
        e.cause = EventCause::kMilitancy;
        e.race = static_cast<uint16_t>(strong);
        e.other = static_cast<uint16_t>(weak);
        record(e);
        if (uneven) wars_.push_back({strong, weak, {}});
    }

    // Each war: the stronger side takes, on 1d3 = 1, colonies of the weaker side (not its home
    // world, not one going its own way) that lie within its present reach.
    void fight(int turn) {
        const int year = h_.yearOf(turn);
        for (War& w : wars_) {
            const double reach = info_[w.strong].reach * ReachFraction(races_[w.strong], year, options_.pace);
            if (reach <= 0) continue;
            std::vector<size_t> kept;
            for (size_t k : held_[w.weak]) {
                const HistoryColony& c = h_.colonies[k];
                if (owner_[k] != w.weak) continue;  // taken by someone else meanwhile
                bool captured = false;
                if (!c.home() && breakaway_[k] == 0 && !w.tried.count(k) &&
                    Distance(position_[k], info_[w.strong].home) <= reach) {
                    w.tried.insert(k);
                    const int roll = dice_.roll(3, 1);
                    captured = roll == 1;
                }
                if (captured) {
                    owner_[k] = static_cast<uint16_t>(w.strong);
                    Event e = placed(EventKind::kColonyCaptured, turn, static_cast<int32_t>(k));
                    e.race = static_cast<uint16_t>(w.strong);
                    e.other = static_cast<uint16_t>(w.weak);
                    e.code = kSubjugatedColony;
                    e.cause = EventCause::kOutmatched;
                    record(e);
                    held_[w.strong].push_back(k);
                } else {
                    kept.push_back(k);
                }
            }
            held_[w.weak] = std::move(kept);
        }
    }

    // The end: colonies that go their own way break away half-way between their founding and
    // the end of the history; a wide empire governs from its most populous settlement, from the
    // turn it had ten (or that settlement's founding, when later). Last the events in turn order.
    void finish() {
        for (size_t k = 0; k < h_.colonies.size(); ++k) {
            if (breakaway_[k] == 0) continue;
            const HistoryColony& c = h_.colonies[k];
            Event e = placed(EventKind::kColonyBreaksAway, c.founded + (h_.turns - c.founded + 1) / 2,
                             static_cast<int32_t>(k));
            e.race = owner_[k];
            e.code = breakaway_[k];
            e.cause = EventCause::kFarFromHome;
            record(e);
        }
        const std::vector<ColonyRecord>& founded = h_.chronicle.colonies;
        for (size_t r = 0; r < races_.size(); ++r) {
            if (settled_[r] < kCapitalFrom) continue;
            int64_t capital = -1;
            for (size_t k : held_[r]) {
                const ColonyRecord& c = founded[k];
                if (h_.colonies[k].home() || c.race_id != r || owner_[k] != r || breakaway_[k] != 0) continue;
                if (capital < 0 || c.population > founded[static_cast<size_t>(capital)].population) {
                    capital = static_cast<int64_t>(k);
                }
            }
            if (capital < 0) continue;
            const HistoryColony& c = h_.colonies[static_cast<size_t>(capital)];
            Event e = placed(EventKind::kCapitalFounded, std::max(capitalFrom_[r], c.founded),
                             static_cast<int32_t>(capital));
            e.race = static_cast<uint16_t>(r);
            e.cause = EventCause::kWideEmpire;
            record(e);
        }
        std::stable_sort(h_.chronicle.events.begin(), h_.chronicle.events.end(),
                         [](const Event& a, const Event& b) { return a.turn < b.turn; });
    }

private:
    int32_t add(const ColonyRecord& c, int32_t system, int turn, uint16_t owner, const Point& at, uint8_t breakaway) {
        const size_t k = h_.colonies.size();
        held_[owner].push_back(k);
        owner_.push_back(owner);
        position_.push_back(at);
        breakaway_.push_back(breakaway);
        h_.colonies.push_back(HistoryColony{.system = system, .founded = turn});
        h_.chronicle.colonies.push_back(c);
        return static_cast<int32_t>(k);
    }

    // An event at colony k's world.
    Event placed(EventKind kind, int turn, int32_t k) const {
        Event e;
        e.kind = kind;
        e.turn = turn;
        e.colony = k;
        const ColonyRecord& c = h_.chronicle.colonies[static_cast<size_t>(k)];
        e.world_kind = c.world_kind;
        e.world = c.world_id;
        e.system = h_.colonies[static_cast<size_t>(k)].system;
        return e;
    }

    void record(const Event& e) { h_.chronicle.events.push_back(e); }

    const std::vector<AlienRecord>& races_;
    const std::vector<RaceInfo>& info_;
    const HistoryOptions& options_;
    History& h_;
    Dice& dice_;
    std::vector<std::vector<size_t>> held_;  // colonies by present owner (filtered lazily)
    std::vector<uint16_t> owner_;            // present owner of each colony
    std::vector<Point> position_;
    std::vector<uint8_t> breakaway_;         // the government a colony breaks away under; 0: stays
    std::vector<int> settled_;
    std::vector<int> capitalFrom_;           // the turn of a race's tenth settlement
    std::vector<bool> inSpace_;
    std::vector<War> wars_;
};

// The first turn at which two races' reaches meet; 0 when they do not within the history.
int MeetingTurn(const History& h, const AlienRecord& a, const RaceInfo& ia, const AlienRecord& b, const RaceInfo& ib,
                double pace) {
    const double d = Distance(ia.home, ib.home);
    for (int t = 1; t <= h.turns; ++t) {
        const int year = h.yearOf(t);
        const double reach = ia.reach * ReachFraction(a, year, pace) + ib.reach * ReachFraction(b, year, pace);
        if (reach > 0 && d <= reach + 1e-9) return t;
    }
    return 0;
}

// Contacts by the turn their reaches meet, then by races.
struct Meeting {
    int turn;
    Contact pair;
};

std::vector<Meeting> Meetings(const History& h, const std::vector<AlienRecord>& races,
                              const std::vector<RaceInfo>& info, double pace) {
    std::vector<Meeting> meetings;
    for (const Contact& c : FindContacts(info)) {
        const int turn = MeetingTurn(h, races[c.a], info[c.a], races[c.b], info[c.b], pace);
        if (turn > 0) meetings.push_back({turn, c});
    }
    std::stable_sort(meetings.begin(), meetings.end(),
                     [](const Meeting& x, const Meeting& y) { return x.turn < y.turn; });
    return meetings;
}

HistoryOptions Checked(HistoryOptions o) {
    o.turn_years = std::clamp(o.turn_years, 1, 1000);
    o.turns = std::max(o.turns, 0);
    o.pace = std::clamp(o.pace, 0.25, 4.0);
    o.aggression = std::clamp(o.aggression, 0.0, 3.0);
    o.present_year = std::clamp(o.present_year, -1000000, 1000000);
    return o;
}

}  // namespace

History build_history(const std::string& base, const HistoryOptions& requested, const HistoryProgress& progress) {
    const HistoryOptions options = Checked(requested);
    auto report = [&](int permille) {
        if (progress && !progress(permille)) throw Cancelled();
    };
    History h;
    report(0);
    // The races on one thread while the systems' positions are read on the other, then the
    // home planets by both, half each.
    std::vector<AlienRecord> races;
    HomePlanets homes;
    std::vector<Point> systems;
    SideBySide(
        [&] {
            races = ReadAll<AlienRecord>(base + ext::Aln);
            homes = ListHomePlanets(races);
        },
        [&] { systems = ReadSystemPositions(base); });
    const size_t half = homes.numbers.size() / 2;
    SideBySide([&] { ReadHomePlanets(homes, 0, half, base); },
               [&] { ReadHomePlanets(homes, half, homes.numbers.size(), base); });
    h.races = races.size();
    h.chronicle.races.reserve(races.size());
    for (const AlienRecord& r : races) h.chronicle.races.push_back(FiguresOf(r));
    report(100);
    const std::vector<RaceInfo> info = PlaceRaces(races, homes, systems, options.pace);
    const int64_t planetCount = RecordCount(base + ext::Pln, PlanetRecord::kSize);
    h.seed = options.seed != 0 ? options.seed : SectorSeed(systems.size(), planetCount, races.size());
    RandomDice dice(h.seed);
    const Timeline timeline = MakeTimeline(races, info, options);
    h.first_year = timeline.firstYear;
    h.turn_years = options.turn_years;
    h.turns = timeline.turns;

    HistoryRun run(races, info, options, h, dice);
    std::vector<Meeting> meetings;
    // Each race's worlds within its full reach, best first.
    std::vector<std::vector<Option>> options_(races.size());
    std::vector<bool> takenPlanets, takenMoons;
    {
        Candidates cand;
        // The home worlds (the first draws of the dice) and the meetings need none of the worlds
        // the pass gathers: they are made beside the grid and the candidates.
        SideBySide(
            [&] {
                run.homeworlds();
                meetings = Meetings(h, races, info, options.pace);
            },
            [&] {
                const SpatialGrid grid(systems, kSystemGridCell);
                cand = FindCandidates(info, systems, grid);
            });
        GatherResult g = GatherOptions(base, info, cand, options_);
        report(700);
        for (const MarkedPlanet& m : g.markedPlanets) {
            h.marked_planets.push_back(m.planet);
            h.marked_planet_marks.push_back(m.marks);
        }
        h.marked_moons = std::move(g.markedMoons);
        takenPlanets.assign(static_cast<size_t>(std::max<int64_t>(g.planets, 0)), false);
        takenMoons.assign(static_cast<size_t>(std::max<int64_t>(g.moons, 0)), false);
    }
    for (const ColonyRecord& c : h.chronicle.colonies) takenPlanets[static_cast<size_t>(c.world_id)] = true;

    // The strongest races choose first.
    std::vector<uint32_t> order;
    for (size_t r = 0; r < races.size(); ++r) {
        if (info[r].placed && info[r].wanted > 0) order.push_back(static_cast<uint32_t>(r));
    }
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (races[a].tech_level != races[b].tech_level) return races[a].tech_level > races[b].tech_level;
        return races[a].spatial_age > races[b].spatial_age;
    });

    size_t next = 0;
    for (int turn = 1; turn <= h.turns; ++turn) {
        run.takeOff(turn);
        run.settle(turn, options_, order, systems, takenPlanets, takenMoons);
        for (; next < meetings.size() && meetings[next].turn == turn; ++next) run.meet(turn, meetings[next].pair);
        run.fight(turn);
        report(700 + 300 * turn / h.turns);
    }
    run.finish();
    h.chronicle.future = options.keep_future;
    SetPresent(h, options.present_turn < 0 ? h.turns : options.present_turn, options.present_year);
    return h;
}

}  // namespace tharnex
