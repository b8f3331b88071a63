/*
 * Reads the arguments into a CommandLine and, for a batch run, rolls one system and appends it to
 * the sector. ParseCommandLine lets the parser collect raw texts, then turns them into a Choice; a
 * refusal travels in cl.stop, which RunCommandLine answers before it looks at anything else. A run
 * checks the cell, rolls, then keeps the system, and only that last step writes to the sector.
 */
#include "common/errors.h"
#include "sysforge/forge/command_line.h"

#include <exception>
#include <ostream>

#include "common/dice.h"
#include "sysforge/forge/keep.h"

namespace forge {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool batch = false;
    std::string star, at;
    std::vector<std::string> companionTexts;
    std::string wishes;
    auto parser = frame::MakeParser(kProgram,
                                    "Creates one star system and appends it to SECTOR (created when missing). "
                                    "Without --batch it opens its window (on SECTOR when given). Prints: record N seed S");
    parser->add_flag("--batch", batch, "create the system without a window");
    parser->add_option("--star", star, "the primary: G2V, K V (subclass rolled), Nebula ...; rolled when left out")
        ->option_text("TYPE");
    // Each --companion takes exactly one value, so a SECTOR that follows it is not swallowed as a
    // second one; take_all keeps the values of repeated options.
    parser->add_option("--companion", companionTexts,
                       "a companion (up to two), its distance from the primary in A.U.; TYPE may be random, "
                       "@AU may be left out; none: a single star")
        ->option_text("TYPE[@AU]|none")
        ->expected(1)
        ->allow_extra_args(false)
        ->take_all();
    frame::AddCoordinates(*parser, at, "coordinates in parsecs (default 0,0,0)");
    parser->add_option("--want", wishes, "habitable, race, no-race, gas-giant, belt, planets=N")->option_text("WISH,...");
    parser->add_option("--seed", cl.seed, "seed of the first roll; the seed printed gives the same system");
    parser->add_option("--rolls", cl.rolls, "rolls before giving up on the wishes")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    frame::AddForce(*parser, cl.force, "add the system where the sector already has one");
    frame::AddSettings(*parser, cl.settings);
    frame::AddSector(*parser, cl.sector, frame::SectorUse::Write, "the sector's base name (or its .sun file)");
    cl.stop = frame::Parse(*parser, args);
    if (cl.stop) return cl;
    auto refuse = [&](std::string why) {
        cl.stop = frame::Refuse(std::move(why));
        return cl;
    };
    // Left out or "random", the primary stays empty, which means rolled.
    if (!star.empty() && star != "random") {
        cl.choice.primary = ParseStar(star);
        if (!cl.choice.primary) return refuse("not a star type: " + star);
    }
    bool companionsNone = false;
    std::vector<CompanionPick> companions;
    for (const std::string& text : companionTexts) {
        if (text == "none") {
            companionsNone = true;
            continue;
        }
        const auto pick = ParseCompanion(text);
        if (!pick) return refuse("not a companion (TYPE[@AU], e.g. M5V@12.5): " + text);
        companions.push_back(*pick);
    }
    if (companionsNone && !companions.empty()) return refuse("--companion none with a companion");
    // An engaged but empty list fixes a single star, while an unset one leaves the companions to
    // the dice. So "none" must assign the empty vector, and a line without --companion must assign
    // nothing.
    if (companionsNone || !companions.empty()) cl.choice.companions = companions;
    if (!at.empty()) {
        const auto where = ParseCoordinates(at);
        if (!where) return refuse("not coordinates X,Y,Z in parsecs: " + at);
        cl.choice.at = *where;
    }
    if (!wishes.empty()) {
        const WishParse w = ParseWishes(wishes);
        if (!w.error.empty()) return refuse(w.error);
        cl.choice.wishes = w.wishes;
    }
    // A window line ends here: it may lack a sector, and its choice has not been through
    // ChoiceProblem.
    if (!batch) return cl;
    if (cl.sector.empty()) return refuse("--batch needs a SECTOR");
    if (const std::string problem = ChoiceProblem(cl.choice); !problem.empty()) return refuse(problem);
    // Set last, so a refused batch line still carries Mode::Window; that is why RunCommandLine has
    // to test stop before mode.
    cl.mode = CommandLine::Mode::Batch;
    return cl;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.stop) return frame::Answer(kProgram, cl.stop, out, err);
    if (cl.mode == CommandLine::Mode::Window) return frame::kDone;
    try {
        // Asked before rolling: a refusal costs nothing.
        const std::vector<int64_t> there = SystemsAt(cl.sector, cl.choice.at);
        if (!there.empty() && !cl.force) {
            err << "sysforge: " << OccupiedText(cl.choice.at, there)
                << " Nothing was added; --force adds it all the same.\n";
            return 1;
        }
        const Tables tables = LoadTables(cl.settings);
        // The seed given here is that of the first roll. Wishes may take several rolls, so the
        // line printed at the end uses rolled.seed instead.
        const RollOutcome rolled = RollSystem(cl.choice, tables, cl.seed.value_or(RandomDice::ClockSeed()), cl.rolls);
        // Messages go to err, which leaves out with nothing but the record line.
        for (const auto& [caption, text] : rolled.messages) err << caption << ": " << text << "\n";
        if (!rolled.met) {
            err << "sysforge: " << FailureReport(rolled) << " Nothing was added.\n";
            return 1;
        }
        // Without --force, there is empty by now, so any system that has appeared in the cell
        // meanwhile raises CellOccupied. With --force the null pointer skips that second look.
        const KeptSystem kept = KeepSystem(cl.sector, rolled.unit, cl.force ? nullptr : &there);
        out << "record " << kept.record << " seed " << rolled.seed << "\n";
        return 0;
    } catch (const CellOccupied& e) {
        // Must stand before the std::exception handler, which would also catch this type and lose
        // the hint about --force.
        err << "sysforge: " << e.what() << " Nothing was added; --force adds it all the same.\n";
        return 1;
    } catch (const std::exception& e) {
        err << "sysforge: " << MessageOf(e) << "\n";
        return 1;
    }
}

}  // namespace forge
