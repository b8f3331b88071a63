#pragma once
// The browser's command line: browser [--page PAGE --record N] [SECTOR].
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

#include "browser/session.h"

struct BrowserCommand {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    std::optional<std::string> sector;  // base name; a ".sun" file name loses its extension
    std::optional<PageKind> page;       // none: the Planets page, as a normal start shows
    std::optional<int32_t> record;      // 0-based, as the Go box takes it
    QString text;                       // help or version text, or the error
};

// arguments includes the program name first, as QCoreApplication::arguments() gives them.
BrowserCommand ParseBrowserCommandLine(const QStringList& arguments);
