/*
 * Turns search results and routes into rows of text and writes them as CSV. Both kinds of table
 * take cells from CellOf, one row after another, and both writers pass each line through
 * WriteCsvRow, which quotes fields with CsvField where needed.
 */
#include "locatrix/search/tables_out.h"

#include <cmath>

#include "display/texts.h"
#include "sector/tables.h"

namespace locatrix {

// The nine titles must match the order RouteRows fills: two numbers, five place cells, two
// lengths.
std::vector<std::string> RouteHeaders() {
    return {"hop", "system", "name", "x (pc)", "y (pc)", "z (pc)", "stars", "jump (pc)", "total (pc)"};
}

std::vector<std::vector<std::string>> RouteRows(const SectorIndex& ix, const Route& route) {
    std::vector<std::vector<std::string>> rows;
    // CellOf wants a query; an empty one will do, as these five columns show no criterion and no
    // distance.
    const Query none;
    const std::array<ColumnKind, 5> place = {ColumnKind::Name, ColumnKind::X, ColumnKind::Y, ColumnKind::Z,
                                             ColumnKind::Stars};
    for (size_t i = 0; i < route.hops.size(); ++i) {
        const Hop& h = route.hops[i];
        std::vector<std::string> r = {std::to_string(i), std::to_string(h.system)};
        const Row row{RowKind::System, h.system, NAN};
        for (ColumnKind k : place) r.push_back(CellOf(ix, none, row, Column{k, "", -1}).text);
        r.push_back(display::Fixed(h.jump, 2));
        r.push_back(display::Fixed(h.total, 2));
        rows.push_back(std::move(r));
    }
    return rows;
}

// Example: a"b becomes "a""b", while plain text comes back unchanged.
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

void WriteCsvRow(std::ostream& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out << ',';
        out << CsvField(fields[i]);
    }
    // The CR is written here, so the stream should not translate line ends itself.
    out << "\r\n";
}

void WriteResultCsv(std::ostream& out, const SectorIndex& ix, const Query& q, const SearchResult& result) {
    std::vector<std::string> fields;
    for (const Column& c : result.columns) fields.push_back(c.header);
    WriteCsvRow(out, fields);
    for (const Row& row : result.rows) {
        fields.clear();
        for (const Column& c : result.columns) fields.push_back(CellOf(ix, q, row, c).text);
        WriteCsvRow(out, fields);
    }
}

void WriteRouteCsv(std::ostream& out, const SectorIndex& ix, const Route& route) {
    WriteCsvRow(out, RouteHeaders());
    for (const auto& r : RouteRows(ix, route)) WriteCsvRow(out, r);
}

}  // namespace locatrix
