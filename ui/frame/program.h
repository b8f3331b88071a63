#pragma once
// What every program of the family is known by, and the exit statuses they all share.
#include <string>
#include <string_view>

namespace frame {

// Exit statuses, the same in every program and listed in every --help.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kBadArguments = 2;
inline constexpr int kInterruptedBase = 128;  // plus the signal: 130 for Ctrl+C, 143 for SIGTERM

struct Identity {
    std::string_view name;       // the command; every message of the program starts with it
    std::string_view title;      // the application's name on the desktop
    std::string_view desktopId;  // desktop entry and icon name; empty for a program without a window
    std::string_view summary;    // one line: what the program does (--help, the manual page)
    std::string_view batchForm;  // how to do the work without a window, for a windowed program that can
};

// "chartout 1.6.0"
std::string VersionLine(const Identity& program);

// Why a window cannot open here, or empty when it can. Qt aborts the process when its platform
// finds no display, so the frame asks first. get reads an environment variable (empty: unset).
std::string MissingDisplay(std::string (*get)(const char* name));
std::string MissingDisplay();

// The message for a windowed program started without a display.
std::string NoDisplayMessage(const Identity& program, std::string_view reason);

}  // namespace frame
