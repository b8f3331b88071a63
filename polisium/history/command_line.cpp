#include "polisium/history/command_line.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <ostream>

#include "common/command_words.h"
#include "polisium/history/model.h"
#include "polisium/trade/run.h"
#include "sector/sector_files.h"

namespace polisium {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
    return "usage: polisium [SECTOR]\n"
           "       polisium --batch [--seed N] [--turns N] [--turn-years N] [--pace X] [--aggression X]\n"
           "                [--peaceful] [--force] SECTOR\n"
           "  --seed N         the same seed gives the same history (default: from the sector)\n"
           "  --turns N        stop after N turns (default: up to the present)\n"
           "  --turn-years N   years per turn, 1..1000 (default 50)\n"
           "  --pace X         expansion pace, 0.25..4 (default 1)\n"
           "  --aggression X   weight of militancy when races meet, 0..3 (default 1)\n"
           "  --peaceful       no wars\n"
           "  --force          replace the civilisations the sector already has\n"
           "       polisium --trade [--jump J] [--max-jumps N] [--threads N] [--profile] SECTOR\n"
           "  --jump J         parsecs of one jump, 1..30 (default 6)\n"
           "  --max-jumps N    the farthest trade goes, 1..12 jumps (default 6)\n"
           "  --threads N      threads for the search, 1..64 (default 2)\n"
           "  --profile        a second line: where the time went\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool batch = false, trade = false;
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
        else if (a == "--trade") trade = true;
        else if (a == "--profile") cl.profile = true;
        else if (a == "--jump" || a == "--max-jumps" || a == "--threads") {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            const std::string& v = args[++i];
            bool ok = false;
            if (a == "--jump") ok = ParseNumber(v, cl.trade.jump) && cl.trade.jump >= 1 && cl.trade.jump <= 30;
            else if (a == "--max-jumps") ok = ParseNumber(v, cl.trade.max_jumps) && cl.trade.max_jumps >= 1 && cl.trade.max_jumps <= 12;
            else ok = ParseNumber(v, cl.trade.threads) && cl.trade.threads >= 1 && cl.trade.threads <= 64;
            if (!ok) return fail("bad value for " + a + ": " + v);
        }
        else if (a == "--peaceful") cl.options.peaceful = true;
        else if (a == "--force") cl.force = true;
        else if (a == "--seed" || a == "--turns" || a == "--turn-years" || a == "--pace" || a == "--aggression") {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            const std::string& v = args[++i];
            bool ok = false;
            if (a == "--seed") ok = ParseNumber(v, cl.options.seed);
            else if (a == "--turns") ok = ParseNumber(v, cl.options.turns) && cl.options.turns >= 1;
            else if (a == "--turn-years") {
                ok = ParseNumber(v, cl.options.turn_years) && cl.options.turn_years >= 1 && cl.options.turn_years <= 1000;
            } else if (a == "--pace") ok = ParseNumber(v, cl.options.pace) && cl.options.pace >= 0.25 && cl.options.pace <= 4;
            else ok = ParseNumber(v, cl.options.aggression) && cl.options.aggression >= 0 && cl.options.aggression <= 3;
            if (!ok) return fail("bad value for " + a + ": " + v);
        } else if (a.size() > 1 && a[0] == '-') {
            return fail("unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() > 1) return fail("too many arguments");
    if (!positional.empty()) cl.sector = positional[0];
    if (batch && trade) return fail("--batch and --trade are two different runs");
    if (trade) {
        if (cl.sector.empty()) return fail("--trade needs a SECTOR");
        cl.mode = CommandLine::Mode::Trade;
        return cl;
    }
    if (!batch) {
        cl.mode = CommandLine::Mode::Window;
        return cl;
    }
    if (cl.sector.empty()) return fail("--batch needs a SECTOR");
    cl.mode = CommandLine::Mode::Batch;
    return cl;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (const auto status = AnswerStopModes(cl, "polisium", UsageText(), out, err)) return *status;
    if (cl.mode == CommandLine::Mode::Window) return 0;
    const std::string base = SectorBaseOf(cl.sector);
    try {
        if (!std::filesystem::exists(base + ext::Sun)) {
            err << "polisium: no sector " << base << ext::Sun << "\n";
            return 1;
        }
        if (cl.mode == CommandLine::Mode::Trade) {
            const trade::TradeSummary s = trade::ComputeAndStoreTrade(base, cl.trade);
            out << trade::SummaryLine(s) << "\n";
            if (cl.profile) out << trade::ProfileLine(s) << "\n";
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        const tharnex::History history = tharnex::build_and_write_history(
            base, cl.options, cl.force ? tharnex::Civilisations::Replace : tharnex::Civilisations::OnlyIntoEmpty);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out << SummaryLine(Summarise(history, seconds)) << "\n";
        return 0;
    } catch (const tharnex::AlreadyHasCivilisations&) {
        err << "polisium: " << base << " already has civilisations; --force replaces them\n";
        return 1;
    } catch (const std::exception& e) {
        err << "polisium: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace polisium
