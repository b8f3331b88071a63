/*
 * Registers the command-line subcommands that write logs and reports or merge two sectors, then
 * runs the one that was parsed. The parser stores its results in one OutputCommands object, which
 * the selected handler then reads. Handlers check their arguments first, turn flags into
 * parameters and pass the work to a library or utility call. A failed check throws a Refusal,
 * which the dispatcher turns into a message on standard error and an exit status. Registration
 * must come first, then parsing, then dispatch, because dispatch dereferences the subcommand
 * handles that registration fills in.
 */
#include "common/errors.h"
#include "generator/cli/outputs.h"
#include "ui/frame/program.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "display/texts.h"
#include "generator/utilities/colonies_report.h"
#include "generator/utilities/sector_merger.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "sector/sector_base.h"
#include "tharnex/tharnex.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitOk = frame::kDone;
constexpr int kExitFailed = frame::kFailed;
constexpr int kExitBadArguments = frame::kBadArguments;

// Thrown by value to end a command early with a chosen exit status. It does not derive from
// std::exception, so it needs its own catch clause in RunOutputCommand.
struct Refusal {
    int code;
    std::string message;
};

void Complain(std::string_view text) {
    const std::string line = fmt::format("vandor-cli: {}\n", text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Strips the ending only if something is left in front of it: "a.map" becomes "a", while a bare
// ".map" stays whole. The comparison is case-sensitive, so "a.MAP" is kept too.
std::string WithoutEnding(std::string path, std::string_view ending) {
    if (path.size() > ending.size() && path.ends_with(ending)) path.resize(path.size() - ending.size());
    return path;
}

// A sector named on the command line: its base name, with or without the .sun ending.
std::string SectorBase(const std::string& text, const char* what) {
    const std::string base = SectorBaseOf(text);
    // A path that ends in a separator has a directory but no filename, so it is refused here along
    // with an empty base.
    if (base.empty() || !fs::path(base).has_filename()) {
        throw Refusal{kExitBadArguments, fmt::format("{}: \"{}\" does not name a sector", what, text)};
    }
    // Only the system file is looked for; the sector's other files are not checked at this point.
    if (!fs::exists(base + ext::Sun)) {
        throw Refusal{kExitBadArguments,
                      fmt::format("{}: there is no sector {} ({} is missing)", what, base, base + ext::Sun)};
    }
    return base;
}

// Turns a rule set name into its index, which is the code the log writers take. Both sides are
// lowercased, so case does not matter, and an unknown name is refused with the list of accepted
// ones.
uint8_t RuleSet(const std::string& name) {
    auto lower = [](std::string_view text) {
        std::string out(text);
        // The unsigned char parameter matters: std::tolower is undefined for negative values other
        // than EOF, which a plain char can hold for non-ASCII bytes.
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    for (uint8_t g = 0; g < tharnex::kGameSystemCount; ++g) {
        if (lower(tharnex::GameSystemName(g)) == lower(name)) return g;
    }
    throw Refusal{kExitBadArguments,
                  fmt::format("--rule-set: unknown rule set \"{}\"; one of {}", name, display::GameSystemList(", "))};
}

// Nothing is overwritten without --force, as a new sector is not. Asked here so a refusal
// costs nothing, and again when the files are put in place (a link counts as there, even one
// that leads nowhere).
Existing RefuseToReplace(const std::vector<std::string>& outputs, bool force) {
    // With --force the loop below never runs, so its empty-path test is skipped as well; handlers
    // therefore test OUTPUT themselves before calling.
    if (force) return Existing::Replace;
    for (const std::string& path : outputs) {
        if (path.empty()) throw Refusal{kExitBadArguments, "OUTPUT is empty"};
        if (WouldReplace(path)) throw Refusal{kExitFailed, fmt::format("{} already exists; --force replaces it", path)};
    }
    return Existing::Refuse;
}

int Log(const OutputCommands& c) {
    const std::string base = SectorBase(c.base, "BASE");
    const uint8_t rules = RuleSet(c.ruleSet);
    // The option is parsed as 64 bits and narrowed in the call below. Without this bound,
    // 2147483648 would wrap to a negative record number.
    if (c.system > INT32_MAX) throw Refusal{kExitBadArguments, "--system: at most 2147483647"};
    if (c.output.empty()) throw Refusal{kExitBadArguments, "OUTPUT is empty"};
    const Existing existing = RefuseToReplace({c.output}, c.force);
    tharnex::main_starlog(base, c.output, static_cast<int32_t>(c.system), rules,
                          c.html ? tharnex::kOutputHtml : tharnex::kOutputText, existing);
    return kExitOk;
}

int AlienLog(const OutputCommands& c) {
    const std::string base = SectorBase(c.base, "BASE");
    const uint8_t rules = RuleSet(c.ruleSet);
    if (c.output.empty()) throw Refusal{kExitBadArguments, "OUTPUT is empty"};
    const Existing existing = RefuseToReplace({c.output}, c.force);
    // The cast loses nothing because the parser limits this subcommand's --race to 0 through
    // 65535.
    tharnex::write_alienlog(base, static_cast<uint16_t>(c.race), rules,
                            c.html ? tharnex::kOutputHtml : tharnex::kOutputText, c.output, existing);
    return kExitOk;
}

int Report(const OutputCommands& c) {
    const std::string base = SectorBase(c.base, "BASE");
    // This must be tested before the endings are added: an empty name would turn into ".map" and
    // no longer look empty.
    if (c.output.empty()) throw Refusal{kExitBadArguments, "REPORT is empty"};
    // "out" and "out.map" both give the base "out", so the user may type either form.
    const std::string reportBase = WithoutEnding(c.output, ".map");
    std::vector<std::string> outputs{reportBase + ".map"};
    // The chart belongs to the systems section, so with --no-systems an existing .svg does not
    // cause a refusal.
    if (!c.noSystems) outputs.push_back(reportBase + ".svg");
    const Existing existing = RefuseToReplace(outputs, c.force);
    // The options say what to leave out while main_map takes what to include, hence the negations.
    tharnex::main_map(base, reportBase, !c.noSystems, !c.noRaces, !c.noSummary, !c.noEmpires, existing);
    return kExitOk;
}

int ColoniesReport(const OutputCommands& c) {
    const std::string base = SectorBase(c.base, "BASE");
    if (c.output.empty()) throw Refusal{kExitBadArguments, "OUTPUT is empty"};
    // The race count comes from the .aln file, so the upper limit can only be checked here and not
    // by the parser. With 3 races, 0 to 2 pass and 3 is refused.
    const int64_t races = RecordCount(base + ext::Aln, AlienRecord::kSize);
    if (c.race >= races) {
        throw Refusal{kExitFailed, fmt::format("--race: the sector has no race {} ({} races, numbered 0 to {})", c.race,
                                               races, races - 1)};
    }
    const std::string reportBase = WithoutEnding(c.output, ".log");
    const Existing existing = RefuseToReplace({reportBase + ".log"}, c.force);
    WriteColoniesReport(base, reportBase, c.race, existing);
    return kExitOk;
}

// Takes no --force and makes no replacement check, since MAIN is meant to exist and grow. The
// notes about the merge go to standard output, unlike refusals.
int Merge(const OutputCommands& c) {
    const std::string mainBase = SectorBase(c.base, "MAIN");
    const std::string addBase = SectorBase(c.addBase, "ADD");
    for (const std::string& note : MergeNotes(MergeSectors(mainBase, addBase))) std::printf("%s\n", note.c_str());
    return kExitOk;
}

// Sets up what the four file-writing subcommands share. Options are bound to the fields of c by
// reference, so c must stay alive and in place until parsing is done.
CLI::App* OutputCommand(CLI::App& app, const char* name, const char* description, OutputCommands& c,
                        const char* outputHelp) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->add_option("BASE", c.base, "sector base name (with or without .sun)")->required();
    sub->add_option("OUTPUT", c.output, outputHelp)->required();
    sub->add_flag("--force", c.force, "replace the output when it exists");
    return sub;
}

void AddRuleSet(CLI::App* sub, OutputCommands& c) {
    // Any text is accepted while parsing; RuleSet checks the name once the command runs. The
    // default shown in the help is the value c.ruleSet holds at registration.
    sub->add_option("--rule-set", c.ruleSet, "rule set of the attribute blocks: " + display::GameSystemList() + " (any case)")
        ->capture_default_str();
    sub->add_flag("--html", c.html, "write a standalone HTML document instead of plain text");
}

}  // namespace

void AddOutputCommands(CLI::App& app, OutputCommands& c) {
    c.log = OutputCommand(app, "log", "write the log of one system", c, "log file to write");
    c.log->add_option("--system", c.system, "record number of the system in BASE.sun")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    AddRuleSet(c.log, c);

    c.alienLog = OutputCommand(app, "alien-log", "write the log of one native race", c, "log file to write");
    // Shares c.race with colonies-report, but with a fixed upper bound because the handler narrows
    // the number to 16 bits.
    c.alienLog->add_option("--race", c.race, "record number of the race in BASE.aln")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    AddRuleSet(c.alienLog, c);

    c.report = OutputCommand(app, "report", "write the sector report (REPORT.map) and its star chart (REPORT.svg)", c,
                             "report base name: REPORT.map and REPORT.svg are written");
    c.report->add_flag("--no-systems", c.noSystems, "leave out the systems section and the star chart");
    c.report->add_flag("--no-races", c.noRaces, "leave out the alien races section");
    c.report->add_flag("--no-summary", c.noSummary, "leave out the summary section");
    c.report->add_flag("--no-empires", c.noEmpires, "leave out the empires section");

    c.coloniesReport = OutputCommand(app, "colonies-report", "write the report of one race's colonies", c,
                                     "report file; .log is added when it does not end so");
    c.coloniesReport->add_option("--race", c.race, "record number of the race in BASE.aln")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();

    // Registered directly rather than through OutputCommand, because it has two sector arguments
    // and no output file or --force.
    c.merge = app.add_subcommand("merge", "append the sector ADD to the sector MAIN (ADD is left as it is)");
    c.merge->add_option("MAIN", c.base, "sector that grows")->required();
    c.merge->add_option("ADD", c.addBase, "sector whose systems are appended")->required();
}

int RunOutputCommand(const OutputCommands& c) {
    // Built on each call, since the handles are known only after registration. If several
    // subcommands were parsed, only the first in this order runs.
    const std::vector<std::pair<CLI::App*, int (*)(const OutputCommands&)>> commands = {
        {c.log, Log}, {c.alienLog, AlienLog}, {c.report, Report}, {c.coloniesReport, ColoniesReport}, {c.merge, Merge},
    };
    for (const auto& [sub, run] : commands) {
        if (!sub->parsed()) continue;
        try {
            return run(c);
        } catch (const Refusal& r) {
            Complain(r.message);
            return r.code;
        } catch (const std::exception& e) {
            Complain(MessageOf(e));
            return kExitFailed;
        }
    }
    // Reached only when no subcommand was parsed, which lets the caller carry on with something
    // else.
    return -1;
}
