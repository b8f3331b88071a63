#include "polisium/history/command_line.h"

#include <chrono>
#include <ostream>

#include "polisium/history/model.h"
#include "polisium/trade/run.h"
#include "ui/frame/interrupt.h"
#include "ui/frame/text_progress.h"

namespace polisium {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool batch = false, trade = false;
    auto parser = frame::MakeParser(kProgram,
                                    "Builds the civilisations of a sector (colonies, contacts, empires) as a history "
                                    "watched turn by turn. Without --batch it opens its window (on SECTOR when given).");
    parser->add_flag("--batch", batch, "build and write the history without a window");
    parser->add_option("--seed", cl.options.seed, "the same seed gives the same history (default: from the sector)");
    parser->add_option("--turns", cl.options.turns, "stop after N turns (default: up to the present)")
        ->check(CLI::PositiveNumber);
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
    frame::AddProgressOptions(*parser, cl.progress);
    frame::AddSector(*parser, cl.sector, frame::SectorUse::Read, "the sector's base name (or its .sun file)");
    cl.stop = frame::Parse(*parser, args);
    if (cl.stop || (!batch && !trade)) return cl;
    if (batch && trade) cl.stop = frame::Refuse("--batch and --trade are two different runs");
    else if (cl.sector.empty()) cl.stop = frame::Refuse(batch ? "--batch needs a SECTOR" : "--trade needs a SECTOR");
    cl.mode = trade ? CommandLine::Mode::Trade : CommandLine::Mode::Batch;
    return cl;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.stop) return frame::Answer(kProgram, cl.stop, out, err);
    if (cl.mode == CommandLine::Mode::Window) return frame::kDone;
    frame::TextProgress bar(cl.progress);
    try {
        if (cl.mode == CommandLine::Mode::Trade) {
            const trade::TradeSummary summary = trade::ComputeAndStoreTrade(cl.sector, cl.trade);
            out << trade::SummaryLine(summary) << "\n";
            if (cl.profile) out << trade::ProfileLine(summary) << "\n";
            return frame::kDone;
        }
        const auto start = std::chrono::steady_clock::now();
        frame::CatchInterrupts();
        const tharnex::History history = tharnex::build_and_write_history(
            cl.sector, cl.options, cl.force ? tharnex::Civilisations::Replace : tharnex::Civilisations::OnlyIntoEmpty,
            [&](int permille) { return bar.update(permille / 1000.0); });
        bar.finish(1.0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out << SummaryLine(Summarise(history, seconds)) << "\n";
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
        bar.breakLine();
        err << "polisium: " << e.what() << "\n";
        return frame::kFailed;
    }
}

}  // namespace polisium
