/*
 * Writes a sector's chronicle as an HTML page and a Markdown file with the same events. The walked
 * systems are ignored: all the work happens in finish(), which reads the chronicle, goes through
 * its events once while building both texts side by side, and then saves them. Headings depend on
 * the order of the events, since a new one starts whenever the year changes or the present turn is
 * passed.
 */
#include "chartout/export/chronicle.h"

#include <fmt/format.h>

#include <filesystem>

#include "display/chronicle_text.h"
#include "sector/chronicle.h"
#include "tharnex/document.h"

namespace chartout {

namespace {

std::string Html(std::string_view text) { return tharnex::HtmlEscape(text); }

// Markdown takes these as markup at the start of a line or around words.
std::string Markdown(std::string_view text) {
    // Escapes these characters wherever they stand, so "a_b" becomes "a\_b".
    std::string out;
    for (const char c : text) {
        if (c == '*' || c == '_' || c == '`' || c == '[' || c == ']' || c == '#' || c == '\\' || c == '<') out += '\\';
        out += c;
    }
    return out;
}

class ChronicleWriter final : public Writer {
public:
    ChronicleWriter(const ExportOptions& o, std::string sectorName)
        : base_(o.sector), name_(std::move(sectorName)),
          stem_((std::filesystem::path(o.outDir) / StemOf(o.sector)).string()) {}
    void system(const WalkedSystem&) override {}
    void finish(ExportReport& report) override {
        const Chronicle c = ReadChronicle(base_);
        // Without events there is only a warning, and neither file is created.
        if (c.empty()) {
            report.warnings.push_back(base_ + " has no chronicle: polisium writes one with the civilisations");
            return;
        }
        const auto names = display::SectorChronicleNames(base_);
        const Calendar& cal = c.calendar;
        // The file stem stands in when the sector has no name.
        const std::string title = "Chronicle of " + (name_.empty() ? StemOf(base_) : name_);
        const std::string span = fmt::format("Years {} to {}; the present is {} (turn {} of {}, {} years a turn).",
                                             cal.yearOf(0), cal.yearOf(cal.turns), cal.present_year, cal.present_turn,
                                             cal.turns, cal.turn_years);
        std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Html(title) +
                           "</title>\n<style>body{font-family:sans-serif;max-width:60em;margin:auto}"
                           "h2{border-bottom:1px solid #ccc}.kind{color:#666}</style></head><body>\n<h1>" +
                           Html(title) + "</h1>\n<p>" + Html(span) + "</p>\n";
        std::string md = "# " + Markdown(title) + "\n\n" + Markdown(span) + "\n";
        // `open` says that an HTML list is waiting for its closing tag; `year` means something
        // only while it is true.
        int year = 0;
        bool open = false, future = false;
        for (const Event& e : c.events) {
            // Entered once, at the first event after the present turn: with present turn 10, turn
            // 10 still belongs to the past and turn 11 starts the future. Clearing `open` forces a
            // fresh year heading below, even if the year is the same as before.
            if (e.turn > cal.present_turn && !future) {
                if (open) html += "</ul>\n";
                html += "<h2>The future</h2>\n";
                md += "\n## The future\n";
                future = true;
                open = false;
            }
            if (!open || e.year != year) {
                if (open) html += "</ul>\n";
                html += fmt::format("<h3>{}</h3>\n<ul>\n", e.year);
                md += fmt::format("\n### {}\n\n", e.year);
                year = e.year;
                open = true;
            }
            const std::string text = display::EventText(e, *names);
            html += fmt::format("<li><span class=\"kind\">{}:</span> {}</li>\n", Html(display::EventTitle(e.kind)), Html(text));
            md += fmt::format("- *{}:* {}\n", Markdown(display::EventTitle(e.kind)), Markdown(text));
        }
        // The last list has no following heading to close it.
        if (open) html += "</ul>\n";
        html += "</body></html>\n";
        // Pairs each suffix with a pointer, so the finished texts are not copied.
        for (const auto& [suffix, text] : {std::pair{"_chronicle.html", &html}, std::pair{"_chronicle.md", &md}}) {
            OutFile file(stem_ + suffix);
            file.write(*text);
            file.commit();
            report.written.push_back(fmt::format("{}: {} events", file.path(), c.events.size()));
        }
    }

private:
    std::string base_, name_, stem_;
};

}  // namespace

std::unique_ptr<Writer> MakeChronicleWriter(const ExportOptions& o, const std::string& sectorName) {
    return std::make_unique<ChronicleWriter>(o, sectorName);
}

}  // namespace chartout
