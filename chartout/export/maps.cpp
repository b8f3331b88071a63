/*
 * Parses the map settings string and draws the map formats with one writer class, told apart by
 * its Kind. The writer ignores the systems the walk hands it: all its work happens in finish(),
 * which loads the chart data itself, narrows it to the region and writes a drawing, a PDF or
 * sector files. ParseMapSettings is the one gate for the string; the command line and the window
 * call it to check the text, the writer to get the values. The Make functions at the end differ
 * only in the Kind they pass.
 */
#include "chartout/export/maps.h"

#include <QGuiApplication>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "sector/chronicle.h"
#include "starmap/chart_output.h"
#include "tharnex/history.h"
#include "starmap/interchange.h"

namespace chartout {

namespace {

// Empty parts are kept: "a,,b" gives three parts and "a," gives two, the last one empty. The loop
// runs while start equals the size so that this last part is not lost. ParseMapSettings therefore
// refuses a trailing comma instead of overlooking it.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The whole text must be the number, so "8mm", " 8" and "+8" fail. A failed call may still have
// changed out ("8mm" stores 8), so callers must discard the target when this returns false.
template <typename T>
bool Number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end;
}

enum class Kind { Svg, Png, Poster, Booklet, SectorFile };

// Painting text needs a GUI application; the command line has none and needs no screen.
void EnsureGuiApplication() {
    // An application that can already paint is reused.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Qt allows one application object per process, so a GUI one cannot be added beside a plain
    // QCoreApplication.
    if (QCoreApplication::instance()) throw IoError("draw", "map", "a program without a GUI application cannot draw maps");
    // A platform already chosen in the environment wins over offscreen drawing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the life of the application object, so they must be
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "chartout";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
}

class MapWriter : public Writer {
public:
    MapWriter(Kind kind, const ExportOptions& o) : kind_(kind), options_(o) {
        std::string error;
        // RunExport makes its writers before the walk, so a bad settings string fails here at once
        // and not after the whole sector has been read.
        const auto s = ParseMapSettings(o.map, error);
        if (!s) throw IoError("read", "--map", error);
        settings_ = *s;
    }
    void system(const WalkedSystem&) override {}
    void finish(ExportReport& report) override {
        // Sector files hold no painted text, so they are written without a GUI application.
        if (kind_ != Kind::SectorFile) EnsureGuiApplication();
        chart::ChartData data = Load();
        const std::string stem = (std::filesystem::path(options_.outDir) / StemOf(options_.sector)).string();
        chart::ChartStyle style;
        style.grid = settings_.squares ? chart::Grid::kSquare : chart::Grid::kHex;
        style.cell = settings_.cell;
        style.jump = settings_.jump;
        style.subsectors = {settings_.subCols, settings_.subRows};
        style.profiles = settings_.profiles;
        std::string error;
        switch (kind_) {
            case Kind::Svg: {
                const auto path = stem + "_map.svg";
                chart::WriteSvg(path, chart::PrepareChart(data, style, nullptr));
                report.written.push_back(fmt::format("{}: {} systems", path, data.systems.size()));
                break;
            }
            case Kind::Png: {
                const auto path = stem + "_map.png";
                chart::WritePng(path, chart::PrepareChart(data, style, nullptr), {}, settings_.width);
                report.written.push_back(fmt::format("{}: {} systems", path, data.systems.size()));
                break;
            }
            case Kind::Poster: {
                chart::PosterOptions poster;
                // The paper names can be dereferenced unchecked because a name given in the
                // settings went through the same ParsePaper in ParseMapSettings, which refuses the
                // string otherwise.
                poster.paper = *chart::ParsePaper(settings_.paper, error);
                poster.tiled = !settings_.tile.empty();
                if (poster.tiled) poster.tile = *chart::ParsePaper(settings_.tile, error);
                const auto path = stem + "_poster.pdf";
                const int pages = chart::WritePoster(path, data, style, poster);
                report.written.push_back(fmt::format("{}: {} page{}", path, pages, pages == 1 ? "" : "s"));
                break;
            }
            case Kind::Booklet: {
                chart::BookletOptions booklet;
                booklet.paper = *chart::ParsePaper(settings_.bookletPaper, error);
                const auto path = stem + "_booklet.pdf";
                const int pages = chart::WriteBooklet(path, data, style, booklet);
                report.written.push_back(fmt::format("{}: {} pages", path, pages));
                break;
            }
            case Kind::SectorFile: {
                // This may write several files or none, so each gets its own line in the report
                // and an empty list becomes a warning.
                const auto files = chart::WriteInterchange(data, options_.outDir, StemOf(options_.sector));
                for (const auto& f : files) report.written.push_back(fmt::format("{}: {} systems", f.path, f.systems));
                if (files.empty()) report.warnings.push_back("no systems, so no sector file was written");
                break;
            }
        }
    }

private:
    // The map's systems inside the region; a box also fixes the grid's edges and a cube's slab.
    chart::ChartData Load() const {
        const Region& r = options_.region;
        chart::Slab slab;
        // For a box the z range is applied while loading. A sphere loads every height and is cut
        // by the contains() test further down.
        if (r.kind == Region::Kind::Box) slab = {r.lo[2], r.hi[2]};
        chart::ChartData data;
        if (settings_.year) {
            const Chronicle chronicle = ReadChronicle(options_.sector);
            if (chronicle.empty())
                throw IoError("read", options_.sector + ext::Chr, "the sector has no chronicle, so year= cannot be shown");
            // The year is turned into a turn and the title takes its year back from that turn, so
            // the label names the turn really drawn. The colonies of that turn stand in for the
            // stored ones.
            const int turn = chronicle.calendar.turnOfYear(*settings_.year);
            const std::vector<ColonyRecord> colonies = tharnex::ColoniesAt(chronicle, turn);
            data = chart::LoadChart(options_.sector, slab, &colonies);
            data.sector_name += fmt::format(", year {}", chronicle.calendar.yearOf(turn));
        } else {
            data = chart::LoadChart(options_.sector, slab);
        }
        if (r.kind == Region::Kind::All) return data;
        std::erase_if(data.systems, [&](const chart::ChartSystem& s) { return !r.contains(s.x, s.y, s.z); });
        if (r.kind == Region::Kind::Box) {
            // The edges are the box's own even where it is empty: with x from 0 to 31 and systems
            // only between 5 and 20, the map still spans 0 to 31.
            data.minX = static_cast<int16_t>(r.lo[0]), data.maxX = static_cast<int16_t>(r.hi[0]);
            data.minY = static_cast<int16_t>(r.lo[1]), data.maxY = static_cast<int16_t>(r.hi[1]);
        } else if (!data.systems.empty()) {
            // For a sphere the edges shrink to the systems left, starting from the first one. If
            // none are left, the loaded edges stay.
            data.minX = data.maxX = data.systems[0].x, data.minY = data.maxY = data.systems[0].y;
            for (const auto& s : data.systems) {
                data.minX = std::min(data.minX, s.x), data.maxX = std::max(data.maxX, s.x);
                data.minY = std::min(data.minY, s.y), data.maxY = std::max(data.maxY, s.y);
            }
        }
        return data;
    }

    Kind kind_;
    ExportOptions options_;
    MapSettings settings_;
};

}  // namespace

std::string MapSettingsHelp() {
    return "grid=hex|square, cell=MM (hex side, default 8), jump=PC (jump lanes), subsector=CxR (default 8x10),\n"
           "          profiles=1, paper=A0..A6|Letter|Legal|Tabloid|WxH (poster, default A1), tile=A4|Letter (tiled poster),\n"
           "          booklet=PAPER (default A4), width=PX (PNG), year=Y (borders and colonies of that year of the chronicle)";
}

// Starts from the defaults and changes only what the text names, so an empty text is valid. Parts
// are taken from left to right and a repeated key overrides the earlier one: "jump=2,jump=4" gives
// 4. The first bad part ends the parse, and the half-filled settings are dropped with it.
std::optional<MapSettings> ParseMapSettings(const std::string& text, std::string& error) {
    MapSettings s;
    if (text.empty()) return s;
    for (const std::string& part : Split(text, ',')) {
        const size_t eq = part.find('=');
        const std::string key = part.substr(0, eq), value = eq == std::string::npos ? "" : part.substr(eq + 1);
        bool ok = eq != std::string::npos;
        std::string paperError;
        // A part without an equals sign skips the key tests and is reported as a bad setting, even
        // when its key is unknown.
        if (!ok) {
        } else if (key == "grid") {
            ok = value == "hex" || value == "square";
            s.squares = value == "square";
        } else if (key == "cell") {
            ok = Number(value, s.cell) && s.cell >= 2 && s.cell <= 100;
        } else if (key == "jump") {
            ok = Number(value, s.jump) && s.jump >= 0 && s.jump <= 6;
        } else if (key == "subsector") {
            const auto x = value.find('x');
            // Columns come first: "8x10" is 8 columns by 10 rows. Both must be from 1 to 40.
            ok = x != std::string::npos && Number(value.substr(0, x), s.subCols) && Number(value.substr(x + 1), s.subRows) &&
                 s.subCols >= 1 && s.subRows >= 1 && s.subCols <= 40 && s.subRows <= 40;
        } else if (key == "profiles") {
            ok = value == "0" || value == "1";
            s.profiles = value == "1";
        } else if (key == "paper" || key == "tile" || key == "booklet") {
            // The three paper keys share one check, and the chained choice below picks the field
            // to store into. A wrong name is stored too, but the failure below discards the
            // settings.
            ok = chart::ParsePaper(value, paperError).has_value();
            (key == "paper" ? s.paper : key == "tile" ? s.tile : s.bookletPaper) = value;
        } else if (key == "year") {
            int year = 0;
            ok = Number(value, year);
            // Any whole number is taken here; whether the sector has a chronicle is found out only
            // when the map is loaded.
            s.year = year;
        } else if (key == "width") {
            ok = Number(value, s.width) && s.width >= 16 && s.width <= 32767;
        } else {
            error = fmt::format("unknown map setting \"{}\" ({})", key, "grid, cell, jump, subsector, profiles, paper, tile, booklet, width, year");
            return std::nullopt;
        }
        if (!ok) {
            // ParsePaper's own message is preferred, as it concerns the paper name itself; other
            // keys get the general text with the offending part quoted.
            error = paperError.empty() ? fmt::format("bad map setting \"{}\"", part) : paperError;
            return std::nullopt;
        }
    }
    return s;
}

// The display name passed in is not used: the map's title comes from the sector name in the loaded
// chart data.
std::unique_ptr<Writer> MakeMapSvgWriter(const ExportOptions& o, const std::string&) { return std::make_unique<MapWriter>(Kind::Svg, o); }
std::unique_ptr<Writer> MakeMapPngWriter(const ExportOptions& o, const std::string&) { return std::make_unique<MapWriter>(Kind::Png, o); }
std::unique_ptr<Writer> MakePosterWriter(const ExportOptions& o, const std::string&) { return std::make_unique<MapWriter>(Kind::Poster, o); }
std::unique_ptr<Writer> MakeBookletWriter(const ExportOptions& o, const std::string&) { return std::make_unique<MapWriter>(Kind::Booklet, o); }
std::unique_ptr<Writer> MakeSectorFileWriter(const ExportOptions& o, const std::string&) {
    return std::make_unique<MapWriter>(Kind::SectorFile, o);
}

}  // namespace chartout
