/*
 * Turns chronicle events into English sentences. Each event kind has a sentence with placeholders
 * in braces; EventText fills in those that occur, then adds the cause and the full stop. Names
 * come through the functions of ChronicleNames, so the same code serves names read from a sector's
 * records and bare numbers. The text tables are indexed by the enum values, so their rows must
 * stay in the enums' order, and values past a table's end get a fallback.
 */
#include "display/chronicle_text.h"

#include <fmt/format.h>

#include <array>

#include "display/texts.h"
#include "sector/record_access.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace display {
namespace {

// The kind is there for KindTextsInOrder to compare with the row's index; the lookups go by
// position and do not read it.
struct KindText {
    EventKind kind;
    const char* title;
    // {race}, {other}: the races; {world}, {system}: the places; {relation}, {government},
    // {outcome}: the code.
    const char* sentence;
};
// A new kind needs its row at its enum position. A placeholder that EventText does not know would
// be printed as it stands, braces included.
constexpr std::array<KindText, kEventKindCount> kKindTexts{{
    {EventKind::kHomeWorld, "Home world", "The {race} live on {world} in {system}"},
    {EventKind::kReachesSpace, "Reaches space", "The {race} reach space from {world}"},
    {EventKind::kEmpireFounded, "Empire founded", "The {race} found an empire with a settlement on {world} in {system}"},
    {EventKind::kColonyFounded, "Colony founded", "The {race} found a colony on {world} in {system}"},
    {EventKind::kFirstContact, "First contact", "The {race} and the {other} meet: {relation}"},
    {EventKind::kTradeAgreed, "Trade agreed", "The {race} and the {other} agree on {relation}"},
    {EventKind::kWarDeclared, "War declared", "The {race} go to war with the {other}"},
    {EventKind::kWarEnded, "War ended", "The war of the {race} and the {other} ends"},
    {EventKind::kColonyCaptured, "Colony captured", "The {race} take {world} in {system} from the {other}"},
    {EventKind::kColonyLost, "Colony lost", "The {race} lose {world} in {system}"},
    {EventKind::kColonyBreaksAway, "Colony breaks away", "{world} in {system} breaks away from the {race}: {government}"},
    {EventKind::kCapitalFounded, "Capital founded", "The {race} govern from {world} in {system}"},
    {EventKind::kCapitalMoved, "Capital moved", "The {race} move their capital to {world} in {system}"},
    {EventKind::kEmpireFalls, "Empire falls", "The empire of the {race} falls"},
    {EventKind::kBattle, "Battle", "The fleets of the {race} attack the {other} at {system}: {outcome}"},
    {EventKind::kSiege, "Siege", "The {race} besiege {world} in {system}, held by the {other}: {outcome}"},
}};
// Rows missing at the end are zero-filled, so their null title stops the build, as does a row out
// of place.
constexpr bool KindTextsInOrder() {
    for (size_t i = 0; i < kKindTexts.size(); ++i) {
        if (static_cast<size_t>(kKindTexts[i].kind) != i || kKindTexts[i].title == nullptr) return false;
    }
    return true;
}
static_assert(KindTextsInOrder(), "one text per event kind, in the kinds' order");

// These rows carry no enum value to check against, so their order has to be kept in step with
// EventCause by hand.
constexpr std::array<const char*, kEventCauseCount> kCauseTexts{{
    "",
    "a world their people live on in the open",
    "a gas giant, for its fuel",
    "rich in ore, for domed mines",
    "for its ruins, artifacts, wonders or holy sites",
    "an outpost on a world nobody would live on",
    "their ships' reaches met",
    "their tolerance outweighed their militancy",
    "their militancy outweighed their tolerance",
    "their technology outmatched its defenders",
    "far from home, its people went their own way",
    "an empire of ten settlements governs from its most populous",
    "their first ships",
}};

// The search resumes after the inserted value, so a value that contains the key cannot loop for
// ever. Putting "Deelai" for "{race}" in "The {race} live" replaces at 4 and goes on from 4 + 6 =
// 10.
std::string Replace(std::string text, std::string_view key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// A battle's or siege's outcome (1 the attackers won, 2 the defenders, 3 drawn).
std::string OutcomeText(uint8_t code) {
    switch (code) {
        case 1: return "the attackers win";
        case 2: return "the defenders hold";
        case 3: return "neither side prevails";
        default: return "outcome unknown";
    }
}

// Any kind other than a moon is called a planet, the same split that SectorChronicleNames uses to
// pick the file.
std::string WorldNumber(uint8_t kind, int32_t world) {
    return fmt::format("{} {}", kind == world_kind::kMoon ? "moon" : "planet", world);
}

}  // namespace

const char* EventTitle(EventKind kind) {
    // The bound is checked before indexing, as an enum cast from a stored number can hold a value
    // with no row.
    const size_t i = static_cast<size_t>(kind);
    return i < kKindTexts.size() ? kKindTexts[i].title : "Unknown event";
}

const char* CauseText(EventCause cause) {
    const size_t i = static_cast<size_t>(cause);
    return i < kCauseTexts.size() ? kCauseTexts[i] : "";
}

// The functions capture nothing and open no files, so they work without a sector and may be copied
// freely.
ChronicleNames NumberNames() {
    ChronicleNames n;
    n.race = [](uint16_t r) { return fmt::format("Race {}", r); };
    n.world = [](uint8_t kind, int32_t w) { return WorldNumber(kind, w); };
    n.system = [](int32_t s) { return fmt::format("system {}", s); };
    return n;
}

std::shared_ptr<ChronicleNames> SectorChronicleNames(const std::string& base) {
    struct Files {
        RecordReader<AlienRecord> aln;
        RecordReader<PlanetRecord> pln;
        RecordReader<MoonRecord> mon;
        RecordReader<SystemRecord> sun;
        explicit Files(const std::string& b) : aln(b + ext::Aln), pln(b + ext::Pln), mon(b + ext::Mon), sun(b + ext::Sun) {}
    };
    // All three functions share this one set of readers, which lives until the last of them is
    // destroyed, even if one is copied out of the struct.
    auto files = std::make_shared<Files>(base);
    auto names = std::make_shared<ChronicleNames>();
    // A record that cannot be read and one with an empty name both fall back to the number. Names
    // are converted because the records hold Windows-1252 text while the output is UTF-8.
    names->race = [files](uint16_t r) {
        const auto a = files->aln.read(r);
        return a && !a->name.empty() ? Cp1252ToUtf8(a->name) : fmt::format("Race {}", r);
    };
    // Gives "Vega II (planet 12)" for a named world and "planet 12" for one without a name or a
    // readable record.
    names->world = [files](uint8_t kind, int32_t w) {
        std::string name;
        if (kind == world_kind::kMoon) {
            if (const auto m = files->mon.read(w)) name = m->name;
        } else if (const auto p = files->pln.read(w)) {
            name = p->name;
        }
        const std::string number = WorldNumber(kind, w);
        return name.empty() ? number : fmt::format("{} ({})", Cp1252ToUtf8(name), number);
    };
    names->system = [files](int32_t s) {
        const auto sys = files->sun.read(s);
        const std::string number = fmt::format("system {}", s);
        return sys && !sys->name.empty() ? fmt::format("{} ({})", Cp1252ToUtf8(sys->name), number) : number;
    };
    return names;
}

std::string EventText(const Event& e, const ChronicleNames& names) {
    // Must come before the table is indexed below.
    if (static_cast<size_t>(e.kind) >= kKindTexts.size()) return "Unknown event.";
    std::string text = kKindTexts[static_cast<size_t>(e.kind)].sentence;
    // Looking for the placeholder first means a name function, which may read a file, is called
    // only when the sentence uses its result.
    const auto has = [&](std::string_view key) { return text.find(key) != std::string::npos; };
    if (has("{race}")) text = Replace(text, "{race}", e.race == kNoRace ? "unknown" : names.race(e.race));
    if (has("{other}")) text = Replace(text, "{other}", e.other == kNoRace ? "unknown" : names.race(e.other));
    // A negative number stands for no world, and likewise for no system below; it is caught here,
    // so the name functions are not asked for it.
    if (has("{world}")) text = Replace(text, "{world}", e.world < 0 ? "an unknown world" : names.world(e.world_kind, e.world));
    if (has("{system}")) text = Replace(text, "{system}", e.system < 0 ? "an unknown system" : names.system(e.system));
    // The one code field means a relation, a government or an outcome depending on the kind. No
    // sentence holds more than one of these three placeholders, so the code is read in one sense
    // per event.
    if (has("{relation}")) text = Replace(text, "{relation}", CodeName(RelationNames, e.code));
    if (has("{government}")) text = Replace(text, "{government}", CodeName(GovernmentNames, e.code));
    if (has("{outcome}")) text = Replace(text, "{outcome}", OutcomeText(e.code));
    const std::string cause = CauseText(e.cause);
    // The cause goes inside the sentence, before the full stop; without one, no brackets are
    // written.
    if (!cause.empty()) text += " (" + cause + ")";
    return text + ".";
}

// With NumberNames, a kEmpireFalls event of race 4 in year 2250 that has no cause text gives
// "2250: The empire of the Race 4 falls."
std::string EventLine(const Event& e, const ChronicleNames& names) {
    return fmt::format("{}: {}", e.year, EventText(e, names));
}

}  // namespace display
