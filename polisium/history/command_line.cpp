/*
 * Turns the program's arguments into one CommandLine and carries it out. Parsing fills the option
 * structs, picks a single mode and records a stop when the arguments are refused or already
 * answered. Running looks at that stop first, then leaves window mode to the caller, and otherwise
 * prints a chronicle, computes trade or builds a history. Results go to out; failures become a
 * message on err and an exit status, so exceptions derived from std::exception do not reach the
 * caller.
 */
#include "common/errors.h"
#include "polisium/history/command_line.h"

#include <chrono>
#include <filesystem>
#include <ostream>

#include "polisium/history/chronicle_print.h"
#include "polisium/history/model.h"
#include "polisium/trade/run.h"
#include "ui/frame/interrupt.h"
#include "sector/sector_files.h"
#include "sector/text.h"
#include "ui/frame/text_progress.h"

namespace polisium {

// The parser checks the range of single values; rules between options are checked by hand after
// parsing. The parser holds references to the locals and to the fields of cl, so these must
// outlive the Parse call.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool batch = false, trade = false, chronicle = false;
    int32_t from = 0, to = 0;
    auto parser = frame::MakeParser(kProgram,
                                    "Builds the civilisations of a sector (colonies, contacts, empires) as a history "
                                    "watched turn by turn. Without --batch it opens its window (on SECTOR when given).");
    parser->add_flag("--batch", batch, "build and write the history without a window");
    parser->add_option("--seed", cl.options.seed, "the same seed gives the same history (default: from the sector)");
    parser->add_option("--turns", cl.options.turns, "stop after N turns (default: up to the present)")
        ->check(CLI::PositiveNumber);
    // capture_default_str shows the field's initial value in the help, so the default is kept in
    // the options struct alone. Options without it, such as --turns, word their default in the
    // help text.
    parser->add_option("--turn-years", cl.options.turn_years, "years per turn, 1..1000")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    parser->add_option("--pace", cl.options.pace, "expansion pace, 0.25..4")
        ->check(CLI::Range(0.25, 4.0))
        ->capture_default_str();
    parser->add_option("--aggression", cl.options.aggression, "weight of militancy when races meet, 0..3")
        ->check(CLI::Range(0.0, 3.0))
        ->capture_default_str();
    parser->add_flag("--peaceful", cl.options.peaceful, "no wars");
    parser->add_option("--present-year", cl.options.present_year, "the calendar year of the present turn")
        ->check(CLI::Range(-1000000, 1000000))
        ->capture_default_str();
    // Zero is accepted here, unlike for --turns, because turns are counted from 0: yearOf(0) is
    // the first year of the calendar.
    parser->add_option("--present-turn", cl.options.present_turn,
                       "the turn written as the sector's present (default: the last)")
        ->check(CLI::NonNegativeNumber);
    parser->add_flag("--future", cl.options.keep_future, "keep the events after the present turn in the chronicle");
    parser->add_flag("--chronicle", chronicle, "print the sector's chronicle");
    auto* race = parser->add_option("--race", cl.race, "chronicle: the events of one race (its number or name)");
    auto* fromOption = parser->add_option("--from", from, "chronicle: the events from this year")
                           ->check(CLI::Range(-1000000, 1000000));
    auto* toOption = parser->add_option("--to", to, "chronicle: the events up to this year (inclusive)")
                         ->check(CLI::Range(-1000000, 1000000));
    frame::AddForce(*parser, cl.force, "replace the civilisations the sector already has");
    parser->add_flag("--trade", trade, "compute and store the sector's trade");
    parser->add_option("--jump", cl.trade.jump, "trade: parsecs of one jump, 1..30")
        ->check(CLI::Range(1.0, 30.0))
        ->capture_default_str();
    parser->add_option("--max-jumps", cl.trade.max_jumps, "trade: the farthest trade goes, 1..12 jumps")
        ->check(CLI::Range(1, 12))
        ->capture_default_str();
    parser->add_option("--threads", cl.trade.threads, "trade: threads for the search, 1..64")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    parser->add_flag("--profile", cl.profile, "trade: a second line, where the time went");
    // The year is parsed into a local and copied later only if the option was given, so that year
    // 0 stays different from no year at all.
    int warYear = 0;
    auto* warOption = parser->add_option("--war-year", warYear,
                                         "trade: during the wars of that year of the chronicle (their sides do not trade, "
                                         "the systems fought over are closed)")
                          ->check(CLI::Range(-1000000, 1000000));
    frame::AddProgressOptions(*parser, cl.progress);
    frame::AddSector(*parser, cl.sector, frame::SectorUse::Read, "the sector's base name (or its .sun file)");
    cl.stop = frame::Parse(*parser, args);
    // Leaves before the mode is chosen, so a stopped command line still says Window here.
    // RunCommandLine therefore has to test the stop before the mode.
    if (cl.stop) return cl;
    // count() tells whether the option was present. Testing the value would not do, since 0 is
    // both the initial value and a year the range allows.
    if (warOption->count()) cl.trade.war_year = warYear;
    if (fromOption->count()) cl.chronicle.from = from;
    if (toOption->count()) cl.chronicle.to = to;
    // Tested before the modes, so "--batch --from 100" is refused rather than run with the filter
    // ignored. The race is tested by presence too, which also catches an empty name.
    if (!chronicle && (race->count() || fromOption->count() || toOption->count())) {
        cl.stop = frame::Refuse("--race, --from and --to go with --chronicle");
        return cl;
    }
    if (chronicle) {
        // One refusal is recorded, with the clash of modes ahead of the missing sector. The mode
        // is set even then, so windowed() is false for a refused chronicle run.
        if (batch || trade) cl.stop = frame::Refuse("--chronicle is a run of its own");
        else if (cl.sector.empty()) cl.stop = frame::Refuse("--chronicle needs a SECTOR");
        cl.mode = CommandLine::Mode::Chronicle;
        return cl;
    }
    // With none of the three mode flags the mode stays Window, and an empty sector is allowed.
    if (!batch && !trade) return cl;
    if (batch && trade) cl.stop = frame::Refuse("--batch and --trade are two different runs");
    else if (cl.sector.empty()) cl.stop = frame::Refuse(batch ? "--batch needs a SECTOR" : "--trade needs a SECTOR");
    cl.mode = trade ? CommandLine::Mode::Trade : CommandLine::Mode::Batch;
    return cl;
}

namespace {

// Resolves the race here and not while parsing, because a name can only be looked up in the
// sector's own files.
int PrintChronicle(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    EventFilter filter = cl.chronicle;
    if (!cl.race.empty()) {
        filter.race = RaceByNumberOrName(cl.sector, cl.race);
        // An unknown name is a bad argument, reported before the chronicle is read. A number is
        // not looked up, so one that fits no event ends in the "(no events)" text instead.
        if (!filter.race) {
            err << "polisium: no race " << cl.race << " in " << cl.sector << "\n";
            return frame::kBadArguments;
        }
    }
    const Chronicle chronicle = ReadChronicle(cl.sector);
    // A sector without a chronicle is an answer, not a failure: the hint goes to out and the
    // status is kDone.
    if (chronicle.empty()) {
        out << cl.sector << " has no chronicle yet: polisium --batch (or the window's \"Write to sector\") writes one\n";
        return frame::kDone;
    }
    // When the header cannot be had or holds no name, the last part of the path serves as the
    // title: "maps/alpha" is headed "alpha".
    const auto header = ReadSectorHeader(cl.sector);
    const std::string name = header && !header->sector_name.empty()
                                 ? Cp1252ToUtf8(header->sector_name)
                                 : std::filesystem::path(cl.sector).filename().string();
    out << ChronicleText(name, chronicle, filter, *display::SectorChronicleNames(cl.sector));
    return frame::kDone;
}

}  // namespace

// Takes any parsed command line. The stop comes first because it can accompany any mode; window
// mode then returns kDone without touching the sector.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.stop) return frame::Answer(kProgram, cl.stop, out, err);
    if (cl.mode == CommandLine::Mode::Window) return frame::kDone;
    // Declared outside the try block so that the handlers can still end a half-drawn progress line
    // before they write their message.
    frame::TextProgress bar(cl.progress);
    try {
        if (cl.mode == CommandLine::Mode::Chronicle) return PrintChronicle(cl, out, err);
        if (cl.mode == CommandLine::Mode::Trade) {
            const trade::TradeSummary summary = trade::ComputeAndStoreTrade(cl.sector, cl.trade);
            out << trade::SummaryLine(summary) << "\n";
            if (cl.profile) out << trade::ProfileLine(summary) << "\n";
            return frame::kDone;
        }
        const auto start = std::chrono::steady_clock::now();
        // Set up before the build starts, so that an interrupt during the long work can end it
        // through the Cancelled handler below.
        frame::CatchInterrupts();
        // The build reports thousandths and the bar takes a fraction, so 425 becomes 0.425. The
        // result of update is handed back to the build through the callback. Without --force the
        // build is asked to write only into a sector that has no civilisations.
        const tharnex::History history = tharnex::build_and_write_history(
            cl.sector, cl.options, cl.force ? tharnex::Civilisations::Replace : tharnex::Civilisations::OnlyIntoEmpty,
            [&](int permille) { return bar.update(permille / 1000.0); });
        // The bar is completed before the summary is printed, and the measured time covers both
        // building and writing.
        bar.finish(1.0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out << SummaryLine(Summarise(history, seconds)) << "\n";
        // Handlers are tried in order, so the two special cases must stay above std::exception,
        // which would otherwise take whichever of them derives from it and lose its own message or
        // status.
        return frame::kDone;
    } catch (const tharnex::AlreadyHasCivilisations&) {
        bar.breakLine();
        err << "polisium: " << cl.sector << " already has civilisations; --force replaces them\n";
        return frame::kFailed;
    } catch (const tharnex::Cancelled&) {
        bar.breakLine();
        err << "polisium: interrupted; the sector is unchanged\n";
        return frame::InterruptedStatus();
    } catch (const std::exception& e) {
        // Also receives what the chronicle and trade runs throw, as all three modes work inside
        // the same try block.
        bar.breakLine();
        err << "polisium: " << MessageOf(e) << "\n";
        return frame::kFailed;
    }
}

}  // namespace polisium
