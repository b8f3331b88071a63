#pragma once
// vandor-cli's subcommands: the outputs that otherwise need a window (system and alien logs,
// the sector report, the colonies report) and the sector merger, each a call into the library
// or the utilities that the dialogs use.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

struct OutputCommands {
    CLI::App* log = nullptr;
    CLI::App* alienLog = nullptr;
    CLI::App* report = nullptr;
    CLI::App* coloniesReport = nullptr;
    CLI::App* merge = nullptr;

    // Filled by the parser.
    std::string base, output, addBase, ruleSet = "Standard";
    int64_t system = 0;
    int64_t race = 0;
    bool html = false;
    bool force = false;
    bool noSystems = false, noRaces = false, noSummary = false, noEmpires = false;
};

// Registers the subcommands on the program's parser; the returned handles stay valid as long
// as `app`.
void AddOutputCommands(CLI::App& app, OutputCommands& commands);

// Runs the subcommand that was parsed, if any: the exit status, or -1 when none was given.
// Messages go to standard error.
int RunOutputCommand(const OutputCommands& commands);
