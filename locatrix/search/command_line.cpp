/*
 * Turns the argument list into a CommandLine and answers it. ParseCommandLine leaves either a
 * stop, which ends the run at once, or a mode whose required arguments have been checked.
 * RunCommandLine deals with the stop, the window mode and the output file, and hands the search
 * itself to Answer, which picks between events, a plain scan, an indexed search and a route. CSV
 * goes to out and messages to err, so the two never mix.
 */
#include "locatrix/search/command_line.h"

#include "locatrix/search/events.h"

#include <charconv>
#include <sstream>

#include "common/errors.h"
#include "common/output_file.h"
#include "locatrix/search/index.h"
#include "locatrix/search/query.h"
#include "locatrix/search/route.h"
#include "locatrix/search/scan.h"
#include "locatrix/search/search.h"
#include "locatrix/search/tables_out.h"
#include "sector/sector_base.h"

namespace locatrix {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // These two stay local because they have no field of their own: once the checks have passed
    // they become from, to and query.
    std::vector<std::string> route;
    std::string through;
    auto parser = frame::MakeParser(
        kProgram,
        "Searches a sector for systems, worlds and races, the nearest matches and routes in jumps of at most J "
        "parsecs. Results are CSV on standard output. Without --find or --route it opens its window (on SECTOR when "
        "given).");
    parser->add_option("--find", cl.query, "records matching QUERY: words NAME=VALUE, as in type=Ocean "
                                           "temperature=0..30 within=6:system:12")
        ->option_text("QUERY");
    CLI::Option* eventsOption =
        parser->add_option("--events", cl.events, "events of the sector's chronicle matching QUERY: words as in "
                                                  "changed-hands after=2250 systems, kind=war-declared race=4")
            ->option_text("QUERY");
    // Exactly two values are required, which is what makes route[0] and route[1] valid further
    // down.
    CLI::Option* routeOption =
        parser->add_option("--route", route, "a route between two systems, by record number or name")
            ->option_text("FROM TO")
            ->expected(2);
    CLI::Option* jumpOption = parser->add_option("--jump", cl.jump, "longest jump of a route in parsecs, above 0")
                                  ->option_text("J")
                                  ->check(CLI::PositiveNumber);
    CLI::Option* throughOption =
        parser->add_option("--through", through, "a route only through systems matching QUERY")->option_text("QUERY");
    CLI::Option* lanesOption = parser->add_flag("--prefer-lanes", cl.preferLanes,
                                                "a route along the sector's trade lanes where they are not much longer");
    CLI::Option* outputOption =
        parser->add_option("--output", cl.output, "write the CSV to FILE instead of standard output")->option_text("FILE");
    frame::AddForce(*parser, cl.force, "replace the --output file when it exists");
    frame::AddSector(*parser, cl.sector, frame::SectorUse::Read, "the sector's base name (or its .sun file)");
    // The options are bound to the fields of cl, so those fields hold the user's values only after
    // this call. A stop set here skips the combination checks.
    cl.stop = frame::Parse(*parser, args);
    if (cl.stop) return cl;
    // Counts occurrences instead of testing the text, so --find with an empty query is still a
    // search.
    const bool find = parser->count("--find") > 0, routing = routeOption->count() > 0;
    // Hands back the whole CommandLine, so each check is one return and the first that fails gives
    // the message.
    auto refuse = [&](const char* why) {
        cl.stop = frame::Refuse(why);
        return cl;
    };
    if (find && routing) return refuse("--find and --route cannot be used together");
    if (eventsOption->count() > 0) {
        if (find || routing) return refuse("--events is a search of its own");
        if (cl.sector.empty()) return refuse("a sector is needed");
        // Leaves before the checks below, which know only --find and --route. RunCommandLine still
        // honours output and force for events.
        cl.mode = CommandLine::Mode::Events;
        return cl;
    }
    if (throughOption->count() > 0 && !routing) return refuse("--through belongs to --route");
    if (jumpOption->count() > 0 && !routing) return refuse("--jump belongs to --route");
    if (lanesOption->count() > 0 && !routing) return refuse("--prefer-lanes belongs to --route");
    if (routing && jumpOption->count() == 0) return refuse("--route needs --jump J");
    if ((find || routing) && cl.sector.empty()) return refuse("a sector is needed");
    if (outputOption->count() > 0 && !find && !routing) return refuse("--output belongs to --find or --route");
    // An empty output means standard output to RunCommandLine, so an empty name given explicitly
    // must be refused here.
    if (outputOption->count() > 0 && cl.output.empty()) return refuse("--output needs a file name");
    if (cl.force && cl.output.empty()) return refuse("--force belongs to --output");
    if (routing) {
        cl.from = route[0];
        cl.to = route[1];
        // On a route, query carries the --through filter. Nothing is overwritten, since --find
        // together with --route was refused above; left empty, it means no filter.
        cl.query = through;
    }
    cl.mode = find ? CommandLine::Mode::Find : routing ? CommandLine::Mode::Route : CommandLine::Mode::Window;
    return cl;
}

namespace {
int Answer(const CommandLine& cl, std::ostream& out, std::ostream& err);
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.stop) return frame::Answer(kProgram, cl.stop, out, err);
    if (cl.mode == CommandLine::Mode::Window) return frame::kDone;
    if (cl.output.empty()) return Answer(cl, out, err);
    const Existing existing = cl.force ? Existing::Replace : Existing::Refuse;
    // Asked before the search, so a refused file costs no waiting. The same choice is passed on
    // again when the file is written.
    if (existing == Existing::Refuse && WouldReplace(cl.output)) {
        err << "locatrix: " << cl.output << " already exists; --force replaces it\n";
        return 1;
    }
    // The CSV is collected in memory first: when Answer fails, its status is returned before the
    // output file is touched.
    std::ostringstream csv;
    const int status = Answer(cl, csv, err);
    if (status != 0) return status;
    try {
        WriteOutputFile(cl.output, csv.view(), existing);
    } catch (const IoError& e) {
        err << "locatrix: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

namespace {
// Returns 2 for a query that cannot be parsed, 1 for a failure while answering and 0 otherwise.
int Answer(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.mode == CommandLine::Mode::Events) {
        std::string error;
        const auto query = ParseEventQuery(cl.events, error);
        if (!query) {
            err << "locatrix: " << error << "\n";
            return 2;
        }
        try {
            const Chronicle chronicle = ReadChronicle(cl.sector);
            // Only a notice: the CSV is still written and the status stays 0.
            if (chronicle.empty()) err << "locatrix: " << cl.sector << " has no chronicle (polisium writes one)\n";
            WriteEventsCsv(out, cl.sector, chronicle, *query);
        } catch (const std::exception& e) {
            err << "locatrix: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    // The query is checked before the sector is read: a typo costs no waiting.
    std::optional<Query> query;
    // A search always parses its query, even an empty one, so *query is valid wherever the mode is
    // Find. A route parses only a filter that was given.
    if (cl.mode == CommandLine::Mode::Find || !cl.query.empty()) {
        Parsed parsed = ParseQuery(cl.query);
        if (parsed.error) {
            err << "locatrix: " << parsed.error->message() << "\n";
            return 2;
        }
        query = std::move(parsed.query);
    }
    try {
        // A query that needs no index is answered in one pass over the files.
        if (cl.mode == CommandLine::Mode::Find && CanScan(*query)) {
            ScanToCsv(cl.sector, *query, out);
            return 0;
        }
        const bool forRoute = cl.mode == CommandLine::Mode::Route;
        // A route without a filter has no query to judge by and asks for neither optional part of
        // the index.
        const IndexParts parts = query ? PartsFor(*query, forRoute) : IndexParts{false, false};
        const SectorIndex ix = OpenSectorIndex(cl.sector, parts);
        if (cl.mode == CommandLine::Mode::Find) {
            const SearchResult result = RunQuery(ix, *query);
            if (!result.error.empty()) {
                err << "locatrix: " << result.error << "\n";
                return 1;
            }
            WriteResultCsv(out, ix, *query, result);
            return 0;
        }
        const SystemChoice from = ChooseSystem(ix, cl.from), to = ChooseSystem(ix, cl.to);
        // Both names are resolved first, then judged in order, so when both are wrong the message
        // is about FROM. A negative system number marks a failed choice.
        for (const SystemChoice& end : {from, to}) {
            if (end.system < 0) {
                err << "locatrix: " << end.error << "\n";
                return 1;
            }
        }
        // Stays empty without --prefer-lanes, and also when the sector has no trade; the second
        // case gives a notice and still finds a route.
        std::optional<Lanes> lanes;
        if (cl.preferLanes) {
            if (ix.tradeWorlds.empty())
                err << "locatrix: " << cl.sector << " has no current trade (polisium --trade computes it): the route "
                    << "is the shortest\n";
            else
                lanes = LanesOf(ix.tradeLanes);
        }
        // Null stands for no filter and for no lanes. The pointers reach into the optionals above,
        // which outlive the call.
        const Route route = FindRoute(ix, from.system, to.system, cl.jump, query ? &*query : nullptr, lanes ? &*lanes : nullptr);
        if (!route.error.empty()) {
            err << "locatrix: " << route.error << "\n";
            return 1;
        }
        WriteRouteCsv(out, ix, route);
        return 0;
    } catch (const IoError& e) {
        err << "locatrix: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

}  // namespace locatrix
