#include "chartout/export/command_line.h"

#include <ostream>

#include "chartout/export/export.h"
#include "common/command_words.h"
#include "common/errors.h"

std::string UsageText() {
    return "usage: chartout [SECTOR]\n"
           "       chartout --format FORMAT[,FORMAT...] [--include KINDS] [--region REGION] SECTOR OUTDIR\n"
           "  FORMAT  " + FormatKeys() + "\n"
           "  KINDS   systems,stars,planets,moons,races,colonies (default: all)\n"
           "  REGION  box:X0,Y0,Z0,X1,Y1,Z1 or sphere:X,Y,Z,R (cells, parsecs; default: whole sector)\n"
           "  SECTOR  the sector's base name (or its .sun file)\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::vector<std::string> positional;
    bool haveFormat = false, haveOther = false;
    auto fail = [&](std::string msg) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = std::move(msg);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (TakeStopWord(a, cl)) return cl;
        if (a == "--format" || a == "--include" || a == "--region") {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            const std::string& v = args[++i];
            std::string error;
            if (a == "--format") {
                auto f = ParseFormats(v, error);
                if (!f) return fail(error);
                for (Format x : *f) cl.options.formats.push_back(x);
                haveFormat = true;
            } else if (a == "--include") {
                auto inc = ParseInclude(v, error);
                if (!inc) return fail(error);
                cl.options.include = *inc;
                haveOther = true;
            } else {
                auto r = ParseRegion(v, error);
                if (!r) return fail(error);
                cl.options.region = *r;
                haveOther = true;
            }
            continue;
        }
        if (a.size() > 1 && a[0] == '-') return fail("unknown option " + a);
        positional.push_back(a);
    }
    if (!haveFormat) {
        if (haveOther) return fail("--format is required to export from the command line");
        if (positional.size() > 1) return fail("too many arguments (did you mean --format ... SECTOR OUTDIR?)");
        cl.mode = CommandLine::Mode::Window;
        if (!positional.empty()) cl.sector = positional[0];
        return cl;
    }
    if (positional.size() != 2) return fail("an export needs SECTOR and OUTDIR");
    cl.mode = CommandLine::Mode::Export;
    cl.options.sector = positional[0];
    cl.options.outDir = positional[1];
    return cl;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (const auto status = AnswerStopModes(cl, "chartout", UsageText(), out, err)) return *status;
    if (cl.mode == CommandLine::Mode::Window) return 0;
    try {
        const ExportResult r = RunExport(cl.options);
        out << SummaryText(r);
        return 0;
    } catch (const std::exception& e) {
        err << "chartout: " << e.what() << "\n";
        return 1;
    }
}
