#pragma once
// The command line of every program: one parser (CLI11) set up the same way, with the same
// common options (--help, --version, --settings, --at, --force, --quiet, --progress), the same
// help layout ending with the exit statuses, and sector and path arguments made absolute while
// parsing, before anything can change the current directory.
#include <CLI/CLI.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "ui/frame/program.h"
#include "ui/frame/text_progress.h"

namespace frame {

// A parse that ends the program before its work: help, the version, or a bad command line.
struct Stop {
    enum class Kind { None, Help, Version, Error };
    Kind kind = Kind::None;
    std::string text;  // the help or version text, or what is wrong
    explicit operator bool() const { return kind != Kind::None; }
};

// The arguments after the program's name.
std::vector<std::string> Arguments(int argc, char** argv);

// A parser with the family's help layout, --help/-h, --version and the exit statuses in the
// footer (after the program's own footer lines, when it has any).
std::unique_ptr<CLI::App> MakeParser(const Identity& program, const std::string& description,
                                     const std::string& footer = {});
// Parses args (without the program's name); --opt=value and "--" work as usual.
Stop Parse(CLI::App& parser, std::vector<std::string> args);
// A bad command line found after parsing (options that do not go together).
Stop Refuse(std::string why);
// Prints a stop: help and version on out (status 0), an error on err (status 2).
int Answer(const Identity& program, const Stop& stop, std::ostream& out, std::ostream& err);

// The base name of a sector given as BASE or BASE.sun, made absolute.
std::string SectorArgument(const std::string& text);
// A path made absolute from the current directory.
std::string PathArgument(const std::string& text);

// SECTOR, optional: a sector to read (its .sun file must exist) or to write (may be missing).
enum class SectorUse { Read, Write };
CLI::Option* AddSector(CLI::App& parser, std::string& into, SectorUse use, const std::string& help);
// A positional or option holding a path (an output folder …), made absolute.
CLI::Option* AddPath(CLI::App& parser, const std::string& name, std::string& into, const std::string& help);
// --settings FILE: the settings file to read instead of the program's own vandor.ini (--ini, the
// older spelling, works too).
CLI::Option* AddSettings(CLI::App& parser, std::string& into);
// --at X,Y,Z: coordinates in parsecs (--origin, the older spelling, works too).
CLI::Option* AddCoordinates(CLI::App& parser, std::string& into, const std::string& help);
// --force: replace what exists (what it replaces is said in help).
CLI::Option* AddForce(CLI::App& parser, bool& into, const std::string& help);
// --quiet and --progress: the text progress bar of long batch work.
void AddProgressOptions(CLI::App& parser, ProgressOptions& into);
// An old spelling kept working for scripts, not shown in --help.
void AddHiddenAlias(CLI::App& parser, const std::string& name, std::string& into);

}  // namespace frame
