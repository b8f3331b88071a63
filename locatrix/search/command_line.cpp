/*
 * Turns program arguments into a CommandLine, then answers find and route requests from it as CSV.
 * ParseCommandLine reads the words one by one and checks their combinations after the loop, so
 * options may come in a different order; a mistake comes back as mode Error with its text.
 * RunCommandLine takes that result, parses the query, and either scans the files or opens an index
 * with just the parts the query needs.
 */
#include "locatrix/search/command_line.h"

#include <charconv>
#include <cmath>

#include "common/command_words.h"
#include "common/errors.h"
#include "locatrix/search/index.h"
#include "locatrix/search/query.h"
#include "locatrix/search/route.h"
#include "locatrix/search/scan.h"
#include "locatrix/search/search.h"
#include "locatrix/search/tables_out.h"
#include "sector/sector_base.h"

namespace locatrix {
namespace {

// A system by record number, or by its name (case-insensitive); -1 when none.
int32_t FindSystem(const SectorIndex& ix, const std::string& text) {
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Text that is an integer from end to end counts as a record number and is not tried as a
    // name, so a system named 42 is reached by its record number alone. Something like 12a, or a
    // number too large for int64_t, falls through to the names.
    if (ec == std::errc() && end == text.data() + text.size()) return n >= 0 && n < ix.systemCount() ? static_cast<int32_t>(n) : -1;
    const std::string wanted = Folded(text);
    // The map has no set order, so when several systems share a folded name, which one is returned
    // is unspecified.
    for (const auto& [s, name] : ix.systemNames)
        if (Folded(name) == wanted && !wanted.empty()) return s;
    return -1;
}

}  // namespace

std::string UsageText() {
    return "usage: locatrix [SECTOR]\n"
           "       locatrix --find \"QUERY\" SECTOR\n"
           "       locatrix --route FROM TO --jump J [--through \"QUERY\"] SECTOR\n"
           "  QUERY   words NAME=VALUE, as in: type=Ocean temperature=0..30 within=6:system:12\n"
           "  FROM TO systems by record number or name\n"
           "  J       longest jump in parsecs\n"
           "  SECTOR  the sector's base name (or its .sun file)\n"
           "Results are CSV on standard output. The query words are described in the documentation.\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::vector<std::string> positional;
    bool find = false, route = false, jump = false, through = false;
    // Returns a copy of cl, so a mistake can end the parsing in one statement; fields filled
    // before it stay as they were.
    auto fail = [&](std::string msg) {
        cl.mode = CommandLine::Mode::Error;
        cl.error = std::move(msg);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (TakeStopWord(a, cl)) return cl;
        if (a == "--find" || a == "--through" || a == "--jump") {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            // The next word is taken as the value whatever it looks like, so --jump -3 reaches the
            // number check instead of being called an unknown option.
            const std::string& v = args[++i];
            if (a == "--jump") {
                double j = 0;
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), j);
                // from_chars also reads inf and nan: !(j > 0) turns away nan, which a plain j <= 0
                // would let through, and isfinite turns away inf. The test of end rejects
                // leftovers, as in 2.5pc.
                if (ec != std::errc() || end != v.data() + v.size() || !(j > 0) || !std::isfinite(j))
                    return fail("--jump needs a number of parsecs above 0, got \"" + v + "\"");
                cl.jump = j;
                jump = true;
            } else {
                // Both options share cl.query; the separate flags let the checks after the loop
                // refuse the two together.
                cl.query = v;
                (a == "--find" ? find : through) = true;
            }
            continue;
        }
        if (a == "--route") {
            // With --route as word 0 and one word after it, 0 + 2 >= 2 holds and the request is
            // refused; three words pass.
            if (i + 2 >= args.size()) return fail("--route needs FROM and TO");
            cl.from = args[++i];
            cl.to = args[++i];
            route = true;
            continue;
        }
        // A lone - is not an option and is taken as the sector.
        if (a.size() > 1 && a[0] == '-') return fail("unknown option " + a);
        positional.push_back(a);
    }
    if (find && route) return fail("--find and --route cannot be used together");
    if (through && !route) return fail("--through belongs to --route");
    if (jump && !route) return fail("--jump belongs to --route");
    if (route && !jump) return fail("--route needs --jump J");
    if (positional.size() > 1) return fail("only one sector can be given");
    if (!positional.empty()) cl.sector = SectorBaseOf(positional.front());
    if ((find || route) && cl.sector.empty()) return fail("a sector is needed");
    // With neither find nor route the mode is Window, where the sector may be empty.
    cl.mode = find ? CommandLine::Mode::Find : route ? CommandLine::Mode::Route : CommandLine::Mode::Window;
    return cl;
}

int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (const auto status = AnswerStopModes(cl, "locatrix", UsageText(), out, err)) return *status;
    if (cl.mode == CommandLine::Mode::Window) return 0;
    // The query is checked before the sector is read: a typo costs no waiting.
    std::optional<Query> query;
    // An empty --find text is still parsed, while an empty --through counts as no filter. Past
    // this block query is set in Find mode, which the dereferences below rely on.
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
        // A route without a query asks for neither moons nor verdicts, so the index is opened
        // without them.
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
        const int32_t from = FindSystem(ix, cl.from), to = FindSystem(ix, cl.to);
        // Both ends are looked up before this test; when both are unknown, FROM is the one
        // reported.
        for (const auto& [text, s] : {std::pair{cl.from, from}, std::pair{cl.to, to}}) {
            if (s < 0) {
                err << "locatrix: there is no system \"" << text << "\" in the sector\n";
                return 1;
            }
        }
        const Route route = FindRoute(ix, from, to, cl.jump, query ? &*query : nullptr);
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

}  // namespace locatrix
