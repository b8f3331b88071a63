/*
 * Parses the browser's arguments into plain locals and copies a value into the command only when
 * it was given, so the caller can tell a missing option from one that repeats its default.
 */
#include "browser/command_line.h"

#include <map>

BrowserCommand ParseBrowserCommandLine(const std::vector<std::string>& args) {
    BrowserCommand c;
    std::string sector;
    PageKind page = PageKind::Planets;
    int32_t record = 0;
    auto parser = frame::MakeParser(kBrowser, "Shows a generated star sector page by page.");
    const std::map<std::string, PageKind> pages{{"planets", PageKind::Planets},
                                                {"moons", PageKind::Moons},
                                                {"stars", PageKind::Stars},
                                                {"aliens", PageKind::Aliens},
                                                {"colony", PageKind::Colony}};
    CLI::Option* pageOption = parser->add_option("--page", page, "page to show: planets, moons, stars, aliens or colony")
                                  ->option_text("PAGE")
                                  ->transform(CLI::CheckedTransformer(pages));
    CLI::Option* recordOption = parser->add_option("--record", record, "record number on that page, counted from 0")
                                    ->option_text("N")
                                    ->check(CLI::NonNegativeNumber);
    frame::AddSector(*parser, sector, frame::SectorUse::Read,
                     "sector to open: its .sun file or its base name; without it the browser asks for one");
    c.stop = frame::Parse(*parser, args);
    // Leaving here keeps sector, page and record unset, so a stopped command carries nothing but
    // its stop.
    if (c.stop) return c;
    if (!sector.empty()) c.sector = sector;
    // `--page planets` and no --page both leave the local at Planets; count() tells them apart,
    // and only the first sets c.page.
    if (pageOption->count() > 0) c.page = page;
    if (recordOption->count() > 0) c.record = record;
    // A page or record needs a sector to look in; a sector alone is accepted.
    if ((c.page || c.record) && !c.sector) c.stop = frame::Refuse("--page and --record need a SECTOR");
    return c;
}
