/*
 * Turns search results and routes into rows of text and writes them as CSV. Both writers send
 * their labels through WriteCsvHeader and their rows through WriteCsvRow, which quotes each field
 * with CsvField. Cell texts come from CellOf, so a route shows a system as a search does.
 */
#include "locatrix/search/tables_out.h"

#include <cctype>
#include <cmath>

#include "display/texts.h"
#include "sector/tables.h"

namespace locatrix {

std::vector<std::string> RouteHeaders() {
    return {"hop", "system", "name", "x (pc)", "y (pc)", "z (pc)", "stars", "jump (pc)", "total (pc)"};
}

// Each row must follow the order of RouteHeaders: hop number from 0, system, the five place cells,
// then jump and total. The empty query suffices because none of these columns refers to a
// criterion.
std::vector<std::vector<std::string>> RouteRows(const SectorIndex& ix, const Route& route) {
    std::vector<std::vector<std::string>> rows;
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

std::string CsvHeader(std::string_view label) {
    // "x (pc)" → "x_pc": the family's one CSV header style, the one chartout writes.
    std::string out;
    std::string text(label);
    // The degree sign takes several bytes in UTF-8, so it is removed whole before the loop below
    // goes byte by byte: "temp (°C)" becomes "temp_c".
    for (size_t at; (at = text.find("\u00b0")) != std::string::npos;) text.erase(at, std::string_view("\u00b0").size());
    for (char ch : text) {
        if (ch == '(' || ch == ')') continue;
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        out += ch == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

void WriteCsvHeader(std::ostream& out, const std::vector<std::string>& labels) {
    std::vector<std::string> names;
    for (const std::string& label : labels) names.push_back(CsvHeader(label));
    WriteCsvRow(out, names);
}

// Quotes are added only when the text holds a comma, a quote or a line break, and inner quotes are
// doubled: a "b" becomes "a ""b""".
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
    out << "\r\n";
}

// Cells are made and written row by row, so a large result never stands in memory as text.
void WriteResultCsv(std::ostream& out, const SectorIndex& ix, const Query& q, const SearchResult& result) {
    std::vector<std::string> fields;
    for (const Column& c : result.columns) fields.push_back(c.header);
    WriteCsvHeader(out, fields);
    for (const Row& row : result.rows) {
        fields.clear();
        for (const Column& c : result.columns) fields.push_back(CellOf(ix, q, row, c).text);
        WriteCsvRow(out, fields);
    }
}

void WriteRouteCsv(std::ostream& out, const SectorIndex& ix, const Route& route) {
    WriteCsvHeader(out, RouteHeaders());
    for (const auto& r : RouteRows(ix, route)) WriteCsvRow(out, r);
}

}  // namespace locatrix
