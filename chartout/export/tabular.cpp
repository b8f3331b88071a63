#include "chartout/export/tabular.h"

#include <fmt/format.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "chartout/export/chunks.h"
#include "common/errors.h"
#include "common/text_buffer.h"
#include "display/chronicle_text.h"
#include "sector/chronicle.h"

namespace chartout {

namespace {

// ---- CSV (RFC 4180: CRLF, quotes doubled, fields with , " CR LF quoted) ----

// Most exported decimals are whole numbers of tenths, hundredths or thousandths (orbits,
// eccentricities, ages). For those the digits of n / 10^places with the fewest places that read
// back to d are what the general conversion gives, since below 1e9 no two decimals of at most six
// places read back to the same double; found here at a fraction of its cost. Writes at most 32
// bytes at p and returns their end; other values: nullptr, nothing written.
char* ShortDecimal(char* p, double d) {
    const double a = std::abs(d);
    if (!(a >= 1e-4 && a < 1e9)) return nullptr;  // smaller values are printed in scientific form
    int64_t scale = 1;
    for (int places = 0; places <= 6; ++places, scale *= 10) {
        // a * scale lies within 0.2 of the candidate, so adding a half and cutting finds it.
        const auto n = static_cast<int64_t>(a * static_cast<double>(scale) + 0.5);
        if (static_cast<double>(n) / static_cast<double>(scale) != a) continue;
        if (d < 0) *p++ = '-';
        p = std::to_chars(p, p + 12, n / scale).ptr;
        if (places > 0) {
            *p++ = '.';
            int64_t fraction = n % scale;
            for (int64_t digit = scale / 10; digit > 0; digit /= 10) {
                *p++ = static_cast<char>('0' + fraction / digit);
                fraction %= digit;
            }
        }
        return p;
    }
    return nullptr;
}

// Room a decimal may take in any notation.
constexpr size_t kDecimalRoom = 400;

// A decimal as a CSV field at p (kDecimalRoom bytes of room); returns its end.
char* CsvDecimal(char* p, double d) {
    if (char* end = ShortDecimal(p, d)) return end;
    // Plain digits (200000, not 2e+05) where spreadsheets expect them; still the shortest that reads back.
    const double a = std::abs(d);
    const bool plain = a == 0 || (a >= 1e-4 && a < 1e15);
    return plain ? std::to_chars(p, p + kDecimalRoom, d, std::chars_format::fixed).ptr
                 : std::to_chars(p, p + kDecimalRoom, d).ptr;
}

}  // namespace

void AppendCsvDecimal(std::string& out, double d) {
    char buf[kDecimalRoom];
    out.append(buf, static_cast<size_t>(CsvDecimal(buf, d) - buf));
}

namespace {

bool NeedsQuotes(std::string_view s) {
    for (char c : s) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

void CsvField(TextBuffer& out, const Value& v) {
    struct Visit {
        TextBuffer& out;
        void operator()(std::monostate) const {}
        // to_chars: shortest round-trip digits, no locale, and far cheaper per field than a format string.
        void operator()(int64_t i) const {
            out.end(PutInt(out.room(kIntChars), i));
        }
        void operator()(double d) const { out.end(CsvDecimal(out.room(kDecimalRoom), d)); }
        void operator()(bool b) const { out.append(b ? '1' : '0'); }
        void operator()(const std::string& s) const { (*this)(std::string_view(s)); }
        void operator()(std::string_view s) const {
            if (!NeedsQuotes(s)) {
                out.append(s);
                return;
            }
            char* p = out.room(2 * s.size() + 2);
            *p++ = '"';
            for (char c : s) {
                if (c == '"') *p++ = '"';
                *p++ = c;
            }
            *p++ = '"';
            out.end(p);
        }
    };
    std::visit(Visit{out}, v);
}

template <typename Row>
void CsvRow(TextBuffer& out, std::span<const Column<Row>> cols, const Row& r) {
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i) out.append(',');
        CsvField(out, cols[i].get(r));
    }
    out.append(std::string_view("\r\n"));
}

// Rows of one record kind as CSV text, with how many there are.
template <typename Row>
struct CsvRows {
    explicit CsvRows(std::span<const Column<Row>> c) : cols(c) {}
    std::span<const Column<Row>> cols;
    TextBuffer text;
    int64_t count = 0;
    void row(const Row& r) {
        CsvRow(text, cols, r);
        ++count;
    }
};

// One CSV file: its header, then rows formatted here or in chunks elsewhere, handed to the
// file in large blocks.
template <typename Row>
class CsvTable {
public:
    CsvTable(const std::string& path, std::span<const Column<Row>> cols)
        : file_(path), rows_(cols) {
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i) rows_.text.append(',');
            rows_.text.append(std::string_view(cols[i].name));
        }
        rows_.text.append(std::string_view("\r\n"));
    }
    std::span<const Column<Row>> cols() const { return rows_.cols; }
    void row(const Row& r) {
        rows_.row(r);
        spill();
    }
    // Rows formatted in a chunk, in order; the chunk's text is emptied for reuse.
    void take(CsvRows<Row>& chunk) {
        rows_.text.append(chunk.text.view());
        chunk.text.clear();
        rows_.count += chunk.count;
        chunk.count = 0;
        spill();
    }
    void finish(ExportReport& report) {
        flush();
        file_.commit();
        report.written.push_back(fmt::format("{}: {} rows", file_.path(), rows_.count));
    }

private:
    void spill() {
        if (rows_.text.size() > kFlushBytes) flush();
    }
    void flush() {
        file_.write(rows_.text.view());
        rows_.text.clear();
    }
    static constexpr size_t kFlushBytes = 1 << 18;
    OutFile file_;
    CsvRows<Row> rows_;
};

// The sector's chronicle with a row for each event; no rows without one. A chronicle that
// cannot be read is a warning: the other files are written all the same.
struct SectorEvents {
    Chronicle chronicle;
    std::vector<EventRow> rows;
    std::string error;
};
std::unique_ptr<SectorEvents> ReadSectorEvents(const std::string& base) {
    auto e = std::make_unique<SectorEvents>();
    try {
        e->chronicle = ReadChronicle(base);
    } catch (const IoError& err) {
        e->error = err.what();
        return e;
    }
    if (e->chronicle.empty()) return e;
    const auto names = display::SectorChronicleNames(base);
    e->rows.reserve(e->chronicle.events.size());
    for (const Event& ev : e->chronicle.events) {
        e->rows.push_back({ev, ev.turn > e->chronicle.calendar.present_turn, display::EventText(ev, *names)});
    }
    return e;
}

// The rows a chunk of systems makes, one block per file.
struct CsvChunk {
    CsvRows<WalkedSystem> systems{SystemColumns()};
    CsvRows<StarRow> stars{StarColumns()};
    CsvRows<PlanetRow> planets{PlanetColumns()};
    CsvRows<MoonRow> moons{MoonColumns()};
};

class CsvWriter final : public Writer {
public:
    explicit CsvWriter(const ExportOptions& o)
        : inc_(o.include), stem_((std::filesystem::path(o.outDir) / StemOf(o.sector)).string()) {
        const std::string& stem = stem_;
        if (inc_.systems) systems_.emplace(stem + "_systems.csv", SystemColumns());
        if (inc_.stars) stars_.emplace(stem + "_stars.csv", StarColumns());
        if (inc_.planets) planets_.emplace(stem + "_planets.csv", PlanetColumns());
        if (inc_.moons) moons_.emplace(stem + "_moons.csv", MoonColumns());
        if (inc_.races) races_.emplace(stem + "_races.csv", RaceColumns());
        if (inc_.colonies) colonies_.emplace(stem + "_colonies.csv", ColonyColumns());
        // The chronicle goes with the civilisations.
        if (inc_.races || inc_.colonies) {
            events_ = ReadSectorEvents(o.sector);
            if (!events_->rows.empty()) eventsFile_.emplace(stem + "_events.csv", EventColumns());
        }
        if (systems_ || stars_ || planets_ || moons_)
            chunks_.emplace([this](const WalkedSystem* s, size_t n, CsvChunk& out) { format(s, n, out); },
                            [this](CsvChunk& c) { deliver(c); }, FormatWorkers());
    }
    bool wantsPlanets() const override { return inc_.planets; }
    bool wantsMoons() const override { return inc_.moons; }
    bool wantsRaces() const override { return inc_.races; }
    bool wantsColonies() const override { return inc_.colonies; }
    void system(const WalkedSystem& s) override {
        if (chunks_) chunks_->add(s);
    }
    void race(const RaceRow& r) override { races_->row(r); }
    void colony(const ColonyRow& c) override { colonies_->row(c); }
    void trade(const std::vector<TradeWorldRow>& worlds, const std::vector<LaneRow>& lanes) override {
        tradeWorlds_.emplace(stem_ + "_trade_worlds.csv", TradeWorldColumns());
        for (const TradeWorldRow& w : worlds) tradeWorlds_->row(w);
        lanes_.emplace(stem_ + "_trade_lanes.csv", LaneColumns());
        for (const LaneRow& l : lanes) lanes_->row(l);
    }
    void forces(const ForcesRows& f) override {
        forces_.emplace(stem_, f);
    }
    void finish(ExportReport& report) override {
        if (chunks_) chunks_->drain();
        if (forces_) forces_->finish(report);
        if (tradeWorlds_) tradeWorlds_->finish(report);
        if (lanes_) lanes_->finish(report);
        if (systems_) systems_->finish(report);
        if (stars_) stars_->finish(report);
        if (planets_) planets_->finish(report);
        if (moons_) moons_->finish(report);
        if (races_) races_->finish(report);
        if (colonies_) colonies_->finish(report);
        if (events_ && !events_->error.empty()) report.warnings.push_back(events_->error);
        if (eventsFile_) {
            for (const EventRow& r : events_->rows) eventsFile_->row(r);
            eventsFile_->finish(report);
        }
    }

private:
    std::unique_ptr<SectorEvents> events_;
    std::optional<CsvTable<EventRow>> eventsFile_;
    // On a worker: formats into the chunk only; reads nothing but the options.
    void format(const WalkedSystem* systems, size_t count, CsvChunk& c) const {
        for (size_t k = 0; k < count; ++k) {
            const WalkedSystem& s = systems[k];
            if (inc_.systems) c.systems.row(s);
            if (inc_.stars)
                for (int i = 1; i <= s.stars(); ++i) c.stars.row(StarRow{s, i});
            for (const auto& p : s.planets) {
                if (inc_.planets) c.planets.row(PlanetRow{s, p});
                if (inc_.moons)
                    for (const auto& m : p.moons) c.moons.row(MoonRow{s, p, m});
            }
        }
    }
    void deliver(CsvChunk& c) {
        if (systems_) systems_->take(c.systems);
        if (stars_) stars_->take(c.stars);
        if (planets_) planets_->take(c.planets);
        if (moons_) moons_->take(c.moons);
    }

    // A file for each forces record kind, filled at once.
    struct ForcesTables {
        CsvTable<NavyRow> navies;
        CsvTable<ShipClassRow> classes;
        CsvTable<FleetRow> fleets;
        CsvTable<SquadronRow> squadrons;
        CsvTable<GarrisonRow> garrisons;
        CsvTable<BattleRow> battles;
        ForcesTables(const std::string& stem, const ForcesRows& f)
            : navies(stem + "_navies.csv", NavyColumns()), classes(stem + "_ship_classes.csv", ShipClassColumns()),
              fleets(stem + "_fleets.csv", FleetColumns()), squadrons(stem + "_squadrons.csv", SquadronColumns()),
              garrisons(stem + "_garrisons.csv", GarrisonColumns()), battles(stem + "_battles.csv", BattleColumns()) {
            for (const auto& r : f.navies) navies.row(r);
            for (const auto& r : f.classes) classes.row(r);
            for (const auto& r : f.fleets) fleets.row(r);
            for (const auto& r : f.squadrons) squadrons.row(r);
            for (const auto& r : f.garrisons) garrisons.row(r);
            for (const auto& r : f.battles) battles.row(r);
        }
        void finish(ExportReport& report) {
            navies.finish(report);
            classes.finish(report);
            fleets.finish(report);
            squadrons.finish(report);
            garrisons.finish(report);
            battles.finish(report);
        }
    };

    Include inc_;
    std::string stem_;
    std::optional<ForcesTables> forces_;
    std::optional<CsvTable<TradeWorldRow>> tradeWorlds_;
    std::optional<CsvTable<LaneRow>> lanes_;
    std::optional<CsvTable<WalkedSystem>> systems_;
    std::optional<CsvTable<StarRow>> stars_;
    std::optional<CsvTable<PlanetRow>> planets_;
    std::optional<CsvTable<MoonRow>> moons_;
    std::optional<CsvTable<RaceRow>> races_;
    std::optional<CsvTable<ColonyRow>> colonies_;
    std::optional<ChunkPipeline<CsvChunk>> chunks_;  // last: its workers stop before the files go
};

// ---- JSON ----

// RapidJSON's streaming writer puts each value straight into a text buffer, escaped, doubles in
// their shortest round-trip digits, with no tree of objects built first: building one library
// object per field was most of the cost of a big export. The buffer is a std::string, so a
// full block goes to its file without a copy.
struct JsonText {
    using Ch = char;
    std::string s;
    void Put(char c) { s.push_back(c); }
    void Flush() {}
};

class JsonOut : public rapidjson::Writer<JsonText> {
public:
    using Writer::Writer;
    // A key whose JSON text the writer escaped beforehand: the writer still places it (comma,
    // colon, object state); its bytes go in as one copy rather than one call per character.
    void PreparedKey(const std::string& text) {
        Prefix(rapidjson::kStringType);
        os_->s.append(text);
    }
    // Most decimals have a short exact form that costs far less to find than the general
    // conversion; both read back to the same double. Whole numbers keep the writer's ".0".
    void Decimal(double d) {
        char t[40];
        char* end = ShortDecimal(t, d);
        if (!end) {
            Double(d);
            return;
        }
        if (!std::memchr(t, '.', static_cast<size_t>(end - t))) {
            *end++ = '.';
            *end++ = '0';
        }
        RawValue(t, static_cast<size_t>(end - t), rapidjson::kNumberType);
    }
};

void Put(JsonOut& w, const Value& v) {
    struct Visit {
        JsonOut& w;
        void operator()(std::monostate) const { w.Null(); }
        void operator()(int64_t i) const { w.Int64(i); }
        void operator()(double d) const { w.Decimal(d); }
        void operator()(bool b) const { w.Bool(b); }
        void operator()(const std::string& s) const { (*this)(std::string_view(s)); }
        void operator()(std::string_view s) const {
            w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
    };
    std::visit(Visit{w}, v);
}

// A record kind's columns with each key's JSON text, escaped once by the writer and replayed
// per record: keys are most of the output, and escaping the same few dozen names anew for
// every planet and moon was a large share of an export's time.
template <typename Row>
struct KeyedColumns {
    explicit KeyedColumns(std::span<const Column<Row>> c) : cols(c) {
        for (const auto& col : cols) {
            JsonText b;
            JsonOut w(b);
            w.String(col.name);
            keys.push_back(std::move(b.s));
        }
    }
    std::span<const Column<Row>> cols;
    std::vector<std::string> keys;
};

struct JsonColumns {
    KeyedColumns<WalkedSystem> systems{SystemColumns()};
    KeyedColumns<StarRow> stars{StarColumns()};
    KeyedColumns<PlanetRow> planets{PlanetColumns()};
    KeyedColumns<MoonRow> moons{MoonColumns()};
    KeyedColumns<RaceRow> races{RaceColumns()};
    KeyedColumns<ColonyRow> colonies{ColonyColumns()};
    KeyedColumns<TradeWorldRow> tradeWorlds{TradeWorldColumns()};
    KeyedColumns<LaneRow> lanes{LaneColumns()};
    KeyedColumns<EventRow> events{EventColumns()};
    KeyedColumns<NavyRow> navies{NavyColumns()};
    KeyedColumns<ShipClassRow> classes{ShipClassColumns()};
    KeyedColumns<FleetRow> fleets{FleetColumns()};
    KeyedColumns<SquadronRow> squadrons{SquadronColumns()};
    KeyedColumns<GarrisonRow> garrisons{GarrisonColumns()};
    KeyedColumns<BattleRow> battles{BattleColumns()};
};

template <typename Row>
void Fields(JsonOut& w, const KeyedColumns<Row>& k, const Row& r) {
    for (size_t i = 0; i < k.cols.size(); ++i) {
        w.PreparedKey(k.keys[i]);
        Put(w, k.cols[i].get(r));
    }
}

template <typename Row>
void Object(JsonOut& w, const KeyedColumns<Row>& k, const Row& r) {
    w.StartObject();
    Fields(w, k, r);
    w.EndObject();
}

// system -> stars -> planets -> moons. A planet or moon brings its star and system along,
// since the nesting needs them; races and colonies point at systems and worlds by id.
void SystemJson(JsonOut& w, const JsonColumns& k, const WalkedSystem& s, const Include& inc) {
    w.StartObject();
    Fields(w, k.systems, s);
    if (inc.stars || inc.planets || inc.moons) {
        w.Key("stars");
        w.StartArray();
        for (int i = 1; i <= s.stars(); ++i) {
            w.StartObject();
            Fields(w, k.stars, StarRow{s, i});
            if (inc.planets || inc.moons) {
                w.Key("planets");
                w.StartArray();
                for (const auto& p : s.planets) {
                    if (p.star != i) continue;
                    w.StartObject();
                    Fields(w, k.planets, PlanetRow{s, p});
                    if (inc.moons) {
                        w.Key("moons");
                        w.StartArray();
                        for (const auto& m : p.moons) Object(w, k.moons, MoonRow{s, p, m});
                        w.EndArray();
                    }
                    w.EndObject();
                }
                w.EndArray();
            }
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndObject();
}

constexpr const char* kFormatName = "chartout-sector";
constexpr int kFormatVersion = 1;

// A JSON output file: the writer fills a buffer that goes to the file in large blocks.
class JsonFile {
public:
    explicit JsonFile(const std::string& path) : file_(path), out_(buf_) { buf_.s.reserve(kFlushBytes + 4096); }
    JsonOut& out() { return out_; }
    // After a complete top-level value: a line break, and the writer ready for the next one.
    void endLine() {
        buf_.Put('\n');
        out_.Reset(buf_);
        ++lines_;
        spill();
    }
    void spill() {
        if (buf_.s.size() > kFlushBytes) flush();
    }
    // Whole lines formatted elsewhere, in order; the text is handed over and comes back empty.
    void lines(std::string& text, int64_t count) {
        flush();
        file_.put(text);
        lines_ += count;
    }
    void finish() {
        flush();
        file_.commit();
    }
    const std::string& path() const { return file_.path(); }
    int64_t lines() const { return lines_; }

private:
    void flush() { file_.put(buf_.s); }
    static constexpr size_t kFlushBytes = 1 << 18;
    OutFile file_;
    JsonText buf_;
    JsonOut out_;
    int64_t lines_ = 0;
};

// One document, written as it streams: one writer for the whole file, the buffer handed to
// the file between systems, so a sector of any size needs the memory of one system.
class JsonDocumentWriter final : public Writer {
public:
    JsonDocumentWriter(const ExportOptions& o, const std::string& sectorName)
        : inc_(o.include), sector_(o.sector), file_((std::filesystem::path(o.outDir) / (StemOf(o.sector) + ".json")).string()) {
        JsonOut& w = file_.out();
        const std::string region = o.region.text();
        w.StartObject();
        w.Key("format");
        w.String(kFormatName);
        w.Key("version");
        w.Int(kFormatVersion);
        w.Key("sector");
        w.StartObject();
        w.Key("name");
        w.String(sectorName.data(), static_cast<rapidjson::SizeType>(sectorName.size()));
        w.Key("region");
        w.String(region.data(), static_cast<rapidjson::SizeType>(region.size()));
        w.EndObject();
        w.Key("systems");
        w.StartArray();
    }
    bool wantsPlanets() const override { return inc_.planets || inc_.moons; }
    bool wantsMoons() const override { return inc_.moons; }
    bool wantsRaces() const override { return inc_.races; }
    bool wantsColonies() const override { return inc_.colonies; }
    void system(const WalkedSystem& s) override {
        SystemJson(file_.out(), cols_, s, inc_);
        ++systems_;
        file_.spill();
    }
    void race(const RaceRow& r) override {
        open(kRaces);
        Object(file_.out(), cols_.races, r);
        ++races_;
        file_.spill();
    }
    void colony(const ColonyRow& c) override {
        open(kColonies);
        Object(file_.out(), cols_.colonies, c);
        ++colonies_;
        file_.spill();
    }
    void trade(const std::vector<TradeWorldRow>& worlds, const std::vector<LaneRow>& lanes) override {
        if (inc_.races) open(kRaces);
        if (inc_.colonies) open(kColonies);
        open(kTradeWorlds);
        for (const TradeWorldRow& w : worlds) {
            Object(file_.out(), cols_.tradeWorlds, w);
            file_.spill();
        }
        open(kTradeLanes);
        for (const LaneRow& l : lanes) {
            Object(file_.out(), cols_.lanes, l);
            file_.spill();
        }
        tradeWorlds_ = static_cast<int64_t>(worlds.size());
        lanes_ = static_cast<int64_t>(lanes.size());
    }
    void forces(const ForcesRows& f) override {
        if (inc_.races) open(kRaces);
        if (inc_.colonies) open(kColonies);
        section(kNavies, cols_.navies, f.navies);
        section(kShipClasses, cols_.classes, f.classes);
        section(kFleets, cols_.fleets, f.fleets);
        section(kSquadrons, cols_.squadrons, f.squadrons);
        section(kGarrisons, cols_.garrisons, f.garrisons);
        section(kBattles, cols_.battles, f.battles);
        fleets_ = static_cast<int64_t>(f.fleets.size());
    }
    void finish(ExportReport& report) override {
        if (inc_.races) open(kRaces);
        if (inc_.colonies) open(kColonies);
        JsonOut& w = file_.out();
        w.EndArray();
        // The chronicle goes with the civilisations: its calendar, then its events.
        int64_t events = 0;
        if (inc_.races || inc_.colonies) {
            const auto sector = ReadSectorEvents(sector_);
            if (!sector->error.empty()) report.warnings.push_back(sector->error);
            if (!sector->rows.empty()) {
                const Calendar& cal = sector->chronicle.calendar;
                w.Key("calendar");
                w.StartObject();
                w.Key("present_year");
                w.Int(cal.present_year);
                w.Key("present_turn");
                w.Int(cal.present_turn);
                w.Key("turns");
                w.Int(cal.turns);
                w.Key("turn_years");
                w.Int(cal.turn_years);
                w.EndObject();
                w.Key("events");
                w.StartArray();
                for (const EventRow& r : sector->rows) {
                    Object(w, cols_.events, r);
                    ++events;
                    file_.spill();
                }
                w.EndArray();
            }
        }
        w.EndObject();
        file_.endLine();
        file_.finish();
        report.written.push_back(fmt::format("{}: {} systems, {} races, {} colonies", file_.path(), systems_,
                                             races_, colonies_) +
                                 (tradeWorlds_ < 0 ? "" : fmt::format(", {} trade worlds, {} lanes", tradeWorlds_, lanes_)) +
                                 (fleets_ < 0 ? "" : fmt::format(", {} fleets", fleets_)) +
                                 (events ? fmt::format(", {} events", events) : ""));
    }

private:
    // The document's arrays come in one order and each key once: a section is opened at its
    // first record, or at the end when it had none, and never again (a reader keeps only the
    // last of two equal keys, so a reopened section would hide everything written before it).
    enum Section { kSystems, kRaces, kColonies, kTradeWorlds, kTradeLanes, kNavies, kShipClasses, kFleets, kSquadrons, kGarrisons, kBattles };
    template <typename Row>
    void section(Section s, const KeyedColumns<Row>& k, const std::vector<Row>& rows) {
        open(s);
        for (const Row& r : rows) {
            Object(file_.out(), k, r);
            file_.spill();
        }
    }
    void open(Section next) {
        static constexpr std::string_view kKeys[] = {"systems",      "races",  "colonies",  "trade_worlds",
                                                     "trade_lanes",  "navies", "ship_classes", "fleets",
                                                     "squadrons",    "garrisons", "battles"};
        if (next <= section_) return;
        JsonOut& w = file_.out();
        w.EndArray();
        const std::string_view key = kKeys[next];
        w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        w.StartArray();
        section_ = next;
    }
    Include inc_;
    std::string sector_;
    JsonColumns cols_;
    JsonFile file_;
    Section section_ = kSystems;
    int64_t systems_ = 0, races_ = 0, colonies_ = 0, tradeWorlds_ = -1, lanes_ = 0, fleets_ = -1;
};

// One chunk of systems as JSON Lines: about 10 KB a system, so chunks are kept small.
constexpr size_t kChunkSystems = 64;
struct JsonChunk {
    JsonText text;
    int64_t lines = 0;
};

// JSON Lines: one file per record kind, one JSON value per line; systems nest as above.
class JsonLinesWriter final : public Writer {
public:
    explicit JsonLinesWriter(const ExportOptions& o)
        : inc_(o.include), stem_((std::filesystem::path(o.outDir) / StemOf(o.sector)).string()) {
        const std::string& stem = stem_;
        if (inc_.systems || inc_.stars || inc_.planets || inc_.moons) systems_.emplace(stem + "_systems.jsonl");
        if (inc_.races) races_.emplace(stem + "_races.jsonl");
        if (inc_.colonies) colonies_.emplace(stem + "_colonies.jsonl");
        if (systems_)
            chunks_.emplace([this](const WalkedSystem* s, size_t n, JsonChunk& out) { format(s, n, out); },
                            [this](JsonChunk& c) { deliver(c); }, FormatWorkers(), kChunkSystems);
    }
    bool wantsPlanets() const override { return inc_.planets || inc_.moons; }
    bool wantsMoons() const override { return inc_.moons; }
    bool wantsRaces() const override { return inc_.races; }
    bool wantsColonies() const override { return inc_.colonies; }
    void system(const WalkedSystem& s) override {
        if (chunks_) chunks_->add(s);
    }
    void race(const RaceRow& r) override {
        Object(races_->out(), cols_.races, r);
        races_->endLine();
    }
    void colony(const ColonyRow& c) override {
        Object(colonies_->out(), cols_.colonies, c);
        colonies_->endLine();
    }
    void trade(const std::vector<TradeWorldRow>& worlds, const std::vector<LaneRow>& lanes) override {
        tradeWorlds_.emplace(stem_ + "_trade_worlds.jsonl");
        for (const TradeWorldRow& w : worlds) {
            Object(tradeWorlds_->out(), cols_.tradeWorlds, w);
            tradeWorlds_->endLine();
        }
        lanes_.emplace(stem_ + "_trade_lanes.jsonl");
        for (const LaneRow& l : lanes) {
            Object(lanes_->out(), cols_.lanes, l);
            lanes_->endLine();
        }
    }
    void forces(const ForcesRows& f) override {
        lines(navies_, "_navies.jsonl", cols_.navies, f.navies);
        lines(classes_, "_ship_classes.jsonl", cols_.classes, f.classes);
        lines(fleets_, "_fleets.jsonl", cols_.fleets, f.fleets);
        lines(squadrons_, "_squadrons.jsonl", cols_.squadrons, f.squadrons);
        lines(garrisons_, "_garrisons.jsonl", cols_.garrisons, f.garrisons);
        lines(battles_, "_battles.jsonl", cols_.battles, f.battles);
    }
    void finish(ExportReport& report) override {
        if (chunks_) chunks_->drain();
        for (auto* f : {&systems_, &races_, &colonies_, &tradeWorlds_, &lanes_, &navies_, &classes_, &fleets_,
                        &squadrons_, &garrisons_, &battles_}) {
            if (!*f) continue;
            (*f)->finish();
            report.written.push_back(fmt::format("{}: {} lines", (*f)->path(), (*f)->lines()));
        }
    }

private:
    // On a worker: a writer of its own over the chunk's buffer; reads only the options.
    void format(const WalkedSystem* systems, size_t count, JsonChunk& out) const {
        JsonOut w(out.text);
        for (size_t k = 0; k < count; ++k) {
            SystemJson(w, cols_, systems[k], inc_);
            out.text.Put('\n');
            w.Reset(out.text);
        }
        out.lines += static_cast<int64_t>(count);
    }
    void deliver(JsonChunk& c) {
        systems_->lines(c.text.s, c.lines);
        c.lines = 0;
    }

    template <typename Row>
    void lines(std::optional<JsonFile>& file, const char* suffix, const KeyedColumns<Row>& k, const std::vector<Row>& rows) {
        file.emplace(stem_ + suffix);
        for (const Row& r : rows) {
            Object(file->out(), k, r);
            file->endLine();
        }
    }

    Include inc_;
    JsonColumns cols_;
    std::string stem_;
    std::optional<JsonFile> systems_, races_, colonies_, tradeWorlds_, lanes_;
    std::optional<JsonFile> navies_, classes_, fleets_, squadrons_, garrisons_, battles_;
    std::optional<ChunkPipeline<JsonChunk>> chunks_;  // last: its workers stop before the files go
};

}  // namespace

std::unique_ptr<Writer> MakeCsvWriter(const ExportOptions& o, const std::string&) {
    return std::make_unique<CsvWriter>(o);
}

std::unique_ptr<Writer> MakeJsonWriter(const ExportOptions& o, const std::string& sectorName, bool lines) {
    if (lines) return std::make_unique<JsonLinesWriter>(o);
    return std::make_unique<JsonDocumentWriter>(o, sectorName);
}

}  // namespace chartout
