/*
 * Turns command-line text into the formats, record kinds and region of an export, and holds the
 * table that ties a format to its key, label and writer factory. ParseFormats searches the table
 * by key, FormatOf indexes it by enumerator and FormatKeys lists it for error texts. The parsers
 * cut their lists with Split, and ParseRegion reads its numbers with Number. On a bad value they
 * fill error and return nullopt, so the caller never gets a half-read result.
 */
#include "chartout/export/options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "chartout/export/charts.h"
#include "chartout/export/chronicle.h"
#include "chartout/export/maps.h"
#include "chartout/export/tabular.h"
#include "sector/sector_base.h"

namespace chartout {

namespace {

std::unique_ptr<Writer> MakeChv(const ExportOptions& o, const std::string& name) { return MakeChvWriter(o, name); }
// MakeJsonWriter takes a third argument, which the table's function pointer has no place for:
// false here for the single document, true below for JSON Lines.
std::unique_ptr<Writer> MakeJson(const ExportOptions& o, const std::string& name) { return MakeJsonWriter(o, name, false); }
std::unique_ptr<Writer> MakeJsonLines(const ExportOptions& o, const std::string& name) {
    return MakeJsonWriter(o, name, true);
}

// A row's position counts as much as its content, because FormatOf uses the enumerator's value as
// the index.
constexpr FormatInfo kFormatRows[] = {
    {Format::Chv, "chv", "ChView star chart (.CHV)", MakeChv},
    {Format::Stc, "stc", "Celestia stars (.stc)", MakeStcWriter},
    {Format::Ssc, "ssc", "Celestia planets and moons (.ssc)", MakeSscWriter},
    {Format::StarPlot, "starplot", "StarPlot (starconvert text + layout)", MakeStarPlotWriter},
    {Format::Csv, "csv", "CSV, one file per record kind", MakeCsvWriter},
    {Format::Json, "json", "JSON, one document", MakeJson},
    {Format::JsonLines, "jsonl", "JSON Lines, one file per record kind", MakeJsonLines},
    {Format::MapSvg, "map-svg", "Hex map, SVG", MakeMapSvgWriter},
    {Format::MapPng, "map-png", "Hex map, PNG", MakeMapPngWriter},
    {Format::Poster, "poster", "Hex map poster, PDF (one sheet or tiled)", MakePosterWriter},
    {Format::Booklet, "booklet", "Subsector booklet with gazetteer, PDF", MakeBookletWriter},
    {Format::SectorFile, "sector", "Tab-delimited sector files, 32 x 40 hexes each", MakeSectorFileWriter},
    {Format::Chronicle, "chronicle", "Chronicle of the sector's history, HTML and Markdown", MakeChronicleWriter},
};
// Row i must hold the enumerator of value i. With the Csv and Json rows swapped, the test would
// fail at i = 4 and the build would stop.
constexpr bool InEnumeratorOrder(std::span<const FormatInfo> rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (static_cast<size_t>(rows[i].format) != i) return false;
    return true;
}
static_assert(std::size(kFormatRows) == kFormatCount && InEnumeratorOrder(kFormatRows),
              "one row per format, in enumerator order");

}  // namespace

// A view of the array above, not a copy. The extern declaration in options.h is what makes this
// const visible to other sources.
const std::span<const FormatInfo, kFormatCount> kFormats{kFormatRows};

// No range check: f must be one of the declared enumerators.
const FormatInfo& FormatOf(Format f) { return kFormats[static_cast<size_t>(f)]; }

std::string FormatKeys() {
    std::string keys;
    for (const FormatInfo& f : kFormats) keys += (keys.empty() ? "" : ", ") + std::string(f.key);
    return keys;
}

bool Region::contains(int x, int y, int z) const {
    switch (kind) {
        case Kind::All:
            return true;
        case Kind::Box:
            // Both corners belong to the box, so lo equal to hi on all axes selects exactly one
            // cell. A box with lo above hi on some axis would contain nothing.
            return x >= lo[0] && x <= hi[0] && y >= lo[1] && y <= hi[1] && z >= lo[2] && z <= hi[2];
        case Kind::Sphere: {
            const double dx = x - centre[0], dy = y - centre[1], dz = z - centre[2];
            // Compares squares to save the root, and the surface counts as inside. With radius 5
            // around 0,0,0 the cell 3,4,0 is in (25 <= 25) and 3,4,1 is out (26).
            return dx * dx + dy * dy + dz * dz <= radius * radius;
        }
    }
    return false;
}

std::string Region::text() const {
    switch (kind) {
        case Kind::All:
            return "whole sector";
        case Kind::Box:
            return fmt::format("box {},{},{} to {},{},{} pc", lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        case Kind::Sphere:
            return fmt::format("{} pc around {},{},{}", radius, centre[0], centre[1], centre[2]);
    }
    return {};
}

namespace {

// Gives at least one part and keeps empty ones: "a,,b" becomes "a", "", "b", and "" becomes one
// empty part. An empty text or a trailing comma is therefore refused by ParseFormats and
// ParseInclude as an unknown name.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The whole string must be the number. from_chars stops at the first character it cannot use, so
// the end test refuses "12x", and "3.5" for an int. Out-of-range values fail through ec. On
// failure out may already have changed, as with "12x".
template <typename T>
bool Number(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::optional<std::vector<Format>> ParseFormats(const std::string& text, std::string& error) {
    std::vector<Format> out;
    for (const auto& part : Split(text, ',')) {
        const FormatInfo* found = nullptr;
        for (const auto& f : kFormats)
            if (part == f.key) found = &f;
        if (!found) {
            error = fmt::format("unknown format \"{}\" ({})", part, FormatKeys());
            return std::nullopt;
        }
        // A repeated format is dropped and the first mention keeps its place: "csv,json,csv" gives
        // csv, json.
        bool seen = false;
        for (Format f : out) seen = seen || f == found->format;
        if (!seen) out.push_back(found->format);
    }
    return out;
}

std::optional<Include> ParseInclude(const std::string& text, std::string& error) {
    // Starts with everything off, unlike a default Include, so that the text lists what is wanted.
    Include inc{false, false, false, false, false, false, false, false};
    struct Kind {
        const char* key;
        bool Include::*flag;
    };
    static const Kind kinds[] = {{"systems", &Include::systems}, {"stars", &Include::stars},
                                 {"planets", &Include::planets}, {"moons", &Include::moons},
                                 {"races", &Include::races},     {"colonies", &Include::colonies}, {"trade", &Include::trade},
                                 {"forces", &Include::forces}};
    for (const auto& part : Split(text, ',')) {
        bool ok = false;
        for (const auto& k : kinds) {
            if (part == k.key) {
                inc.*(k.flag) = true;
                ok = true;
            }
        }
        // A default Include has all kinds on, and named kinds can only switch flags on, so "all"
        // wins wherever it stands in the list.
        if (part == "all") {
            inc = Include{};
            ok = true;
        }
        if (!ok) {
            error = fmt::format("unknown record kind \"{}\" (systems, stars, planets, moons, races, colonies, trade, forces, all)", part);
            return std::nullopt;
        }
    }
    return inc;
}

std::optional<Region> ParseRegion(const std::string& text, std::string& error) {
    Region r;
    const auto colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    // Without a colon there are no values, so neither branch below matches and the text ends at
    // the general error, as does a wrong number of values.
    const auto values = colon == std::string::npos ? std::vector<std::string>{} : Split(text.substr(colon + 1), ',');
    if (kind == "box" && values.size() == 6) {
        r.kind = Region::Kind::Box;
        for (int i = 0; i < 6; ++i) {
            int v = 0;
            if (!Number(values[static_cast<size_t>(i)], v)) {
                error = fmt::format("bad number \"{}\" in the region", values[static_cast<size_t>(i)]);
                return std::nullopt;
            }
            (i < 3 ? r.lo[i] : r.hi[i - 3]) = v;
        }
        // Corners may come in either order on each axis: box:5,0,0,1,9,9 becomes x from 1 to 5.
        // Region::contains relies on this order.
        for (int i = 0; i < 3; ++i)
            if (r.lo[i] > r.hi[i]) std::swap(r.lo[i], r.hi[i]);
        return r;
    }
    if (kind == "sphere" && values.size() == 4) {
        r.kind = Region::Kind::Sphere;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            // from_chars also reads "inf" and "nan". A NaN radius would pass the negative test
            // below and then match no cell.
            if (!Number(values[static_cast<size_t>(i)], v[i]) || !std::isfinite(v[i])) {
                error = fmt::format("bad number \"{}\" in the region", values[static_cast<size_t>(i)]);
                return std::nullopt;
            }
        }
        // Region::contains squares the radius, so -5 would otherwise select the same cells as 5.
        if (v[3] < 0) {
            error = "the region's radius must not be negative";
            return std::nullopt;
        }
        r.centre[0] = v[0], r.centre[1] = v[1], r.centre[2] = v[2], r.radius = v[3];
        return r;
    }
    error = fmt::format("bad region \"{}\" (box:X0,Y0,Z0,X1,Y1,Z1 or sphere:X,Y,Z,R, in parsecs)", text);
    return std::nullopt;
}

std::string SectorBase(const std::string& path) {
    return SectorBaseOf(path);
}

}  // namespace chartout
