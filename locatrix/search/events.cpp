/*
 * Reads an events query word by word into an EventQuery, picks the events of a chronicle that pass
 * it, and writes them as CSV. ParseEventQuery refuses the whole query at the first word it cannot
 * read. WriteEventsCsv runs MatchingEvents itself and then writes either a row per event or, when
 * the query asks for systems, a row per system. The rows are built from pointers into the
 * chronicle, which must stay unchanged meanwhile.
 */
#include "locatrix/search/events.h"

#include <fmt/format.h>

#include <charconv>
#include <map>

#include "display/chronicle_text.h"

namespace locatrix {
namespace {

// The whole text must be the number: "12x", "" and a value too big for T all fail. On a failed
// conversion from_chars leaves out as it was.
template <typename T>
bool Number(const std::string& text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Kinds read before a bad key stay in the vector, so a caller must drop the result when this
// returns false.
bool AddKinds(const std::string& list, std::vector<EventKind>& kinds) {
    size_t start = 0;
    // The <= lets a trailing comma produce one last empty key, which is looked up like the others
    // instead of being skipped.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string key = list.substr(start, comma - start);
        if (key == "changed-hands") {
            kinds.push_back(EventKind::kColonyCaptured);
            kinds.push_back(EventKind::kColonyBreaksAway);
        } else if (const auto kind = EventKindOfKey(key)) {
            kinds.push_back(*kind);
        } else {
            return false;
        }
        // Without a further comma, comma equals list.size(), so start moves past the end and the
        // loop stops.
        start = comma + 1;
    }
    return true;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles inner quotes: a
// "b" becomes "a ""b""".
std::string Csv(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Id(int64_t v, bool none) { return none ? std::string() : std::to_string(v); }

}  // namespace

// Kinds add up over several words, while a repeated race, system or year bound replaces the
// earlier one. from and after set the same bound, as do to and before, so the later word wins.
std::optional<EventQuery> ParseEventQuery(const std::string& text, std::string& error) {
    EventQuery q;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        const size_t eq = word.find('=');
        const std::string name = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
        int32_t n = 0;
        bool ok = true;
        if (eq == std::string::npos) {
            if (name == "systems") q.systems = true;
            else ok = AddKinds(name, q.kinds);
        } else if (name == "kind") {
            ok = AddKinds(value, q.kinds);
        } else if (name == "race") {
            uint16_t r = 0;
            ok = Number(value, r) && r != kNoRace;
            // Set even when the value failed; the !ok branch below then throws the whole query
            // away.
            q.filter.race = r;
        } else if (name == "system") {
            ok = Number(value, n) && n >= 0;
            q.system = n;
        } else if (name == "from" || name == "to" || name == "after" || name == "before") {
            // The limits keep the n + 1 and n - 1 below from overflowing. The filter's bounds are
            // inclusive, so after=2250 is stored as from 2251 and before=2250 as to 2249.
            ok = Number(value, n) && n > -1000000 && n < 1000000;
            if (name == "from") q.filter.from = n;
            if (name == "to") q.filter.to = n;
            if (name == "after") q.filter.from = n + 1;
            if (name == "before") q.filter.to = n - 1;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "cannot read \"" + word + "\" in the events query (kind=, race=, system=, from=, to=, after=, "
                    "before=, systems; kinds: " + [] {
                        // The kinds in the message come from the EventKinds table, so a new row
                        // shows up here by itself; changed-hands is added by hand because AddKinds
                        // handles it apart.
                        std::string keys;
                        for (const EventKindRow& row : EventKinds) keys += std::string(keys.empty() ? "" : ", ") + row.key;
                        return keys + ", changed-hands";
                    }() + ")";
            return std::nullopt;
        }
    }
    return q;
}

std::vector<const Event*> MatchingEvents(const Chronicle& c, const EventQuery& q) {
    std::vector<const Event*> out;
    for (const Event& e : c.events) {
        if (!q.filter.matches(e)) continue;
        if (q.system && e.system != *q.system) continue;
        if (!q.kinds.empty() && std::find(q.kinds.begin(), q.kinds.end(), e.kind) == q.kinds.end()) continue;
        out.push_back(&e);
    }
    return out;
}

void WriteEventsCsv(std::ostream& out, const std::string& base, const Chronicle& c, const EventQuery& q) {
    const auto names = display::SectorChronicleNames(base);
    const std::vector<const Event*> events = MatchingEvents(c, q);
    if (q.systems) {
        struct Span {
            int count = 0;
            int32_t first = 0, last = 0;
        };
        // An ordered map, so the rows come out by ascending system id.
        std::map<int32_t, Span> systems;
        for (const Event* e : events) {
            if (e->system < 0) continue;
            Span& s = systems[e->system];
            // The first event met gives the first year and each later one overwrites the last, so
            // the span relies on the chronicle being in year order.
            if (s.count++ == 0) s.first = e->year;
            s.last = e->year;
        }
        out << "system_id,system,events,first_year,last_year\r\n";
        for (const auto& [id, s] : systems) {
            out << id << ',' << Csv(names->system(id)) << ',' << s.count << ',' << s.first << ',' << s.last << "\r\n";
        }
        return;
    }
    out << "year,kind,race_id,other_race_id,colony_id,world_kind,world_id,system_id,text\r\n";
    for (const Event* e : events) {
        out << e->year << ',' << EventKey(e->kind) << ',' << Id(e->race, e->race == kNoRace) << ','
            << Id(e->other, e->other == kNoRace) << ',' << Id(e->colony, e->colony < 0) << ','
            << (e->world < 0 ? "" : e->world_kind == 2 ? "moon" : "planet") << ',' << Id(e->world, e->world < 0) << ','
            << Id(e->system, e->system < 0) << ',' << Csv(display::EventText(*e, *names)) << "\r\n";
    }
}

}  // namespace locatrix
