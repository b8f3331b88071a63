#pragma once
// Which boxes and list lines of the record on show lead to another record: a moon in the
// planet's moon list, a planet in a star's planet list, a race, a system, a world. Built
// from the record and the texts the page shows, so a line leads where its number says.
#include <cstdint>
#include <string>
#include <vector>

#include "browser/page_view.h"
#include "browser/session.h"

struct RecordLink {
    std::string control;  // box or list name
    int line = -1;        // list line, -1 for a box
    PageKind page = PageKind::Planets;
    int32_t index = 0;
    std::string tip;      // tooltip
};

// Links of the record on show; a target outside its file is no link.
std::vector<RecordLink> PageLinks(const RecordOnShow& shown, const PageView& view, const BrowserSession& session);

// The record number in "Rock [12]" or "Rock  [ 12 ]": the number in the last brackets; -1 without.
int32_t BracketedNumber(const std::string& line);
