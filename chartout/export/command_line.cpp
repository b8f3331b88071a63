/*
 * Turns the arguments into a CommandLine, then runs it as an export with a text progress bar.
 * Parsing records a refusal or an early answer in cl.stop, so RunCommandLine looks at that first
 * and at the mode next, before it uses the options. The presence of --format alone decides between
 * window and export. An export first lists the files it would replace, gives up if there are some
 * and --force is absent, and otherwise hands over to RunExport, whose outcome becomes the exit
 * status.
 */
#include "common/errors.h"
#include "chartout/export/command_line.h"

#include <filesystem>
#include <ostream>

#include "chartout/export/export.h"
#include "chartout/export/maps.h"
#include "chartout/export/output.h"
#include "ui/frame/interrupt.h"
#include "ui/frame/text_progress.h"

namespace chartout {

namespace {

// A value checked by one of the export's own parsers, its message kept.
template <typename T>
CLI::Validator Checked(std::optional<T> (*parse)(const std::string&, std::string&), T& into) {
    // CLI11 takes an empty string from a validator as success and other text as the error message.
    // The target is written only on success, so a refused value leaves the default in place. It is
    // captured by reference and must outlive the parser.
    return CLI::Validator(
        [parse, &into](std::string& text) {
            std::string error;
            auto value = parse(text, error);
            if (value) into = *value;
            return value ? std::string() : error;
        },
        "", "checked");
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::string formats, include, region, sector, outDir;
    auto parser = frame::MakeParser(kChartout,
                                    "Exports a sector to ChView, Celestia, StarPlot, CSV and JSON. Without --format "
                                    "it opens its window (on SECTOR when given).");
    // The raw text goes to a local string that later only tells whether the option was given; the
    // parsed list reaches cl.options through the validator.
    parser->add_option("--format", formats, "formats: " + FormatKeys())
        ->option_text("FORMAT[,FORMAT...]")
        ->check(Checked(ParseFormats, cl.options.formats));
    parser->add_option("--include", include, "record kinds: systems,stars,planets,moons,races,colonies,trade,forces (default all)")
        ->option_text("KINDS")
        ->check(Checked(ParseInclude, cl.options.include));
    parser->add_option("--region", region,
                       "box:X0,Y0,Z0,X1,Y1,Z1 or sphere:X,Y,Z,R in parsecs (default the whole sector)")
        ->option_text("REGION")
        ->check(Checked(ParseRegion, cl.options.region));
    parser->add_option("--map", cl.options.map, "settings of map-svg, map-png, poster, booklet and sector: " + MapSettingsHelp())
        ->option_text("SETTINGS")
        ->check(CLI::Validator(
            [](std::string& text) {
                // Only checked here: the text itself stays in cl.options.map, and each map writer
                // parses it again.
                std::string error;
                return ParseMapSettings(text, error) ? std::string() : error;
            },
            "", "map settings"));
    frame::AddForce(*parser, cl.force, "replace the files an earlier export of the sector left in OUTDIR");
    frame::AddProgressOptions(*parser, cl.progress);
    frame::AddSector(*parser, sector, frame::SectorUse::Read, "the sector's base name (or its .sun file)");
    frame::AddPath(*parser, "OUTDIR", outDir, "folder the files are written into (made when missing)")
        ->option_text("OUTDIR");
    cl.stop = frame::Parse(*parser, args);
    // The mode is still Window at this point, so callers must test stop before windowed().
    if (cl.stop) return cl;
    if (formats.empty()) {
        // Options that only an export uses are refused rather than silently dropped when the
        // window would open. A lone SECTOR is accepted, but a second positional argument suggests
        // a forgotten --format.
        if (!include.empty() || !region.empty() || !cl.options.map.empty() || cl.force)
            cl.stop = frame::Refuse("--format is required to export from the command line");
        else if (!outDir.empty())
            cl.stop = frame::Refuse("too many arguments (did you mean --format ... SECTOR OUTDIR?)");
        cl.sector = sector;
        return cl;
    }
    if (outDir.empty()) {
        cl.stop = frame::Refuse("an export needs SECTOR and OUTDIR");
        return cl;
    }
    cl.mode = CommandLine::Mode::Export;
    cl.options.sector = sector;
    cl.options.outDir = outDir;
    return cl;
}

std::vector<std::string> ExistingOutputs(const ExportOptions& options) {
    // Every format names its files after the sector: STEM.ext or STEM_kind.ext.
    const std::string stem = StemOf(SectorBase(options.sector));
    std::vector<std::string> found;
    std::error_code ec;
    // With an error code, a missing folder yields an empty range instead of an exception, so a new
    // OUTDIR has no conflicts.
    for (const auto& entry : std::filesystem::directory_iterator(options.outDir, ec)) {
        const std::string name = entry.path().filename().string();
        // The character after the stem must be a dot or an underscore: for the stem Rim, Rim.csv
        // and Rim_stars.csv match but Rimward.csv does not. The size test keeps that index inside
        // the name.
        if (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
            (name[stem.size()] == '.' || name[stem.size()] == '_'))
            found.push_back(entry.path().string());
    }
    return found;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.stop) return frame::Answer(kChartout, cl.stop, out, err);
    if (cl.mode == CommandLine::Mode::Window) return frame::kDone;
    if (const auto existing = ExistingOutputs(cl.options); !existing.empty() && !cl.force) {
        err << "chartout: " << existing.front() << (existing.size() > 1 ? " and others" : "")
            << " already exist; --force replaces them\n";
        return frame::kFailed;
    }
    frame::CatchInterrupts();
    frame::TextProgress bar(cl.progress);
    try {
        ExportOptions options = cl.options;
        options.existing = cl.force ? Existing::Replace : Existing::Refuse;
        // The bar's answer is passed back as the signal to go on; false makes RunExport stop and
        // set cancelled.
        const ExportResult r = RunExport(options, [&](double share) { return bar.update(share); });
        bar.finish(1.0);
        if (r.cancelled) {
            err << "chartout: interrupted; no file was written\n";
            return frame::InterruptedStatus();
        }
        out << SummaryText(r);
        return frame::kDone;
    } catch (const std::exception& e) {
        bar.breakLine();
        err << "chartout: " << MessageOf(e) << "\n";
        return frame::kFailed;
    }
}

}  // namespace chartout
