// The snapshot queries: the colonies, contacts and empires of any turn, worked out from the
// colonies as founded and the events up to that turn.
#include <algorithm>

#include "common/checked.h"
#include "common/math.h"
#include "sector/codes.h"
#include "tharnex/colony_rules.h"
#include "tharnex/history.h"

namespace tharnex {
namespace {

constexpr uint8_t kAgeUnknown = 255;  // a home world's age: time out of mind

// Rounds once, on a finished sum: three settlements of 400 thousand give 1200 and so 1 million,
// where rounding each one first would give 0.
int32_t Millions(int64_t thousands) { return checked_cast<int32_t>(Round(thousands / 1000.0L)); }

// The colonies of the turn by colony number, with their founding turns; gone ones stay out.
struct Replayed {
    // Indexed by colony number, like the chronicle's own list; an entry whose founded is -1 holds
    // a blank or outdated record and must not be read.
    std::vector<ColonyRecord> colony;
    std::vector<int> founded;  // -1: not founded by the turn, or gone
};

// Plays the events in list order over blank records, so the list must be sorted by turn: the first
// event past the asked turn ends the loop. Within a turn, a colony's founding must come before its
// capture or breakaway, because founding overwrites the whole record.
Replayed Replay(const Chronicle& ch, int turn) {
    Replayed r;
    r.colony.resize(ch.colonies.size());
    r.founded.assign(ch.colonies.size(), -1);
    for (const Event& e : ch.events) {
        if (e.turn > turn) break;
        if (e.colony < 0) continue;
        const size_t k = static_cast<size_t>(e.colony);
        ColonyRecord& c = r.colony[k];
        switch (e.kind) {
            case EventKind::kHomeWorld:
            case EventKind::kColonyFounded:
                // Starts from the record as founded; later events change only this copy, so the
                // chronicle can be replayed for another turn.
                c = ch.colonies[k];
                r.founded[k] = e.turn;
                break;
            case EventKind::kColonyCaptured:
                c.allegiance_id = e.race;
                c.government = e.code;
                break;
            case EventKind::kColonyBreaksAway:
                c.allegiance_id = ColonyRecord::kIndependent;
                c.government = e.code;
                break;
            case EventKind::kCapitalFounded:
            case EventKind::kCapitalMoved:
                MakeCapital(c);
                break;
            case EventKind::kColonyLost:
                // The record itself stays, so the other colonies keep their numbers.
                r.founded[k] = -1;
                break;
            case EventKind::kReachesSpace:
            case EventKind::kEmpireFounded:
            case EventKind::kFirstContact:
            case EventKind::kTradeAgreed:
            case EventKind::kWarDeclared:
            case EventKind::kWarEnded:
            case EventKind::kEmpireFalls:
            case EventKind::kBattle:
            case EventKind::kSiege:
            case EventKind::kCount:
                break;
        }
    }
    return r;
}

// Age and figures as they stand at the turn.
void WorkOutAt(ColonyRecord& c, int founded, int turn, const Chronicle& ch) {
    if (c.colony_type != kHomeworld) {
        // Founded on turn 4 and seen on turn 10 with 50-year turns, a colony is 300 years old,
        // stored as 3 centuries. The clamp keeps a new colony at 1 and leaves 255 free for home
        // worlds.
        const int64_t age = Round((turn - founded) * static_cast<long double>(ch.calendar.turn_years) / 100.0L);
        c.colony_age = static_cast<uint8_t>(std::clamp<int64_t>(age, 1, 254));
    } else {
        c.colony_age = kAgeUnknown;
    }
    // The figures follow the founding race, even after a capture or a breakaway.
    if (c.race_id < ch.races.size()) WorkOutFigures(c, ch.races[c.race_id]);
}

}  // namespace

// The result is packed: absent colonies are skipped, so a position in it is not a colony number.
// AllegiancesAt keeps the numbering instead.
std::vector<ColonyRecord> ColoniesAt(const Chronicle& ch, int turn) {
    Replayed r = Replay(ch, turn);
    std::vector<ColonyRecord> out;
    out.reserve(r.colony.size());
    for (size_t k = 0; k < r.colony.size(); ++k) {
        if (r.founded[k] < 0) continue;
        WorkOutAt(r.colony[k], r.founded[k], turn, ch);
        out.push_back(r.colony[k]);
    }
    return out;
}

// One entry per colony of the whole chronicle, with kNotFounded for those not yet founded and
// those already lost.
std::vector<uint16_t> AllegiancesAt(const Chronicle& ch, int turn) {
    const Replayed r = Replay(ch, turn);
    std::vector<uint16_t> out(r.colony.size(), kNotFounded);
    for (size_t k = 0; k < r.colony.size(); ++k) {
        if (r.founded[k] >= 0) out[k] = r.colony[k].allegiance_id;
    }
    return out;
}

std::vector<ContactRecord> ContactsAt(const Chronicle& ch, int turn) {
    std::vector<ContactRecord> out;
    for (const Event& e : ch.events) {
        if (e.turn > turn) break;
        if (e.kind == EventKind::kFirstContact) out.push_back({e.race, e.other, e.code});
    }
    return out;
}

std::vector<EmpireRecord> EmpiresAt(const Chronicle& ch, int turn) {
    const size_t n = ch.races.size();
    std::vector<EmpireRecord> e(n);
    std::vector<int64_t> own(n, 0), captive(n, 0), subjects(n, 0), independent(n, 0);  // thousands
    std::vector<int64_t> economy(n, 0), military(n, 0);
    for (const ColonyRecord& c : ColoniesAt(ch, turn)) {
        const uint16_t a = c.allegiance_id;
        if (c.race_id >= n || (a >= n && a != ColonyRecord::kIndependent)) continue;  // a damaged chronicle
        const int64_t people = PopulationOf(c);
        // An independent colony counts under the race that founded it, but its economy and power
        // are added to no empire.
        if (a == ColonyRecord::kIndependent) {
            ++e[c.race_id].independent_colonies;
            independent[c.race_id] += people;
            continue;
        }
        ++(c.world_kind == world_kind::kPlanet ? e[a].planets : e[a].moons);
        economy[a] += c.gnp;
        military[a] += c.power;
        // Tested before the natives' share: on a colony held by another race than its founder,
        // everyone counts as captive, natives included.
        if (c.race_id != a) {
            ++e[a].captive_planets;
            captive[a] += people;
        } else if (c.colony_type != kHomeworld && c.natives_pct > 0) {
            ++e[a].subjugated_planets;
            // With 250 thousand people and 30 % natives, 75 are subjects and 175 the race's own.
            // Taking the rest by subtraction keeps the total exact when the division truncates.
            const int64_t natives = people * c.natives_pct / 100;
            subjects[a] += natives;
            own[a] += people - natives;
        } else {
            own[a] += people;
        }
    }
    // Kept apart from economy, so that a bonus never feeds into a partner's bonus and the order of
    // contacts does not matter.
    std::vector<int64_t> bonus(n, 0);
    for (const ContactRecord& c : ContactsAt(ch, turn)) {
        // Trade 5 %, alliance 10 %, unity 15 % of the partner's economy.
        if (c.relation < relation::kTrade || c.race_a >= n || c.race_b >= n) continue;
        const long double share = 0.05L * (c.relation - relation::kNoIntercourse);
        bonus[c.race_a] += Round(share * economy[c.race_b]);
        bonus[c.race_b] += Round(share * economy[c.race_a]);
    }
    for (size_t r = 0; r < n; ++r) {
        e[r].economic_power = checked_cast<int32_t>(economy[r]);
        e[r].military_power = checked_cast<int32_t>(military[r]);
        e[r].native_population = Millions(own[r]);
        e[r].captive_population = Millions(captive[r]);
        e[r].subjects_population = Millions(subjects[r]);
        e[r].independent_population = Millions(independent[r]);
        e[r].trade_bonus = checked_cast<int32_t>(bonus[r]);
    }
    return e;
}

// The calendar must be complete before the loop, since each event's year is derived from it;
// calling this again moves the present and redates the events.
void SetPresent(History& h, int turn, int present_year) {
    Calendar& cal = h.chronicle.calendar;
    cal.turns = h.turns;
    cal.turn_years = h.turn_years;
    cal.present_turn = std::clamp(turn, 0, h.turns);
    cal.present_year = present_year;
    for (Event& e : h.chronicle.events) e.year = cal.yearOf(e.turn);
}

Chronicle StoredChronicle(const History& h) {
    Chronicle c = h.chronicle;
    if (c.future) return c;
    const int present = c.calendar.present_turn;
    // No event left behind refers to a colony cut below, since a colony's events do not come
    // before its founding.
    std::erase_if(c.events, [&](const Event& e) { return e.turn > present; });
    // Colonies are numbered in founding order: those of the future are the last ones.
    size_t kept = 0;
    // With foundings on turns 0, 0, 2 and 5 and the present at 3, kept ends at 3. Dropping only
    // the tail leaves the colony numbers in the remaining events valid.
    for (size_t k = 0; k < h.colonies.size() && h.colonies[k].founded <= present; ++k) kept = k + 1;
    // The minimum stops resize from adding blank records should the chronicle hold fewer colonies
    // than the history.
    c.colonies.resize(std::min(kept, c.colonies.size()));
    return c;
}

}  // namespace tharnex
