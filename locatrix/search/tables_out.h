#pragma once
// Results and routes as plain tables of texts, and as RFC 4180 CSV: UTF-8, CRLF line ends, a
// header row, a field holding ',', '"', CR or LF quoted with its '"' doubled.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "locatrix/search/route.h"
#include "locatrix/search/search.h"

namespace locatrix {

struct TextTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> RouteHeaders();
// One row per hop: hop number, system, name, cell, stars, jump and total in parsecs.
std::vector<std::vector<std::string>> RouteRows(const SectorIndex& ix, const Route& route);

std::string CsvField(std::string_view text);
void WriteCsvRow(std::ostream& out, const std::vector<std::string>& fields);
// A column's label as a CSV header: lower case, words joined by "_", the unit last ("x (pc)" →
// "x_pc"), as every program writes its CSV.
std::string CsvHeader(std::string_view label);
void WriteCsvHeader(std::ostream& out, const std::vector<std::string>& labels);
void WriteResultCsv(std::ostream& out, const SectorIndex& ix, const Query& q, const SearchResult& result);
void WriteRouteCsv(std::ostream& out, const SectorIndex& ix, const Route& route);

}  // namespace locatrix
