/*
 * Turns arguments into a CommandLine and carries out a batch run, which rolls one system and
 * appends it to a sector. ParseCommandLine gives up at the first bad argument and returns Error
 * mode with the text to show; without --batch the mode stays Window. RunCommandLine lets
 * AnswerStopModes deal with the modes that end the run early, then looks at the coordinates, rolls
 * and keeps, in that order. The record line goes to out and the reasons for a failed batch to err,
 * so a script can read the result by itself.
 */
#include "sysforge/forge/command_line.h"

#include <charconv>
#include <exception>
#include <ostream>

#include "common/command_words.h"
#include "common/dice.h"
#include "sysforge/forge/keep.h"
#include "sector/sector_base.h"

namespace forge {
namespace {

// Starts from a fresh CommandLine, so choices read before the bad argument are dropped.
CommandLine Failed(std::string why) {
    CommandLine cl;
    cl.mode = CommandLine::Mode::Error;
    cl.error = std::move(why);
    return cl;
}

template <typename T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Unlike the parsers for choices, this does not trim, so a blank around the number is refused.
    // For the unsigned seed a minus sign is refused too.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}


}  // namespace

std::string UsageText() {
    // The default of 1000 rolls is plain text here; the value used comes from kDefaultRolls, so
    // change the two together.
    return "usage: sysforge [SECTOR]\n"
           "       sysforge --batch [--star TYPE] [--companion TYPE[@AU]|none]... [--at X,Y,Z]\n"
           "                [--want WISH,...] [--seed N] [--rolls N] [--force] [--settings INI] SECTOR\n"
           "\n"
           "Creates one star system and appends it to SECTOR (created when missing).\n"
           "  --star TYPE          the primary: G2V, K V (subclass rolled), Nebula ...; rolled when left out\n"
           "  --companion TYPE@AU  a companion (up to two), its distance from the primary in A.U.;\n"
           "                       TYPE may be random, @AU may be left out; none: a single star\n"
           "  --at X,Y,Z           coordinates in parsecs (default 0,0,0)\n"
           "  --want WISHES        habitable, race, no-race, gas-giant, belt, planets=N\n"
           "  --seed N             seed of the first roll; the seed printed gives the same system\n"
           "  --rolls N            rolls before giving up on the wishes (default 1000)\n"
           "  --force              add the system where the sector already has one\n"
           "Prints: record N seed S\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool batch = false;
    bool companionsNone = false;
    std::vector<CompanionPick> companions;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value so that the loop does not read it as an argument of its own. A
        // leading dash is not looked at, which lets --at take -5,0,3.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (TakeStopWord(a, cl)) {
            return cl;
        } else if (a == "--batch") {
            batch = true;
        } else if (a == "--force") {
            cl.force = true;
        } else if (a == "--star") {
            if (!value(v)) return Failed("--star needs a star type");
            if (v != "random") {
                cl.choice.primary = ParseStar(v);
                if (!cl.choice.primary) return Failed("not a star type: " + v);
            }
        } else if (a == "--companion") {
            if (!value(v)) return Failed("--companion needs TYPE[@AU] or none");
            if (v == "none") {
                // Compared with the other companions after the loop, because none can come before
                // or after them.
                companionsNone = true;
                continue;
            }
            const auto pick = ParseCompanion(v);
            if (!pick) return Failed("not a companion (TYPE[@AU], e.g. M5V@12.5): " + v);
            companions.push_back(*pick);
        } else if (a == "--at") {
            if (!value(v)) return Failed("--at needs X,Y,Z");
            const auto at = ParseCoordinates(v);
            if (!at) return Failed("not coordinates X,Y,Z in parsecs: " + v);
            cl.choice.at = *at;
        } else if (a == "--want") {
            if (!value(v)) return Failed("--want needs a list of wishes");
            const WishParse w = ParseWishes(v);
            if (!w.error.empty()) return Failed(w.error);
            // A second --want replaces the whole set of the first, whereas a second --companion
            // adds to the list.
            cl.choice.wishes = w.wishes;
        } else if (a == "--seed") {
            // Assigns and tests in one go. The test asks whether the optional holds a value, so
            // seed 0 is accepted.
            if (!value(v) || !(cl.seed = Number<uint64_t>(v))) return Failed("--seed needs a whole number");
        } else if (a == "--rolls") {
            std::optional<int> n;
            if (!value(v) || !(n = Number<int>(v)) || *n < 1) return Failed("--rolls needs a number above 0");
            cl.rolls = *n;
        } else if (a == "--settings") {
            if (!value(cl.settings)) return Failed("--settings needs a file");
        } else if (a.size() > 1 && a[0] == '-') {
            return Failed("unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (companionsNone && !companions.empty()) return Failed("--companion none with a companion");
    // An empty list means a single star and no list means rolled companions, so the list is set
    // for none but left unset when --companion is absent.
    if (companionsNone || !companions.empty()) cl.choice.companions = companions;
    if (positional.size() > 1) return Failed("one sector only");
    if (!positional.empty()) cl.sector = SectorBaseOf(positional.front());
    // The window may open without a sector, so the checks below are for a batch.
    if (!batch) return cl;
    if (cl.sector.empty()) return Failed("--batch needs a SECTOR");
    if (const std::string problem = ChoiceProblem(cl.choice); !problem.empty()) return Failed(problem);
    cl.mode = CommandLine::Mode::Batch;
    return cl;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (const auto status = AnswerStopModes(cl, "sysforge", UsageText(), out, err)) return *status;
    try {
        // Asked before rolling: a refusal costs nothing.
        const std::vector<int64_t> there = SystemsAt(cl.sector, cl.choice.at);
        if (!there.empty() && !cl.force) {
            err << "sysforge: " << OccupiedText(cl.choice.at, there)
                << " Nothing was added; --force adds it all the same.\n";
            return 1;
        }
        const Tables tables = LoadTables(cl.settings);
        const RollOutcome rolled = RollSystem(cl.choice, tables, cl.seed.value_or(RandomDice::ClockSeed()), cl.rolls);
        for (const auto& [caption, text] : rolled.messages) err << caption << ": " << text << "\n";
        if (!rolled.met) {
            err << "sysforge: " << FailureReport(rolled) << " Nothing was added.\n";
            return 1;
        }
        // KeepSystem creates a sector that is not there yet, so it comes after the test above: a
        // failed roll starts no new sector.
        const KeptSystem kept = KeepSystem(cl.sector, rolled.unit);
        // The seed comes from the outcome, as cl holds none when --seed is left out.
        out << "record " << kept.record << " seed " << rolled.seed << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "sysforge: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace forge
