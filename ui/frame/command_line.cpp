/*
 * Builds a CLI11 parser with a shared help layout, adds common options to it and turns the outcome
 * of a parse into text and an exit status. A program calls MakeParser, binds its variables through
 * the Add functions, then hands the result of Arguments to Parse. Parse reports help, version and
 * errors as a Stop instead of exiting, and Answer prints that Stop and gives the status to return.
 * Bound variables are filled during Parse, so they must still be alive then. Sector and path
 * values are made absolute in the same step.
 */
#include "ui/frame/command_line.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "sector/sector_base.h"

namespace frame {
namespace {

// Old spellings of options keep working but stay out of --help. (CLI11's hidden group would also
// hide the option's name from its own error messages.)
constexpr const char* kAliasGroup = "Older spellings";

// MakeParser puts this at the end of each footer, so it must agree with the statuses Answer
// returns.
constexpr const char* kExitStatuses =
    "Exit status: 0 done; 1 failed (the message says why); 2 bad arguments; "
    "130 or 143 interrupted by Ctrl+C or SIGTERM.";

// CLI11's own layout shows value types with their checks ("INT:INT in [0 - 100]") and defaults
// in brackets; ours shows a value's name and the default in words, which reads well in a
// manual page too.
class Layout final : public CLI::Formatter {
public:
    // An empty string drops the whole group from the help, while its options still parse.
    std::string make_group(std::string group, bool is_positional, std::vector<const CLI::Option*> opts) const override {
        if (group == kAliasGroup) return {};
        return CLI::Formatter::make_group(std::move(group), is_positional, std::move(opts));
    }
    std::string make_option_opts(const CLI::Option* opt) const override {
        // An option with neither long nor short names is positional. Its name already stands in
        // the help, so adding a value name would print SECTOR twice.
        const bool positional = opt->get_lnames().empty() && opt->get_snames().empty();
        if (positional) return {};
        // A text set by option_text wins over the type, which is how --at shows X,Y,Z instead of
        // VALUE.
        if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
        std::string type = opt->get_type_name();
        if (type.empty()) return {};  // a flag
        // Cuts off the checks: "INT:INT in [0 - 100]" becomes "INT" and then "N". Without a colon,
        // find gives npos and the whole name is kept.
        type = type.substr(0, type.find(':'));
        if (type == "INT" || type == "UINT") type = "N";
        else if (type == "FLOAT") type = "X";
        else if (type == "TEXT") type = "VALUE";
        return " " + type;
    }
    std::string make_option_desc(const CLI::Option* opt) const override {
        std::string desc = opt->get_description();
        // The type test keeps defaults off flags, which have no type name.
        if (!opt->get_default_str().empty() && !opt->get_type_name().empty()) desc += " (default " + opt->get_default_str() + ")";
        return desc;
    }
};

// Works on the text alone once the current directory is known, so the file need not exist and
// symbolic links are not resolved: from /home/u, "out/../a" gives /home/u/a. If the lookup fails,
// the text comes back unchanged.
std::string Absolute(const std::string& text) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(text, ec);
    return ec ? text : absolute.lexically_normal().string();
}

}  // namespace

// Needs argc of at least 1; with just the program's name both ends meet and the list is empty.
std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

std::unique_ptr<CLI::App> MakeParser(const Identity& program, const std::string& description,
                                     const std::string& footer) {
    auto parser = std::make_unique<CLI::App>(description, std::string(program.name));
    parser->formatter(std::make_shared<Layout>());
    parser->get_formatter()->column_width(28);
    parser->set_help_flag("-h,--help", "print this help and exit");
    parser->set_version_flag("--version", VersionLine(program), "print the version and exit");
    // Subcommands take the program's --help and --version too.
    parser->fallthrough();
    parser->footer(footer.empty() ? std::string(kExitStatuses) : footer + "\n" + kExitStatuses);
    return parser;
}

Stop Parse(CLI::App& parser, std::vector<std::string> args) {
    std::reverse(args.begin(), args.end());  // CLI11 takes them last first
    try {
        parser.parse(args);
        return {};
    } catch (const CLI::CallForHelp&) {
        return {Stop::Kind::Help, parser.help()};
    } catch (const CLI::CallForAllHelp&) {
        return {Stop::Kind::Help, parser.help("", CLI::AppFormatMode::All)};
    } catch (const CLI::CallForVersion& e) {
        return {Stop::Kind::Version, std::string(e.what()) + "\n"};
    } catch (const CLI::ParseError& e) {
        // Must stay the last handler: CLI11's help and version exceptions derive from ParseError
        // too and would otherwise be reported as errors.
        return {Stop::Kind::Error, e.what()};
    }
}

Stop Refuse(std::string why) { return {Stop::Kind::Error, std::move(why)}; }

// Only prints and returns; leaving the program is up to the caller. A Stop of kind None prints
// nothing and yields kDone, so test the Stop before calling this if there is work left to do.
int Answer(const Identity& program, const Stop& stop, std::ostream& out, std::ostream& err) {
    switch (stop.kind) {
    case Stop::Kind::Help:
    case Stop::Kind::Version:
        out << stop.text;
        return kDone;
    case Stop::Kind::Error:
        err << program.name << ": " << stop.text << "\nRun with --help for the options.\n";
        return kBadArguments;
    case Stop::Kind::None:
        break;
    }
    return kDone;
}

// Empty text stays empty, so a caller can still tell that no sector was given. The base name is
// taken before the path is made absolute.
std::string SectorArgument(const std::string& text) { return text.empty() ? text : Absolute(SectorBaseOf(text)); }

std::string PathArgument(const std::string& text) { return text.empty() ? text : Absolute(text); }

CLI::Option* AddSector(CLI::App& parser, std::string& into, SectorUse use, const std::string& help) {
    CLI::Option* option = parser.add_option("SECTOR", into, help)->option_text("SECTOR");
    // The validator rewrites the text in place before it is stored; an empty return means success
    // and anything else is the error message.
    option->transform(CLI::Validator(
        [use](std::string& text) -> std::string {
            text = SectorArgument(text);
            std::error_code ec;
            // Runs on the absolute name, so both the test and the message show the full path. With
            // the error code, a failed lookup counts as a missing file instead of throwing. Write
            // skips the test, since the sector may not exist yet.
            if (use == SectorUse::Read && !std::filesystem::is_regular_file(text + ".sun", ec))
                return "no sector " + text + " (" + text + ".sun does not exist)";
            return {};
        },
        "", "sector"));
    return option;
}

CLI::Option* AddPath(CLI::App& parser, const std::string& name, std::string& into, const std::string& help) {
    CLI::Option* option = parser.add_option(name, into, help);
    option->transform(CLI::Validator(
        [](std::string& text) -> std::string {
            text = PathArgument(text);
            return {};
        },
        "", "path"));
    return option;
}

CLI::Option* AddSettings(CLI::App& parser, std::string& into) {
    CLI::Option* option = AddPath(parser, "--settings", into,
                                  "settings file to read instead of vandor.ini (beside the program, or in the "
                                  "user's config folder when installed)");
    // The transform from AddPath runs before this check, so ExistingFile tests the absolute path.
    option->option_text("FILE")->check(CLI::ExistingFile);
    // Both spellings fill the same string, but the returned option is --settings alone. Its count
    // stays zero when only --ini was given, so look at the string to learn whether a file was
    // named.
    AddPath(parser, "--ini", into, "the older spelling of --settings")->check(CLI::ExistingFile)->group(kAliasGroup);
    return option;
}

// The value is stored as typed; splitting it into three numbers is left to the caller.
CLI::Option* AddCoordinates(CLI::App& parser, std::string& into, const std::string& help) {
    AddHiddenAlias(parser, "--origin", into);  // the older spelling
    return parser.add_option("--at", into, help)->option_text("X,Y,Z");
}

CLI::Option* AddForce(CLI::App& parser, bool& into, const std::string& help) {
    return parser.add_flag("--force", into, help);
}

void AddProgressOptions(CLI::App& parser, ProgressOptions& into) {
    parser.add_flag("--quiet", into.quiet, "no progress bar (there is none either when standard error is not a terminal)");
    parser.add_flag("--progress", into.progress, "draw the progress bar even when standard error is not a terminal");
}

// The group is what hides it, through Layout::make_group. No path transform is attached, so an
// alias for a path goes through AddPath instead, as --ini does.
void AddHiddenAlias(CLI::App& parser, const std::string& name, std::string& into) {
    parser.add_option(name, into, "an older spelling")->group(kAliasGroup);
}

}  // namespace frame
