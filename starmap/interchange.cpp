/*
 * Turns the systems of a chart into tab-separated rows, with a small XML file beside each table,
 * one pair per block of 32 x 40 cells that holds systems. WriteInterchange() groups the systems by
 * block, sorts each group and builds the rows from WorldCode(), StarsColumn() and the allegiance
 * codes. WorldCode() joins the results of the digit functions, whose numbers ExtendedHex() turns
 * into single characters. Allegiance codes are worked out once for the whole chart, so a power has
 * the same code in every file.
 */
#include "starmap/interchange.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "common/atomic_file.h"
#include "sector/codes.h"
#include "sector/tables.h"
#include "starmap/hex_grid.h"
#include "starmap/regions.h"

namespace chart {
namespace {

// Our governments in the format's government digits, by the nearest meaning.
constexpr std::array<int, government::kCount> kGovernmentDigits = {
    0x0,  // Anarchy
    0xC,  // Tribalism: rule by a few chiefs
    0x2,  // Community: everyone takes part
    0x4,  // Democracy
    0x7,  // Balkanization
    0xB,  // Monarchy: one ruler by descent
    0xD,  // Theocracy
    0x1,  // Corporation
    0x3,  // Oligarchy
    0x5,  // Technocracy
    0x8,  // Bureaucracy
    0xA,  // Dictatorship
    0x4,  // Republic
    0xF,  // Imperialism
    0xB,  // Matriarchy
    0x3,  // Ploutocracy
    0xC,  // Gerontocracy
    0xC,  // Aristocracy
    0x9,  // Meritocracy
    0x2,  // Stochastic: rulers drawn by lot
    0x2,  // Utopia
    0x4,  // Federation
    0x1,  // Syndicate
    0x9,  // Computer Oligarchy
    0x3,  // Gaming Oligarchy
    0x6,  // Subjugated colony
    0x6,  // Colony
};

// Works in one pass over the input, so the ampersands it adds are not escaped a second time.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Fields may hold neither tabs nor line ends.
std::string Field(std::string text) {
    // A tab inside a name would shift every later column of its row.
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

char ExtendedHex(int value) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    return kDigits[std::clamp(value, 0, static_cast<int>(sizeof kDigits) - 2)];
}

char PortDigit(int starport) {
    switch (starport) {
        case starport::kExcellent: return 'A';
        case starport::kGood: return 'B';
        case starport::kFair: return 'C';
        case starport::kPrimitive: return 'D';
        default: return 'X';  // none, or no colony
    }
}

// A diameter of 12,756 km gives 7.97 and so 8. Anything under 800 km rounds to 0, the digit belts
// and rings get too.
int SizeDigit(const display::WorldSummary& w) {
    if (IsBeltOrRing(w.type) || w.diameter <= 0) return 0;
    // One step per 1,600 km, to the nearest; giants stop at F.
    return std::clamp(static_cast<int>(std::lround(w.diameter / 1600.0)), 0, 15);
}

int AtmosphereDigit(const display::WorldSummary& w) {
    using display::Air;
    // Tested before the air class, so it wins over whatever the switch would give.
    if (w.insidious) return 0xC;
    switch (w.air) {
        case Air::kVacuum: return w.atmosphere == atmosphere::kVeryThin ? 1 : 0;
        // Breathable air is split by density: thin and very thin give 5, standard 6, and every
        // other density 8.
        case Air::kBreathable:
            if (w.atmosphere == atmosphere::kThin || w.atmosphere == atmosphere::kVeryThin) return 5;
            if (w.atmosphere == atmosphere::kStandard) return 6;
            return 8;
        case Air::kThin: return 3;
        case Air::kDense: return 0xD;
        case Air::kToxic: return 0xA;
        case Air::kCorrosive: return 0xB;
        case Air::kNoSurface: return 0xA;
    }
    return 0;
}

// Adding 4 before the whole-number division sends a half down: 45 % gives 49 / 10 = 4, while 46 %
// gives 5.
int HydrographicsDigit(const display::WorldSummary& w) {
    if (IsGasBody(w.type) || IsBeltOrRing(w.type)) return 0;
    // Tens of percent, to the nearest, with 0-5 % as 0 and 96-100 % as A.
    return std::clamp((w.water_pct + 4) / 10, 0, 10);
}

// The digit is the power of ten of the head count. 2,500 thousand is divided three times before it
// falls below 10, so 3 + 3 = 6, for millions. The digits 1 and 2 cannot occur, since the count
// starts at a thousand; an unknown code gives 0.
int PopulationDigit(int code) {
    const auto thousands = PopulationThousands(code);
    if (!thousands || *thousands <= 0) return 0;
    int digit = 3;  // a thousand people
    for (int64_t people = *thousands; people >= 10; people /= 10) ++digit;
    return digit;
}

// Governments are numbered from 1 and the table from 0. A number outside the table gives 0, the
// same digit as the first entry.
int GovernmentDigit(int g) {
    if (g < 1 || g > government::kCount) return 0;
    return kGovernmentDigits[static_cast<size_t>(g - 1)];
}

int LawDigit(int law) { return std::clamp(law - 1, 0, 9); }

// Level 1 gives 0, level 5 gives 4 * 15 / 9 = 6.67 and so 7, and level 10 gives 15. With ten
// levels on sixteen digits, some digits (1, 4 and 6 among them) are not used.
int TechDigit(int tech) {
    if (tech < 1) return 0;
    // Our ten levels spread over the format's sixteen.
    return static_cast<int>(std::lround((std::min(tech, 10) - 1) * 15.0 / 9.0));
}

// The order of the digits is the format. Without a colony (a negative index) population,
// government and law are 0, while size, atmosphere and hydrographics still describe the world
// itself.
std::string WorldCode(const display::WorldSummary& w) {
    std::string code;
    code += PortDigit(w.colony >= 0 ? w.starport : 0);
    code += ExtendedHex(SizeDigit(w));
    code += ExtendedHex(AtmosphereDigit(w));
    code += ExtendedHex(HydrographicsDigit(w));
    code += ExtendedHex(w.colony >= 0 ? PopulationDigit(w.population) : 0);
    code += ExtendedHex(w.colony >= 0 ? GovernmentDigit(w.government) : 0);
    code += ExtendedHex(w.colony >= 0 ? LawDigit(w.law) : 0);
    code += '-';
    code += ExtendedHex(display::IsInhabited(w) ? TechDigit(w.tech) : 0);
    return code;
}

std::string StarsColumn(const ChartSystem& s) {
    // The chart keeps the primary's type; the text of every star was made when it was read.
    std::string out;
    size_t start = 0;
    const std::string& all = s.star;
    // An empty text still goes round once: start equals the size, substr() gives an empty part,
    // and the test below drops it.
    while (start <= all.size()) {
        const size_t plus = all.find(" + ", start);
        std::string one = all.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        // A star's text starts with a capital and a digit, as in "G2 V"; other objects fail this
        // test. "G2 V + M3 VII + Black hole" becomes "G2 V D".
        if (!one.empty() && std::isupper(static_cast<unsigned char>(one[0])) && one.size() >= 4 && std::isdigit(static_cast<unsigned char>(one[1]))) {
            if (one.size() >= 5 && one.substr(one.size() - 4) == " VII") one = "D";
            out += (out.empty() ? "" : " ") + one;
        }
        if (plus == std::string::npos) break;
        start = plus + 3;
    }
    return out;
}

// Only races that own a system in the chart get a code; the entries of the others stay empty.
// Owners are taken in ascending order, so the codes do not depend on the order of the systems. If
// "Elves" comes first and takes "El", "Elder" finds that taken and becomes "Ed".
std::vector<std::string> AllegianceCodes(const ChartData& chart) {
    std::vector<std::string> codes(chart.race_names.size());
    std::set<std::string> taken = {"Na"};
    std::set<int> owners;
    for (const auto& s : chart.systems)
        if (s.owner >= 0 && static_cast<size_t>(s.owner) < codes.size()) owners.insert(s.owner);
    for (int race : owners) {
        std::string letters;
        for (char c : chart.race_names[static_cast<size_t>(race)])
            if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A name of one letter or none has no second letter to try, so its code comes from the
        // search through all pairs, starting at "Aa".
        if (letters.empty()) letters = "x";
        std::string code;
        // The first letter with each later one in turn, then any two letters.
        for (size_t i = 1; i < letters.size() && code.empty(); ++i) {
            std::string c{static_cast<char>(std::toupper(static_cast<unsigned char>(letters[0]))), letters[i]};
            if (!taken.count(c)) code = c;
        }
        for (char a = 'A'; a <= 'Z' && code.empty(); ++a)
            for (char b = 'a'; b <= 'z' && code.empty(); ++b)
                if (!taken.count(std::string{a, b})) code = std::string{a, b};
        taken.insert(code);
        codes[static_cast<size_t>(race)] = code;
    }
    return codes;
}

std::vector<InterchangeFile> WriteInterchange(const ChartData& chart, const std::string& outDir, const std::string& name) {
    const std::vector<std::string> allegiance = AllegianceCodes(chart);
    // Keyed by block row, then column, so the files come out row by row. The pointers lead into
    // chart.systems, which must not change while they are in use.
    std::map<std::pair<int, int>, std::vector<const ChartSystem*>> blocks;
    for (const auto& s : chart.systems) {
        const Cell c = CellOf(chart, s);
        blocks[{c.row / kBlockRows, c.col / kBlockCols}].push_back(&s);
    }
    std::vector<InterchangeFile> files;
    for (auto& [block, systems] : blocks) {
        const auto [brow, bcol] = block;
        // Sorts by column first, so the hexes run 0101, 0102, ... and then 0201.
        std::sort(systems.begin(), systems.end(), [&](const ChartSystem* a, const ChartSystem* b) {
            const Cell p = CellOf(chart, *a), q = CellOf(chart, *b);
            return std::pair(p.col, p.row) < std::pair(q.col, q.row);
        });
        std::string text = "Hex\tName\tUWP\tBases\tRemarks\tZone\tPBG\tAllegiance\tStars\tW\tSS\n";
        std::set<int> owners;
        for (const ChartSystem* s : systems) {
            const Cell c = CellOf(chart, *s);
            // Hexes are numbered afresh in each block: column 33, row 45 of the chart, counted
            // from 0, lies in block column 1, row 1 as column 1, row 5, and is written "0206".
            const Cell local{c.col - bcol * kBlockCols, c.row - brow * kBlockRows};
            // Each block has four subsectors of 8 x 10 across: local column 9, row 12 gives 1 * 4
            // + 1 = 5, the sixth.
            const int sub = (local.row / 10) * 4 + local.col / 8;
            std::string bases;
            if (s->naval_base) bases += 'N';
            if (s->military_base) bases += 'M';
            std::string remarks;
            if (s->capital) remarks = "Cp";
            const int people = s->main && s->main->colony >= 0 ? s->main->population : -1;
            const auto thousands = PopulationThousands(people);
            // The leading digit of the population, cut and not rounded. It goes with the power of
            // ten from PopulationDigit(): 2,500 thousand is 2 here and 6 there.
            int multiplier = 0;
            if (thousands && *thousands > 0) {
                int64_t lead = *thousands;
                while (lead >= 10) lead /= 10;
                multiplier = static_cast<int>(lead);
            }
            std::string owner = "Na";
            if (s->owner >= 0 && static_cast<size_t>(s->owner) < allegiance.size()) {
                owner = allegiance[static_cast<size_t>(s->owner)];
                owners.insert(s->owner);
            }
            const std::string zone = display::SpecialObjectHazard(s->star_type).empty() ? "" : "A";
            // Multiplier, belts and gas giants share one column of three characters, so the counts
            // stop at 9: 2, 0 and 12 are written "209". The values must keep the order of the
            // header line.
            text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}{}{}\t{}\t{}\t{}\t{}\n", HexName(local, 2), Field(s->label()),
                                s->main ? WorldCode(*s->main) : "X000000-0", bases, remarks, zone, multiplier,
                                std::min(s->belts, 9), std::min(s->gas_giants, 9), owner, StarsColumn(*s),
                                std::max(1, s->worlds), SubsectorLetter(sub));
        }
        const std::string stem = fmt::format("{}_sector_{}_{}", name, bcol + 1, brow + 1);
        const std::string path = (std::filesystem::path(outDir) / (stem + ".tab")).string();

        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Sector>\n";
        xml += fmt::format("  <Name>{}</Name>\n", XmlEscaped(chart.sector_name + (blocks.size() > 1 ? fmt::format(" {}-{}", bcol + 1, brow + 1) : "")));
        xml += "  <Allegiances>\n    <Allegiance Code=\"Na\">No power</Allegiance>\n";
        // Lists the powers that own a system in this block, not all those of the chart.
        for (int o : owners)
            xml += fmt::format("    <Allegiance Code=\"{}\">{}</Allegiance>\n", allegiance[static_cast<size_t>(o)],
                               XmlEscaped(chart.raceName(o)));
        xml += "  </Allegiances>\n</Sector>\n";

        // Both files are staged before either is committed, so a failure while staging the second
        // leaves the first uncommitted too. The files of earlier blocks are already in place by
        // then.
        StagedFile tab(path, text);
        StagedFile meta((std::filesystem::path(outDir) / (stem + ".xml")).string(), xml);
        tab.commit();
        meta.commit();
        files.push_back({path, static_cast<int>(systems.size())});
    }
    return files;
}

}  // namespace chart
