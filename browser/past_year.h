#pragma once
// The sector as it stood in another year of its chronicle, for the pages while the timeline's
// year slider is away from the present. Worked out from the chronicle; nothing is written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "browser/page_view.h"
#include "sector/chronicle.h"
#include "sector/records.h"

struct SectorInYear {
    int turn = 0;
    int year = 0;
    std::vector<ColonyRecord> standing;  // the colonies standing then, in colony order
    std::vector<int32_t> position;       // by colony number: its place in `standing`, -1 for none
    std::vector<EmpireRecord> empires;   // by race
    std::vector<ContactRecord> contacts;
    // Colony `number` as it stood then; nullopt before its founding (or once lost).
    std::optional<ColonyRecord> colony(int32_t number) const;
    bool hasColonyOn(uint8_t world_kind, int32_t world) const;
};
SectorInYear SectorAt(const Chronicle& chronicle, int turn);

// The label beside the fixed texts of a page that shows another year.
std::string YearNote(const SectorInYear& s);

// The Colony page of colony `index` as it stood then: empty, with a note, before its founding.
PageView FillColonyPageInYear(const SectorInYear& s, int32_t index, const std::string& base);
// The Planet page's colony mark of that year.
void MarkColonyInYear(PageView& planetPage, const SectorInYear& s, int32_t planet);
// The empire window of that year; nullopt when the race has no record then.
std::optional<PageView> FillEmpireWindowInYear(const SectorInYear& s, int32_t race, const std::string& base);
