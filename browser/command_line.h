#pragma once
// The browser's command line: browser [--page PAGE --record N] [SECTOR].
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "browser/session.h"
#include "ui/frame/command_line.h"

inline constexpr frame::Identity kBrowser{"browser", "Quillon Browser", "org.quillon.browser",
                                          "show a generated star sector page by page", ""};

struct BrowserCommand {
    frame::Stop stop;
    std::optional<std::string> sector;  // absolute base name; a ".sun" file name loses its extension
    std::optional<PageKind> page;       // none: the Planets page, as a normal start shows
    std::optional<int32_t> record;      // 0-based, as the Go box takes it
    bool windowed() const { return true; }
};

BrowserCommand ParseBrowserCommandLine(const std::vector<std::string>& args);
