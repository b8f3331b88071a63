/*
 * Builds the text lines for a race's navy and for a colony's garrison out of single records read
 * from the sector's files. Both entry points ask Absent first, and a non-empty answer becomes the
 * only line shown. A navy or garrison record that cannot be read also gives one line, so the
 * result is never empty.
 */
#include "browser/forces_lines.h"

#include <fmt/format.h>

#include "display/texts.h"
#include "sector/force_records.h"
#include "sector/record_access.h"
#include "sector/records.h"
#include "sector/text.h"

namespace {

// Cap on the fleet lines: a navy of 15 fleets lists 12 and ends with "... and 3 fleets more".
constexpr size_t kFleetsShown = 12;

const char* PostureText(uint8_t p) {
    switch (p) {
        case posture::kPeace: return "peace";
        case posture::kTension: return "tension";
        case posture::kWar: return "war";
        default: return "unknown posture";
    }
}

// "" when the sector has forces to show; otherwise the one line shown instead.
std::string Absent(const std::string& base) {
    // A failed read that leaves this text empty counts as a sector without forces; otherwise the
    // text is shown as the reason.
    std::string problem;
    if (ReadForcesHeader(base, &problem)) return "";
    return problem.empty() ? "No forces raised (Marchant raises them)" : "Forces unreadable: " + problem;
}

std::string SystemName(const std::string& base, int32_t system) {
    const auto s = ReadRecordAt<SystemRecord>(base, system);
    // A missing record and a nameless one read the same, for example "system 7", so a fleet line
    // always has a place to show.
    if (!s) return "system " + std::to_string(system);
    return s->name.empty() ? "system " + std::to_string(system) : Cp1252ToUtf8(s->name);
}

}  // namespace

std::vector<std::string> RaceForcesLines(const std::string& base, int64_t race) {
    if (const std::string absent = Absent(base); !absent.empty()) return {absent};
    const auto n = ReadRecordAt<NavyRecord>(base, race);
    if (!n) return {"No forces"};
    std::vector<std::string> lines;
    lines.push_back(fmt::format("Navy: {} ships in {} fleets ({})", display::Grouped(n->ships), n->fleets, PostureText(n->posture)));
    lines.push_back(fmt::format("Budget {} MCr a year, fleet worth {} MCr", display::Grouped(n->budget), display::Grouped(n->standing)));
    // A max_hull of 0 stands for a race without a shipyard, so no hull or jump figures are given.
    lines.push_back(n->max_hull ? fmt::format("Hulls up to {} t, jump {}", display::Grouped(n->max_hull), n->max_jump)
                                : std::string("No shipyard: no navy"));
    lines.push_back(fmt::format("Quality {}, morale {}", n->quality, n->morale));
    lines.push_back(fmt::format("Ground forces {}", display::Grouped(n->troops)));
    if (n->losses) lines.push_back(fmt::format("Lost in the wars {} MCr", display::Grouped(n->losses)));
    RecordReader<FleetRecord> fleets(base + ext::Flt);
    for (int32_t i = 0; i < n->fleets && i < static_cast<int32_t>(kFleetsShown); ++i) {
        // A race's fleets are consecutive records: first_fleet 40 with 3 fleets reads 40, 41 and
        // 42. The sum is made in 64 bits so that it cannot overflow.
        const auto f = fleets.read(int64_t{n->first_fleet} + i);
        if (!f) break;
        lines.push_back(fmt::format("{}: {} ships at {}", Cp1252ToUtf8(f->name), f->ships, SystemName(base, f->system)));
    }
    // kFleetsShown makes the subtraction unsigned; the test before it keeps the result from
    // wrapping.
    if (n->fleets > kFleetsShown) lines.push_back(fmt::format("... and {} fleets more", n->fleets - kFleetsShown));
    return lines;
}

std::vector<std::string> GarrisonLines(const std::string& base, int64_t colony) {
    if (const std::string absent = Absent(base); !absent.empty()) return {absent};
    const auto g = ReadRecordAt<GarrisonRecord>(base, colony);
    if (!g) return {"No garrison"};
    std::vector<std::string> lines;
    // The order of this table is the order of the lines; a branch with no soldiers gets none.
    const struct {
        const char* label;
        uint32_t soldiers;
    } branches[] = {{"Infantry", g->infantry}, {"Armour", g->armour},   {"Artillery", g->artillery},
                    {"Marines", g->marines},   {"Militia", g->militia}, {"Psionic", g->psionic}};
    for (const auto& b : branches) {
        if (b.soldiers) lines.push_back(fmt::format("{} {}", b.label, display::Grouped(b.soldiers)));
    }
    lines.push_back(fmt::format("Defence {}", display::Grouped(g->defence)));
    if (g->defence_boats) lines.push_back(fmt::format("Defence boats {}", g->defence_boats));
    lines.push_back(fmt::format("Quality {}, morale {}", g->quality, g->morale));
    // The flags are separate bits, so one colony can show several of these lines.
    if (g->flags & garrison_flag::kShield) lines.push_back("Planetary shield");
    if (g->flags & garrison_flag::kFleetBase) lines.push_back("Fleet base");
    if (g->flags & garrison_flag::kCaptured) lines.push_back("Taken in a siege");
    return lines;
}
