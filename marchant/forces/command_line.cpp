#include "marchant/forces/command_line.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "common/atomic_file.h"
#include "common/command_words.h"
#include "display/texts.h"
#include "marchant/forces/run.h"
#include "marchant/forces/sheet.h"
#include "marchant/forces/store.h"
#include "sector/codes.h"
#include "sector/sector_base.h"
#include "sector/sector_files.h"
#include "sector/text.h"

namespace marchant {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParsePosture(const std::string& v, uint8_t& out) {
    const std::string l = Lower(v);
    if (l == "peace") out = posture::kPeace;
    else if (l == "tension") out = posture::kTension;
    else if (l == "war") out = posture::kWar;
    else return false;
    return true;
}

bool ParseRuleSet(const std::string& v, uint8_t& out) {
    for (int g = 0; g < game_system::kCount; ++g) {
        if (Lower(std::string(display::GameSystemName(g))) == Lower(v)) {
            out = static_cast<uint8_t>(g);
            return true;
        }
    }
    return false;
}

// A race by record number or by name (case-insensitive); -1 when none matches.
int64_t FindRace(const SectorFacts& facts, const std::string& what) {
    int64_t n = -1;
    if (ParseNumber(what, n)) return n >= 0 && n < static_cast<int64_t>(facts.races.size()) ? n : -1;
    for (size_t r = 0; r < facts.races.size(); ++r) {
        if (!facts.races[r].name.empty() && Lower(Cp1252ToUtf8(facts.races[r].name)) == Lower(what)) return static_cast<int64_t>(r);
    }
    return -1;
}

}  // namespace

std::string UsageText() {
    return "usage: marchant [SECTOR]\n"
           "       marchant --batch [--seed N] [--posture peace|tension|war] [--aggression X] [--no-wars]\n"
           "                [--force] SECTOR\n"
           "       marchant --order-of-battle RACE [--rule-set NAME] [--html] [--output FILE] SECTOR\n"
           "  --seed N          the same seed gives the same forces and wars (default: from the sector)\n"
           "  --posture P       one posture for every race (default: each race's own, from its contacts)\n"
           "  --aggression X    weight of militancy in budgets and levies, 0..3 (default 1)\n"
           "  --no-wars         raise the forces without fighting the wars\n"
           "  --force           replace the forces the sector already has\n"
           "  --order-of-battle RACE  a race's sheet, by record number or name\n"
           "  --rule-set NAME   Standard, Alternity, Battlelords, Gurps, SpaceMaster or Fuzion\n"
           "  --html            the sheet as an HTML page\n"
           "  --output FILE     write the sheet to FILE instead of the standard output\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool batch = false, sheet = false;
    std::vector<std::string> positional;
    auto fail = [&](std::string msg) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = std::move(msg);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (TakeStopWord(a, cl)) return cl;
        if (a == "--batch") batch = true;
        else if (a == "--force") cl.force = true;
        else if (a == "--html") cl.html = true;
        else if (a == "--no-wars") cl.options.wars = false;
        else if (a == "--seed" || a == "--posture" || a == "--aggression" || a == "--order-of-battle" ||
                 a == "--rule-set" || a == "--output") {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            const std::string& v = args[++i];
            bool ok = true;
            if (a == "--seed") ok = ParseNumber(v, cl.options.seed);
            else if (a == "--posture") ok = ParsePosture(v, cl.options.posture);
            else if (a == "--aggression") ok = ParseNumber(v, cl.options.aggression) && cl.options.aggression >= 0 && cl.options.aggression <= 3;
            else if (a == "--rule-set") ok = ParseRuleSet(v, cl.game_system);
            else if (a == "--output") cl.output = v;
            else {
                sheet = true;
                cl.race = v;
            }
            if (!ok || v.empty()) return fail("bad value for " + a + ": " + v);
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() > 1) return fail("too many arguments");
    if (!positional.empty()) cl.sector = positional[0];
    if (batch && sheet) return fail("--batch and --order-of-battle do not go together");
    if (!batch && !sheet) {
        cl.mode = CommandLine::Mode::Window;
        return cl;
    }
    if (cl.sector.empty()) return fail(std::string(batch ? "--batch" : "--order-of-battle") + " needs a SECTOR");
    cl.mode = batch ? CommandLine::Mode::Batch : CommandLine::Mode::OrderOfBattle;
    return cl;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (const auto status = AnswerStopModes(cl, "marchant", UsageText(), out, err)) return *status;
    if (cl.mode == CommandLine::Mode::Window) return 0;
    const std::string base = SectorBaseOf(cl.sector);
    try {
        if (!std::filesystem::exists(base + ext::Sun)) {
            err << "marchant: no sector " << base << ext::Sun << "\n";
            return 1;
        }
        if (cl.mode == CommandLine::Mode::Batch) {
            if (!cl.force && HasForces(base)) {
                err << "marchant: " << base << " already has forces; --force replaces them\n";
                return 1;
            }
            const auto start = std::chrono::steady_clock::now();
            const Forces forces = RaiseAndWrite(base, cl.options);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            out << SummaryLine(forces, seconds) << "\n";
            return 0;
        }
        const SectorFacts facts = ReadSectorFacts(base);
        std::string problem;
        const std::optional<Forces> forces = ReadForces(base, &problem);
        if (!forces) {
            err << "marchant: " << base << (problem.empty() ? " has no forces; raise them with --batch" : ": " + problem) << "\n";
            return 1;
        }
        const int64_t race = FindRace(facts, cl.race);
        if (race < 0) {
            err << "marchant: no race " << cl.race << " in " << base << "\n";
            return 1;
        }
        const tharnex::Document doc =
            OrderOfBattle(facts, *forces, static_cast<uint16_t>(race), cl.game_system, SectorSheetNames(base, facts));
        const std::string text = cl.html ? tharnex::RenderHtml(doc) : tharnex::RenderText(doc);
        if (cl.output.empty()) out << text;
        else WriteFileAtomically(cl.output, text);
        return 0;
    } catch (const std::exception& e) {
        err << "marchant: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace marchant
