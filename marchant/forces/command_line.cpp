/*
 * Turns the argument list into a CommandLine and carries out the two modes that need no window.
 * Parsing prints nothing itself: it leaves a refusal in cl.stop, and RunCommandLine answers that
 * before it looks at the mode or the disk. A batch run hands the sector to RaiseAndWrite and
 * prints a summary. An order of battle reads the sector's facts and its stored forces, finds the
 * race, builds a document and renders it as text or HTML.
 */
#include "marchant/forces/command_line.h"

#include <chrono>
#include <filesystem>
#include <ostream>

#include "common/atomic_file.h"
#include "ui/frame/program.h"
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

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, hence the cast through unsigned char. It
    // works byte by byte, so letters that take several bytes in UTF-8 do not fold in the C locale.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Writes out only on a match, so a refused word leaves the caller's default in place.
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
        // The value stored is the index whose display name matches, so an accepted rule set is
        // always below game_system::kCount.
        if (Lower(std::string(display::GameSystemName(g))) == Lower(v)) {
            out = static_cast<uint8_t>(g);
            return true;
        }
    }
    return false;
}

// A race by record number or by name (case-insensitive); -1 when none matches.
int64_t FindRace(const SectorFacts& facts, const std::string& what) {
    // A string of digits is taken as a record number and never falls through to the names, so a
    // race called "42" can be reached by its number alone.
    if (!what.empty() && what.find_first_not_of("0123456789") == std::string::npos) {
        // Nine digits at most keep std::stoll from throwing out_of_range; anything longer, leading
        // zeros included, counts as no match.
        const int64_t n = what.size() > 9 ? -1 : std::stoll(what);
        return n >= 0 && n < static_cast<int64_t>(facts.races.size()) ? n : -1;
    }
    for (size_t r = 0; r < facts.races.size(); ++r) {
        // Stored names are Windows-1252 and are converted before the comparison with the argument.
        // Unnamed races are skipped, so an empty argument cannot pick one; of races with equal
        // names the first wins.
        if (!facts.races[r].name.empty() && Lower(Cp1252ToUtf8(facts.races[r].name)) == Lower(what)) return static_cast<int64_t>(r);
    }
    return -1;
}

}  // namespace

// The options write straight into cl, except those held in locals because they need translating
// afterwards. The early returns leave mode at Window, so a caller must check stop before it trusts
// windowed().
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool batch = false;
    std::string postureName, ruleSet;
    bool noWars = false;
    auto parser = frame::MakeParser(kProgram,
                                    "Raises the forces of every race and empire of a sector from its worlds (navies, "
                                    "fleets, ship classes, garrisons) and fights the sector's wars with them. Without "
                                    "--batch or --order-of-battle it opens its window (on SECTOR when given).");
    parser->add_flag("--batch", batch, "raise the forces, fight the wars and write them without a window");
    parser->add_option("--seed", cl.options.seed, "the same seed gives the same forces and wars (default: from the sector)");
    auto* postureOption = parser->add_option("--posture", postureName, "one posture for every race: peace, tension or war "
                                                                       "(default: each race's own, from its contacts)")
                              ->type_name("P");
    parser->add_option("--aggression", cl.options.aggression, "weight of militancy in budgets and levies, 0..3")
        ->check(CLI::Range(0.0, 3.0))
        ->capture_default_str();
    parser->add_flag("--no-wars", noWars, "raise the forces without fighting the wars");
    frame::AddForce(*parser, cl.force, "replace the forces the sector already has");
    auto* sheet = parser->add_option("--order-of-battle", cl.race, "print a race's order of battle (its number or name)")
                      ->type_name("RACE");
    auto* ruleOption = parser->add_option("--rule-set", ruleSet,
                                          "the sheet's ship statistics: Standard, Alternity, Battlelords, Gurps, "
                                          "SpaceMaster or Fuzion")
                           ->type_name("NAME");
    parser->add_flag("--html", cl.html, "the sheet as an HTML page");
    frame::AddPath(*parser, "--output", cl.output, "write the sheet to FILE instead of the standard output")
        ->type_name("FILE");
    frame::AddSector(*parser, cl.sector, frame::SectorUse::Read, "the sector's base name (or its .sun file)");
    cl.stop = frame::Parse(*parser, args);
    if (cl.stop) return cl;
    cl.options.wars = !noWars;
    // count() tells an option that was given from one left out; without it the empty default would
    // be parsed and refused.
    if (postureOption->count() && !ParsePosture(postureName, cl.options.posture)) {
        cl.stop = frame::Refuse("bad value for --posture: " + postureName + " (peace, tension or war)");
        return cl;
    }
    if (ruleOption->count() && !ParseRuleSet(ruleSet, cl.game_system)) {
        cl.stop = frame::Refuse("bad value for --rule-set: " + ruleSet);
        return cl;
    }
    const bool oob = sheet->count() > 0;
    if (batch && oob) cl.stop = frame::Refuse("--batch and --order-of-battle do not go together");
    else if ((batch || oob) && cl.sector.empty()) {
        cl.stop = frame::Refuse(std::string(batch ? "--batch" : "--order-of-battle") + " needs a SECTOR");
    }
    // The test of cl.stop keeps the first refusal: "--batch --html" without a sector reports the
    // missing SECTOR, not the stray --html.
    if (!oob && (ruleOption->count() || cl.html || !cl.output.empty()) && !cl.stop) {
        cl.stop = frame::Refuse("--rule-set, --html and --output go with --order-of-battle");
    }
    cl.mode = batch ? CommandLine::Mode::Batch : oob ? CommandLine::Mode::OrderOfBattle : CommandLine::Mode::Window;
    return cl;
}

// Expects the result of ParseCommandLine. In Window mode it does nothing and returns kDone,
// leaving the window to the caller.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.stop) return frame::Answer(kProgram, cl.stop, out, err);
    if (cl.mode == CommandLine::Mode::Window) return frame::kDone;
    const std::string& base = cl.sector;
    try {
        if (!std::filesystem::exists(base + ext::Sun)) {
            err << "marchant: no sector " << base << ext::Sun << "\n";
            return frame::kFailed;
        }
        if (cl.mode == CommandLine::Mode::Batch) {
            // The steady clock keeps the reported time right even if the system clock is set
            // during the run.
            const auto start = std::chrono::steady_clock::now();
            const Forces forces = RaiseAndWrite(base, cl.options, cl.force);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            out << SummaryLine(forces, seconds) << "\n";
            return frame::kDone;
        }
        const SectorFacts facts = ReadSectorFacts(base);
        std::string problem;
        // An empty result has two meanings: with no problem text the sector has simply not been
        // raised yet, otherwise the text says why its forces could not be read.
        const std::optional<Forces> forces = ReadForces(base, &problem);
        if (!forces) {
            err << "marchant: " << base << (problem.empty() ? " has no forces; raise them with --batch" : ": " + problem) << "\n";
            return frame::kFailed;
        }
        const int64_t race = FindRace(facts, cl.race);
        if (race < 0) {
            err << "marchant: no race " << cl.race << " in " << base << "\n";
            return frame::kFailed;
        }
        const tharnex::Document doc =
            OrderOfBattle(facts, *forces, static_cast<uint16_t>(race), cl.game_system, SectorSheetNames(base, facts));
        const std::string text = cl.html ? tharnex::RenderHtml(doc) : tharnex::RenderText(doc);
        if (cl.output.empty()) out << text;
        else WriteFileAtomically(cl.output, text);
        return frame::kDone;
    } catch (const AlreadyHasForces&) {
        err << "marchant: " << base << " already has forces; --force replaces them\n";
        return frame::kFailed;
    } catch (const std::exception& e) {
        err << "marchant: " << e.what() << "\n";
        return frame::kFailed;
    }
}

}  // namespace marchant
