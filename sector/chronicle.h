#pragma once
// A sector's history as dated events: what the turns of a history changed, kept in the
// sector's .chr beside the colonies, contacts and empires of its present. The layout is in
// docs/chronicle.md. The colonies of any turn are the colonies as founded with the events up
// to that turn applied (tharnex/history.h: ColoniesAt and friends).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sector/records.h"

namespace ext {
inline constexpr const char* Chr = ".chr";
}  // namespace ext

// Kinds of event. The number is stored: a new kind takes the next number, and the one row of
// EventKinds below and its text in display/chronicle_text.cpp.
enum class EventKind : uint8_t {
    kHomeWorld = 0,       // a race at the start of the history, on its home world
    kReachesSpace = 1,    // its first ships
    kEmpireFounded = 2,   // its first settlement beyond the home world
    kColonyFounded = 3,
    kFirstContact = 4,
    kTradeAgreed = 5,     // the relation drawn at the meeting is Trade, Alliance or Unity
    kWarDeclared = 6,
    kWarEnded = 7,
    kColonyCaptured = 8,
    kColonyLost = 9,      // lost or abandoned, to nobody
    kColonyBreaksAway = 10,
    kCapitalFounded = 11,
    kCapitalMoved = 12,
    kEmpireFalls = 13,
    kBattle = 14,         // fleets meet at a contested system (marchant's wars; code: the outcome)
    kSiege = 15,          // a world besieged after a battle won (code: the outcome)
    kCount
};
inline constexpr size_t kEventKindCount = static_cast<size_t>(EventKind::kCount);

// Why an event happened, where the rules give a reason.
enum class EventCause : uint8_t {
    kNone = 0,
    kHabitable = 1,     // a world their people live on in the open
    kFuel = 2,          // a gas giant, for its fuel
    kMines = 3,         // a world for domed mines
    kCuriosity = 4,     // ruins, artifacts, wonders or a holy site
    kOutpost = 5,       // a base on a world nobody would live on
    kReachesMet = 6,    // their ships' reaches met
    kTolerance = 7,     // tolerance outweighed militancy
    kMilitancy = 8,     // militancy outweighed tolerance
    kOutmatched = 9,    // the captor's technology outmatched the defenders'
    kFarFromHome = 10,  // far from home, its people's own way
    kWideEmpire = 11,   // an empire of ten settlements and more governs from one
    kSpaceTravel = 12,  // the start of its space travel
    kCount
};
inline constexpr size_t kEventCauseCount = static_cast<size_t>(EventCause::kCount);

struct EventKindRow {
    EventKind kind;
    const char* key;  // stable name in exports and queries: "colony-founded"
};
inline constexpr std::array<EventKindRow, kEventKindCount> EventKinds{{
    {EventKind::kHomeWorld, "home-world"},
    {EventKind::kReachesSpace, "reaches-space"},
    {EventKind::kEmpireFounded, "empire-founded"},
    {EventKind::kColonyFounded, "colony-founded"},
    {EventKind::kFirstContact, "first-contact"},
    {EventKind::kTradeAgreed, "trade-agreed"},
    {EventKind::kWarDeclared, "war-declared"},
    {EventKind::kWarEnded, "war-ended"},
    {EventKind::kColonyCaptured, "colony-captured"},
    {EventKind::kColonyLost, "colony-lost"},
    {EventKind::kColonyBreaksAway, "colony-breaks-away"},
    {EventKind::kCapitalFounded, "capital-founded"},
    {EventKind::kCapitalMoved, "capital-moved"},
    {EventKind::kEmpireFalls, "empire-falls"},
    {EventKind::kBattle, "battle"},
    {EventKind::kSiege, "siege"},
}};
constexpr bool EventKindsInOrder() {
    for (size_t i = 0; i < EventKinds.size(); ++i) {
        if (static_cast<size_t>(EventKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(EventKindsInOrder(), "EventKinds: one row per kind, in the kinds' order");

const char* EventKey(EventKind kind);
// The kind of a key ("colony-founded"); nothing for a key no kind has.
std::optional<EventKind> EventKindOfKey(std::string_view key);

inline constexpr uint16_t kNoRace = 0xFFFF;

// One event: what, when, who (races, each with its empire) and where.
struct Event {
    EventKind kind = EventKind::kColonyFounded;
    EventCause cause = EventCause::kNone;
    uint8_t code = 0;        // contacts: the relation (RelationNames); a colony changing hands: its new government
    uint8_t world_kind = 0;  // 1 planet, 2 moon; 0 when no world is concerned
    int32_t turn = 0;
    int32_t year = 0;        // calendar year
    uint16_t race = kNoRace;   // the race that acts (its empire)
    uint16_t other = kNoRace;  // the race acted upon, or met
    int32_t colony = -1;     // colony number (in founding order), -1 for none
    int32_t world = -1;      // .pln record (world_kind 1) or .mon record (2)
    int32_t system = -1;     // .sun record
    bool operator==(const Event&) const = default;
    bool involves(uint16_t r) const { return r != kNoRace && (race == r || other == r); }
};

// Every turn has its year: the present turn is the present year, each turn before it a turn's
// length earlier. Turns after the present are its future.
struct Calendar {
    int32_t present_year = 2300;
    int32_t present_turn = 0;
    int32_t turns = 0;       // the last turn of the history (its future included)
    int32_t turn_years = 50;
    int32_t yearOf(int turn) const { return present_year + (turn - present_turn) * turn_years; }
    // The last turn that has begun by the year (0 before the first).
    int turnOfYear(int year) const;
    bool operator==(const Calendar&) const = default;
};

// What a colony's figures are worked out from at any turn.
struct RaceFigures {
    uint8_t tech_level = 0;
    uint8_t militancy = 0;
    bool operator==(const RaceFigures&) const = default;
};

struct Chronicle {
    Calendar calendar;
    std::vector<RaceFigures> races;      // by race number
    std::vector<ColonyRecord> colonies;  // by colony number, as founded
    std::vector<Event> events;           // turn by turn, in the order they happened
    bool future = false;                 // events after the present turn are kept
    bool empty() const { return events.empty(); }
};

// What a reader asks of a chronicle: one race's events, one kind, a span of years (inclusive).
struct EventFilter {
    std::optional<uint16_t> race;
    std::optional<EventKind> kind;
    std::optional<int32_t> from, to;
    bool matches(const Event& e) const {
        return (!race || e.involves(*race)) && (!kind || e.kind == *kind) && (!from || e.year >= *from) &&
               (!to || e.year <= *to);
    }
};

// Readers: which events concern a race, a system, a world; in chronicle order.
std::vector<const Event*> EventsOfRace(const Chronicle& c, uint16_t race);
std::vector<const Event*> EventsOfSystem(const Chronicle& c, int32_t system);
std::vector<const Event*> EventsOfWorld(const Chronicle& c, uint8_t world_kind, int32_t world);

// The file: bytes of a chronicle, and back. A damaged or newer file throws IoError naming path.
inline constexpr uint16_t kChronicleVersion = 1;
std::string EncodeChronicle(const Chronicle& c);
Chronicle DecodeChronicle(std::string_view bytes, const std::string& path);
// The sector's chronicle; empty when it has none (no .chr). A damaged or unreadable file
// throws IoError.
Chronicle ReadChronicle(const std::string& base);
bool HasChronicle(const std::string& base);
