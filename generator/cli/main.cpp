// vandor-cli: the Create Sector sweep from the command line.
#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dice.h"
#include "common/errors.h"
#include "common/std_streams.h"
#include "common/version.h"
#include "ui/frame/command_line.h"
#include "ui/frame/interrupt.h"
#include "ui/frame/standard_output.h"
#include "ui/frame/text_progress.h"
#include "generator/cli/outputs.h"
#include "generator/generation/sweep.h"
#include "sector/commit.h"
#include "sector/sector_writer.h"
#include "sector/sector_files.h"
#include "sector/settings.h"
#include "sector/text.h"
#include "sector/sector_base.h"

namespace fs = std::filesystem;

namespace {

constexpr frame::Identity kVandorCli{"vandor-cli", "", "", "generate a star sector from the command line", ""};

// Messages never stop the work: a closed or full stream only loses the text.
// Returns false when the text did not reach the stream.
bool Say(std::FILE* stream, std::string_view text) noexcept {
    // stdio buffers, so a full disk may show at the flush and not at the write; both results
    // count. The error flag is cleared afterwards so that one lost message does not make later
    // calls report failure.
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    const bool flushed = std::fflush(stream) == 0;
    const bool ok = written && flushed && !std::ferror(stream);
    std::clearerr(stream);
    return ok;
}

// Physics messages, each kind once with its count, in the order they first came.
class CountingDiagnostics final : public Diagnostics {
public:
    void message(std::string_view caption, std::string_view text) override {
        auto key = std::make_pair(std::string(caption), std::string(text));
        // try_emplace leaves an existing count alone, so a repeat just raises it. The key joins
        // order_ on its first arrival, because the map by itself would list the messages in sorted
        // order.
        auto [it, fresh] = counts_.try_emplace(key, 0);
        if (fresh) order_.push_back(key);
        ++it->second;
    }
    void print() const {
        for (const auto& key : order_) {
            const int64_t n = counts_.at(key);
            Say(stderr, fmt::format("{}: {} ({} {})\n", key.first, key.second, n, n == 1 ? "time" : "times"));
        }
    }

private:
    std::map<std::pair<std::string, std::string>, int64_t> counts_;
    std::vector<std::pair<std::string, std::string>> order_;
};

// The sweep's progress on the frame's text bar; Ctrl+C and SIGTERM stop the sweep after a whole
// system.
class ProgressBar final : public SweepMonitor {
public:
    explicit ProgressBar(const frame::ProgressOptions& options) : bar_(options) {}
    void begin(int64_t totalCells) override { total_ = totalCells; }
    // Updates come at multiples of 4096 cells. The default cube of 25 x 25 x 25 = 15,625 cells,
    // reported one by one, moves the bar at 4096, 8192 and 12288, and finish() covers the rest.
    void cellDone(int64_t cellsDone, const SweepResult& soFar) override {
        // Formatting the line per cell would cost more than an empty cell does.
        if ((cellsDone & 4095) == 0) bar_.update(Share(cellsDone), fmt::format("{} systems", soFar.systems));
    }
    bool cancelRequested() override { return frame::Interrupted() != 0; }
    void finish(int64_t cellsDone, int64_t systems) { bar_.finish(Share(cellsDone), fmt::format("{} systems", systems)); }
    void breakLine() { bar_.breakLine(); }

private:
    double Share(int64_t cellsDone) const {
        // A total of zero counts as complete, which avoids a division by zero, also before begin()
        // has set the total.
        return total_ > 0 ? static_cast<double>(cellsDone) / static_cast<double>(total_) : 1.0;
    }
    frame::TextProgress bar_;
    int64_t total_ = 0;
};

// The command line as typed. The parser writes into these members and shows several defaults in
// its help, so a default changed here changes the help too. The texts for origin and seed become
// numbers in ToSweepParams.
struct Options {
    std::string base;
    std::string name = "starlog";
    std::string origin = "0,0,0";
    int density = 8;
    int size = 25;
    int max_spatial_age = 50;
    bool append = false;
    bool gaia = false;
    bool tot_al_disable = false;
    bool flat = false;
    bool names = false;
    // Kept as text so that an empty value can mean the clock while 0 remains a usable seed.
    std::string seed;
    int jobs = 0;
    std::string ini;
    bool force = false;
    frame::ProgressOptions progress;
};

// Not derived from std::exception, so the general handlers in Run do not catch it. It has to be
// thrown inside Run's first try block, where it becomes a refusal of the command line.
struct ArgumentError {
    std::string message;
};

// Splits at commas and requires three parts that from_chars reads to their last character.
// "1,-2,3" gives 1, -2 and 3. "1,,3", "1, 2,3" and numbers beyond 32 bits are refused; from_chars
// skips no blanks.
std::vector<int32_t> ParseOrigin(const std::string& text) {
    std::vector<int32_t> out;
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int32_t value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
            throw ArgumentError{"--at: expected X,Y,Z as three whole numbers, got \"" + text + "\""};
        }
        out.push_back(value);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (out.size() != 3) throw ArgumentError{"--at: expected X,Y,Z as three whole numbers, got \"" + text + "\""};
    return out;
}

// The checks of the Create Sector dialog, in its words where it has any.
SweepParams ToSweepParams(const Options& o) {
    // --size has no range check in the parser, unlike --density, so a size outside the limits is
    // caught here.
    if (o.size > kMaxSectorSize) throw ArgumentError{"Size should be inferior to 201"};
    if (o.size < 1) throw ArgumentError{"Size should be superior to 1"};

    const std::optional<std::string> name = NameToCp1252(o.name);
    if (!name) throw ArgumentError{"--name: the text has characters a sector name cannot store"};
    // Measured after the conversion, in Windows-1252 bytes: an "é" takes one byte here though two
    // in UTF-8.
    if (name->size() > kSectorNameLength) throw ArgumentError{"--name: at most 50 characters"};

    const std::string baseName = SectorBaseOf(o.base);
    if (baseName.empty()) throw ArgumentError{"BASE: the base name is empty"};
    const fs::path base(baseName);
    // fs::path sees no file name in a path that ends in a slash, such as maps/.
    if (!base.has_filename()) throw ArgumentError{"BASE: \"" + o.base + "\" names a directory, not a sector"};

    const std::vector<int32_t> origin = ParseOrigin(o.origin);
    std::optional<uint64_t> seed;
    if (!o.seed.empty()) {
        uint64_t value = 0;
        const auto [end, ec] = std::from_chars(o.seed.data(), o.seed.data() + o.seed.size(), value);
        // from_chars also refuses a minus sign for an unsigned type, and the end check refuses
        // trailing text as in "12x".
        if (ec != std::errc() || end != o.seed.data() + o.seed.size()) {
            throw ArgumentError{"--seed: expected a whole number 0..18446744073709551615, got \"" + o.seed + "\""};
        }
        seed = value;
    }

    SweepParams p;
    p.new_file = !o.append;
    p.gaia = o.gaia;
    p.origin_x = origin[0];
    p.origin_y = origin[1];
    p.origin_z = origin[2];
    p.density = o.density;
    p.base_name = baseName;
    // Index of the last cell along an edge, counted from 0: size 25 gives 24.
    p.last_cell = o.size - 1;
    p.tot_al_disable = o.tot_al_disable;
    p.sector_name = *name;
    p.max_spatial_age = static_cast<uint8_t>(o.max_spatial_age);
    p.sector_2d = o.flat;
    p.names = o.names;
    // A clock seed is drawn here so the summary can name it and the sector can be made again.
    p.seed = seed ? *seed : RandomDice::ClockSeed();
    p.threads = o.jobs;
    p.settings_path = o.ini.empty() ? DefaultSettingsPath() : fs::path(o.ini);
    return p;
}

// A missing or read-only directory is reported in plain words before anything is touched.
void CheckDirectory(const std::string& base) {
    // A bare name such as "alpha" has no parent path and means the current directory.
    fs::path dir = fs::path(base).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    // With ec this overload reports trouble as false instead of throwing, so a directory that
    // cannot be examined gets the same message as a missing one.
    if (!fs::is_directory(dir, ec)) throw IoError("use the directory", dir.string(), "no such directory");
    // Creating files in a directory takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) throw IoError("write into the directory", dir.string(), errno);
}

// Works in stages: declare the options, parse them, hand over to a subcommand or check the values,
// settle the sector's state, sweep, report. Refused arguments are answered through frame::Answer,
// later failures return kFailed, and an interrupted sweep returns a status of its own.
int Run(int argc, char** argv) {
    Options o;
    const std::unique_ptr<CLI::App> parser = frame::MakeParser(
        kVandorCli,
        "Generates a star sector: one system per occupied one-parsec cell of a cube or square. "
        "The subcommands write a sector's logs and reports, or merge two sectors.",
        "A sector whose name is also a subcommand's is written ./log, ./report ...\n"
        "Status 1 also when the sector could not be written (nothing half-written is left) or the summary could not "
        "be printed, or when a subcommand would have replaced an existing file without --force; an interrupted "
        "sweep stops after a whole system.");
    CLI::App& app = *parser;
    // The options keep references to the members of o, so o has to outlive the parse.
    app.add_option("BASE", o.base, "sector base name: path of the files without extension (required to generate)")
        ->option_text("BASE");
    app.add_option("--name", o.name, "sector name stored in a new sector's header (at most 50 characters)")
        ->capture_default_str();
    frame::AddCoordinates(app, o.origin, "origin cell X,Y,Z in parsecs (each clamped to -9989..9989)")
        ->capture_default_str();
    // By that rule the default 8 fills about 9 cells in 100, since draws 0 to 8 count. 0 still
    // fills about 1 in 100, and 99 and 100 both fill the whole block.
    app.add_option("--density", o.density, "occupation threshold: a cell holds a system when a draw of 0..99 is at most N")
        ->check(CLI::Range(0, 100))
        ->capture_default_str();
    app.add_option("--size", o.size, "edge of the block in cells, 1..200")->capture_default_str();
    app.add_option("--max-spatial-age", o.max_spatial_age, "ceiling of the native races' spatial age, 0..99")
        ->check(CLI::Range(0, 99))
        ->capture_default_str();
    app.add_flag("--append", o.append, "append to the sector instead of starting it afresh");
    frame::AddForce(app, o.force, "replace an existing sector (its names, notes and colonies are lost)");
    app.add_flag("--gaia", o.gaia, "the Gaia switch of star generation");
    app.add_flag("--tot-al-disable", o.tot_al_disable, "no native race looks totally alien");
    app.add_flag("--2d", o.flat, "sweep one layer (a square) instead of a cube");
    app.add_flag("--names", o.names, "name every system, planet, moon and race (default: left unnamed)");
    app.add_option("--seed", o.seed, "seed of the dice, a whole number 0..18446744073709551615 (default: the clock)")
        ->option_text("N");
    app.add_option("--jobs", o.jobs, "threads generating systems, at most one per processor (default: one per processor); the files do not depend on it")
        ->check(CLI::Range(1, 4096));  // more than the processors are taken as their count
    frame::AddSettings(app, o.ini);
    frame::AddProgressOptions(app, o.progress);
    OutputCommands outputs;
    AddOutputCommands(app, outputs);
    // No subcommand means generation; two at once are refused.
    app.require_subcommand(0, 1);

    SweepParams params;
    try {
        if (const frame::Stop stop = frame::Parse(app, frame::Arguments(argc, argv)))
            return frame::Answer(kVandorCli, stop, std::cout, std::cerr);
        if (app.get_subcommands().size() == 1) {
            // The generation's options mean nothing to a subcommand; given before it they are an error.
            for (const CLI::Option* opt : app.get_options()) {
                if (opt->count() > 0 && opt->get_name() != "--help") {
                    throw ArgumentError{opt->get_name() + " belongs to generation, not to the subcommand " +
                                        app.get_subcommands().front()->get_name()};
                }
            }
            return RunOutputCommand(outputs);
        }
        // Checked here and not in the parser, because subcommands run without BASE.
        if (o.base.empty()) throw ArgumentError{"BASE is required"};
        // An append replaces nothing: --force with it would promise what it does not do.
        if (o.append && o.force) throw ArgumentError{"--append and --force cannot be used together"};
        params = ToSweepParams(o);
    } catch (const ArgumentError& e) {
        return frame::Answer(kVandorCli, frame::Refuse(e.message), std::cout, std::cerr);
    }

    const auto exists = [&] {
        Say(stderr, fmt::format("vandor-cli: sector {} already exists; --force replaces it (its names, notes and "
                                "colonies will be lost), --append adds to it\n",
                                params.base_name));
        return frame::kFailed;
    };
    // Asked early so a refusal costs nothing, and asked again by the sweep under the lock.
    try {
        // Comes before SectorExists, so that the question is put to a settled sector. A failure
        // here ends the run before the sweep.
        SettleBeforeReading(params.base_name);  // a sector whose birth was cut short is one or none
    } catch (const std::exception& e) {
        Say(stderr, fmt::format("vandor-cli: {}\n", MessageOf(e)));
        return frame::kFailed;
    }
    if (!o.append && !o.force && SectorExists(params.base_name)) return exists();
    // ToSweepParams leaves this field alone, so it has to be set before the sweep.
    params.replace = o.force;

    frame::CatchInterrupts();
    CountingDiagnostics diagnostics;
    ProgressBar progress(o.progress);
    const auto started = std::chrono::steady_clock::now();
    SweepResult result;
    try {
        CheckDirectory(params.base_name);
        result = SweepSector(params, diagnostics, progress);
    } catch (const SectorAlreadyExists&) {
        progress.breakLine();
        return exists();
    } catch (const std::exception& e) {
        progress.breakLine();
        // Messages collected before the failure are still shown, ahead of the error itself.
        diagnostics.print();
        Say(stderr, fmt::format("vandor-cli: {}\n", MessageOf(e)));
        return frame::kFailed;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // A cancelled sweep comes this way too: it returns normally with its cancelled flag set and
    // gets the same summary.
    progress.finish(result.cells, result.systems);
    diagnostics.print();
    if (result.cancelled) Say(stderr, "vandor-cli: interrupted; every system written so far is whole\n");
    // The seed holds a value by now, as ToSweepParams draws one from the clock when none is given.
    const std::string summary =
        fmt::format("systems: {}, planets: {}, moons: {}, races: {}, cells: {}, seconds: {:.2f}, seed: {}\n",
                    result.systems, result.planets, result.moons, result.races, result.cells, seconds, *params.seed);
    // Losing the summary gives a failure status although the sector stands, so a caller must not
    // take that status as proof that no files were written.
    if (!Say(stdout, summary)) {
        Say(stderr, "vandor-cli: the sector is written, but its summary could not be written to standard output\n");
        return frame::kFailed;
    }
    return result.cancelled ? frame::InterruptedStatus() : frame::kDone;
}

}  // namespace

int main(int argc, char** argv) {
    EnsureStandardStreams();
    // Run's status passes through FinishStandardOutput, whose result becomes the exit status.
    return frame::FinishStandardOutput(kVandorCli, Run(argc, argv));
}
