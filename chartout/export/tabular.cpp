#include "chartout/export/tabular.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

namespace {

// ---- CSV (RFC 4180: CRLF, quotes doubled, fields with , " CR LF quoted) ----

// Most exported decimals are whole numbers of tenths, hundredths or thousandths (orbits,
// eccentricities, ages). For those the digits of n / 10^places with the fewest places that read
// back to d are what the general conversion gives, since below 1e9 no two decimals of at most six
// places read back to the same double; found here at a fraction of its cost. Other values: false.
bool AppendShortDecimal(std::string& out, double d) {
    const double a = std::abs(d);
    if (!(a >= 1e-4 && a < 1e9)) return false;  // smaller values are printed in scientific form
    int64_t scale = 1;
    for (int places = 0; places <= 6; ++places, scale *= 10) {
        // a * scale lies within 0.2 of the candidate, so adding a half and cutting finds it.
        const auto n = static_cast<int64_t>(a * static_cast<double>(scale) + 0.5);
        if (static_cast<double>(n) / static_cast<double>(scale) != a) continue;
        char buf[40];
        char* p = buf;
        if (d < 0) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, n / scale).ptr;
        if (places > 0) {
            *p++ = '.';
            int64_t fraction = n % scale;
            for (int64_t digit = scale / 10; digit > 0; digit /= 10) {
                *p++ = static_cast<char>('0' + fraction / digit);
                fraction %= digit;
            }
        }
        out.append(buf, static_cast<size_t>(p - buf));
        return true;
    }
    return false;
}

}  // namespace

void AppendCsvDecimal(std::string& out, double d) {
    if (AppendShortDecimal(out, d)) return;
    // Plain digits (200000, not 2e+05) where spreadsheets expect them; still the shortest that reads back.
    const double a = std::abs(d);
    const bool plain = a == 0 || (a >= 1e-4 && a < 1e15);
    char big[400];
    char* end = plain ? std::to_chars(big, big + sizeof big, d, std::chars_format::fixed).ptr
                      : std::to_chars(big, big + sizeof big, d).ptr;
    out.append(big, static_cast<size_t>(end - big));
}

namespace {

bool NeedsQuotes(std::string_view s) {
    for (char c : s) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    }
    return false;
}

void CsvField(std::string& out, const Value& v) {
    struct Visit {
        std::string& out;
        void operator()(std::monostate) const {}
        // to_chars: shortest round-trip digits, no locale, and far cheaper per field than a format string.
        void operator()(int64_t i) const {
            char buf[32];
            const char* end = std::to_chars(buf, buf + sizeof buf, i).ptr;
            out.append(buf, static_cast<size_t>(end - buf));
        }
        void operator()(double d) const { AppendCsvDecimal(out, d); }
        void operator()(bool b) const { out.push_back(b ? '1' : '0'); }
        void operator()(const std::string& s) const { (*this)(std::string_view(s)); }
        void operator()(std::string_view s) const {
            if (!NeedsQuotes(s)) {
                out.append(s);
                return;
            }
            out.push_back('"');
            for (char c : s) {
                if (c == '"') out.push_back('"');
                out.push_back(c);
            }
            out.push_back('"');
        }
    };
    std::visit(Visit{out}, v);
}

template <typename Row>
class CsvTable {
public:
    CsvTable(const std::string& path, std::span<const Column<Row>> cols) : file_(path), cols_(cols) {
        buf_.reserve(kFlushBytes + 4096);
        for (size_t i = 0; i < cols_.size(); ++i) {
            if (i) buf_.push_back(',');
            buf_.append(std::string_view(cols_[i].name));
        }
        buf_.append(std::string_view("\r\n"));
    }
    void row(const Row& r) {
        for (size_t i = 0; i < cols_.size(); ++i) {
            if (i) buf_.push_back(',');
            CsvField(buf_, cols_[i].get(r));
        }
        buf_.append(std::string_view("\r\n"));
        ++rows_;
        if (buf_.size() > kFlushBytes) flush();
    }
    void finish(ExportReport& report) {
        flush();
        file_.commit();
        report.written.push_back(fmt::format("{}: {} rows", file_.path(), rows_));
    }

private:
    void flush() {
        file_.write(std::string_view(buf_.data(), buf_.size()));
        buf_.clear();
    }
    OutFile file_;
    std::span<const Column<Row>> cols_;
    static constexpr size_t kFlushBytes = 1 << 18;
    std::string buf_;  // appends are plain copies, cheaper per field than a formatting buffer
    int64_t rows_ = 0;
};

class CsvWriter final : public Writer {
public:
    explicit CsvWriter(const ExportOptions& o) : inc_(o.include) {
        const std::string stem = (std::filesystem::path(o.outDir) / StemOf(o.sector)).string();
        if (inc_.systems) systems_.emplace(stem + "_systems.csv", SystemColumns());
        if (inc_.stars) stars_.emplace(stem + "_stars.csv", StarColumns());
        if (inc_.planets) planets_.emplace(stem + "_planets.csv", PlanetColumns());
        if (inc_.moons) moons_.emplace(stem + "_moons.csv", MoonColumns());
        if (inc_.races) races_.emplace(stem + "_races.csv", RaceColumns());
        if (inc_.colonies) colonies_.emplace(stem + "_colonies.csv", ColonyColumns());
    }
    bool wantsPlanets() const override { return inc_.planets; }
    bool wantsMoons() const override { return inc_.moons; }
    bool wantsRaces() const override { return inc_.races; }
    bool wantsColonies() const override { return inc_.colonies; }
    void system(const SystemUnit& s) override {
        if (systems_) systems_->row(s);
        if (stars_)
            for (int i = 1; i <= s.stars(); ++i) stars_->row(StarRow{s, i});
        for (const auto& p : s.planets) {
            if (planets_) planets_->row(PlanetRow{s, p});
            if (moons_)
                for (const auto& m : p.moons) moons_->row(MoonRow{s, p, m});
        }
    }
    void race(const RaceRow& r) override { races_->row(r); }
    void colony(const ColonyRow& c) override { colonies_->row(c); }
    void finish(ExportReport& report) override {
        if (systems_) systems_->finish(report);
        if (stars_) stars_->finish(report);
        if (planets_) planets_->finish(report);
        if (moons_) moons_->finish(report);
        if (races_) races_->finish(report);
        if (colonies_) colonies_->finish(report);
    }

private:
    Include inc_;
    std::optional<CsvTable<SystemUnit>> systems_;
    std::optional<CsvTable<StarRow>> stars_;
    std::optional<CsvTable<PlanetRow>> planets_;
    std::optional<CsvTable<MoonRow>> moons_;
    std::optional<CsvTable<RaceRow>> races_;
    std::optional<CsvTable<ColonyRow>> colonies_;
};

// ---- JSON ----

using nlohmann::json;

json ToJson(const Value& v) {
    struct Visit {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(int64_t i) const { return i; }
        json operator()(double d) const { return d; }
        json operator()(bool b) const { return b; }
        json operator()(const std::string& s) const { return s; }
        json operator()(std::string_view s) const { return std::string(s); }
    };
    return std::visit(Visit{}, v);
}

template <typename Row>
json Object(std::span<const Column<Row>> cols, const Row& r) {
    json o = json::object();
    for (const auto& c : cols) o[c.name] = ToJson(c.get(r));
    return o;
}

// system -> stars -> planets -> moons. A planet or moon brings its star and system along,
// since the nesting needs them; races and colonies point at systems and worlds by id.
json SystemJson(const SystemUnit& s, const Include& inc) {
    json sys = Object(SystemColumns(), s);
    if (!inc.stars && !inc.planets && !inc.moons) return sys;
    json stars = json::array();
    for (int i = 1; i <= s.stars(); ++i) {
        json star = Object(StarColumns(), StarRow{s, i});
        if (inc.planets || inc.moons) {
            json planets = json::array();
            for (const auto& p : s.planets) {
                if (p.star != i) continue;
                json planet = Object(PlanetColumns(), PlanetRow{s, p});
                if (inc.moons) {
                    json moons = json::array();
                    for (const auto& m : p.moons) moons.push_back(Object(MoonColumns(), MoonRow{s, p, m}));
                    planet["moons"] = std::move(moons);
                }
                planets.push_back(std::move(planet));
            }
            star["planets"] = std::move(planets);
        }
        stars.push_back(std::move(star));
    }
    sys["stars"] = std::move(stars);
    return sys;
}

constexpr const char* kFormatName = "chartout-sector";
constexpr int kFormatVersion = 1;

// One document. It is written as it streams: the library serialises the header and every
// system, race and colony; only the array brackets and commas between them are ours, so a
// sector of any size needs the memory of one system.
class JsonDocumentWriter final : public Writer {
public:
    JsonDocumentWriter(const ExportOptions& o, const std::string& sectorName)
        : inc_(o.include), file_((std::filesystem::path(o.outDir) / (StemOf(o.sector) + ".json")).string()) {
        json head = {{"format", kFormatName},
                     {"version", kFormatVersion},
                     {"sector", {{"name", sectorName}, {"region", o.region.text()}}}};
        std::string h = head.dump();
        h.pop_back();  // reopen the object to append the arrays
        file_.write(h);
        file_.write(",\"systems\":[");
    }
    bool wantsPlanets() const override { return inc_.planets || inc_.moons; }
    bool wantsMoons() const override { return inc_.moons; }
    bool wantsRaces() const override { return inc_.races; }
    bool wantsColonies() const override { return inc_.colonies; }
    void system(const SystemUnit& s) override { item(SystemJson(s, inc_), systems_); }
    void race(const RaceRow& r) override {
        open("races");
        item(Object(RaceColumns(), r), races_);
    }
    void colony(const ColonyRow& c) override {
        open("colonies");
        item(Object(ColonyColumns(), c), colonies_);
    }
    void finish(ExportReport& report) override {
        if (inc_.races) open("races");
        if (inc_.colonies) open("colonies");
        file_.write("]}\n");
        file_.commit();
        report.written.push_back(fmt::format("{}: {} systems, {} races, {} colonies", file_.path(), systems_,
                                             races_, colonies_));
    }

private:
    void open(const char* key) {
        if (section_ == key) return;
        file_.write("],");
        file_.write(json(key).dump());
        file_.write(":[");
        section_ = key;
        first_ = true;
    }
    void item(const json& j, int64_t& counter) {
        if (!first_) file_.write(",");
        first_ = false;
        file_.write(j.dump());
        ++counter;
    }
    Include inc_;
    OutFile file_;
    std::string section_ = "systems";
    bool first_ = true;
    int64_t systems_ = 0, races_ = 0, colonies_ = 0;
};

class JsonLinesFile {
public:
    explicit JsonLinesFile(const std::string& path) : file_(path) {}
    void line(const json& j) {
        buf_ += j.dump();
        buf_ += '\n';
        ++rows_;
        if (buf_.size() > (1 << 18)) {
            file_.write(buf_);
            buf_.clear();
        }
    }
    void finish(ExportReport& report) {
        file_.write(buf_);
        file_.commit();
        report.written.push_back(fmt::format("{}: {} lines", file_.path(), rows_));
    }

private:
    OutFile file_;
    std::string buf_;
    int64_t rows_ = 0;
};

// JSON Lines: one file per record kind, one JSON value per line; systems nest as above.
class JsonLinesWriter final : public Writer {
public:
    explicit JsonLinesWriter(const ExportOptions& o) : inc_(o.include) {
        const std::string stem = (std::filesystem::path(o.outDir) / StemOf(o.sector)).string();
        if (inc_.systems || inc_.stars || inc_.planets || inc_.moons) systems_.emplace(stem + "_systems.jsonl");
        if (inc_.races) races_.emplace(stem + "_races.jsonl");
        if (inc_.colonies) colonies_.emplace(stem + "_colonies.jsonl");
    }
    bool wantsPlanets() const override { return inc_.planets || inc_.moons; }
    bool wantsMoons() const override { return inc_.moons; }
    bool wantsRaces() const override { return inc_.races; }
    bool wantsColonies() const override { return inc_.colonies; }
    void system(const SystemUnit& s) override {
        if (systems_) systems_->line(SystemJson(s, inc_));
    }
    void race(const RaceRow& r) override { races_->line(Object(RaceColumns(), r)); }
    void colony(const ColonyRow& c) override { colonies_->line(Object(ColonyColumns(), c)); }
    void finish(ExportReport& report) override {
        if (systems_) systems_->finish(report);
        if (races_) races_->finish(report);
        if (colonies_) colonies_->finish(report);
    }

private:
    Include inc_;
    std::optional<JsonLinesFile> systems_, races_, colonies_;
};

}  // namespace

std::unique_ptr<Writer> MakeCsvWriter(const ExportOptions& o, const std::string&) {
    return std::make_unique<CsvWriter>(o);
}

std::unique_ptr<Writer> MakeJsonWriter(const ExportOptions& o, const std::string& sectorName, bool lines) {
    if (lines) return std::make_unique<JsonLinesWriter>(o);
    return std::make_unique<JsonDocumentWriter>(o, sectorName);
}
