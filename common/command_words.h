#pragma once
// Kept for marchant until its command line moves onto ui/frame; the other programs use the frame.
// What every sibling program's command line shares: --help, -h and --version end the parse
// wherever they stand, and help, the version and a bad command line are answered alike (the
// text on the right stream, exit status 0 or 2). A program's CommandLine has a `mode` with
// Help, Version and Error, and an `error` text.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "common/version.h"

// Sets the mode for a word that ends the parse; false for any other word.
template <typename CommandLine>
bool TakeStopWord(const std::string& word, CommandLine& cl) {
    using Mode = typename CommandLine::Mode;
    if (word == "--help" || word == "-h") cl.mode = Mode::Help;
    else if (word == "--version") cl.mode = Mode::Version;
    else return false;
    return true;
}

// The exit status for help, the version and a bad command line; nothing for the modes the
// program runs itself.
template <typename CommandLine>
std::optional<int> AnswerStopModes(const CommandLine& cl, std::string_view program, std::string_view usage,
                                   std::ostream& out, std::ostream& err) {
    using Mode = typename CommandLine::Mode;
    if (cl.mode == Mode::Help) {
        out << usage;
        return 0;
    }
    if (cl.mode == Mode::Version) {
        out << program << " " << kVersion << "\n";
        return 0;
    }
    if (cl.mode == Mode::Error) {
        err << program << ": " << cl.error << "\n" << usage;
        return 2;
    }
    return std::nullopt;
}
