/*
 * Checks the finished chart files with independent programs instead of comparing them with stored
 * pictures. Marches writes a small sector, LoadChart reads it back, and the tests turn it into
 * SVG, PNG, poster and booklet. Shell runs the outside tools that validate, render or extract
 * text, and PdfInfo picks single values from their report, which are compared with the page counts
 * the writers return. The last test skips the files and looks at the label rectangles of a crowded
 * chart directly. A missing tool makes a test fail, not skip.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QBuffer>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "starmap/chart_output.h"
#include "tests/starmap/chart_fixture.h"

namespace {

using namespace chart;

// Runs a command; its standard output, and whether it ended with status 0.
std::pair<std::string, bool> Shell(const std::string& command) {
    std::string out;
    // Error output is merged in, so a failing check can show the tool's own message.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {"", false};
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // The output has been read to its end by now. The wait status is 0 only for a normal exit with
    // code 0.
    return {out, pclose(pipe) == 0};
}

std::string PdfInfo(const std::string& path, const std::string& key) {
    const auto [out, ok] = Shell("pdfinfo '" + path + "'");
    EXPECT_TRUE(ok) << out;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + ":", 0) == 0) {
            // Skips the colon and the padding: for the key "Pages", the line "Pages:     3" is
            // searched from position 6 and gives "3".
            const size_t at = line.find_first_not_of(' ', key.size() + 1);
            return line.substr(at);
        }
    return {};
}

// Systems in three of the four subsectors of a 16 x 20 grid (A, B and D), two powers, a capital.
std::string Marches(const TempDir& dir) {
    const std::string base = dir.file("marches");
    FlatSector f;
    // Races come first because their numbers, 0 and 1, are the owners given to the colonies below.
    const int elves = f.race("Elves"), dwarves = f.race("Dwarves");
    // This system and the next sit in opposite corners and stretch the map to 16 by 20. No system
    // has both x below 8 and y below 10, which leaves one subsector empty.
    f.add(0, 19, "Corner");
    f.add(15, 0, "Far Corner");
    f.add(10, 15, "Beacon");
    // Shares its row with the system in the very next column, so its long name has little room.
    const int a = f.add(2, 17, "Aldebaran Station");
    const int b = f.add(3, 17, "Brightwater");
    const int c = f.add(12, 4, "Cairn");
    f.colonise(a, elves, 40, starport::kExcellent, colony_class::kCapital);
    f.colonise(b, elves, 20, starport::kFair);
    f.colonise(c, dwarves, 25, starport::kPrimitive);
    f.write(base);
    return base;
}

TEST(ChartOutput, SvgIsValidXmlAndRenders) {
    TempDir dir;
    const ChartData data = LoadChart(Marches(dir));
    ChartStyle style;
    style.jump = 2;
    const PreparedChart chart = PrepareChart(data, style, nullptr);
    const std::string svg = dir.file("map.svg");
    WriteSvg(svg, chart);
    // Prints nothing but errors and fails if the file is not well-formed.
    auto [lint, valid] = Shell("xmllint --noout '" + svg + "'");
    EXPECT_TRUE(valid) << lint;
    auto [render, drawn] = Shell("rsvg-convert -o '" + dir.file("map.png") + "' '" + svg + "'");
    EXPECT_TRUE(drawn) << render;
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The long name beside a neighbour is cut short on the map.
    for (const char* name : {"Aldebaran", "Brightwater", "Cairn", "Elves", "Dwarves", "0103"})
        EXPECT_NE(text.find(name), std::string::npos) << name;

    const std::string png = dir.file("map800.png");
    WritePng(png, chart, {}, 800);
    // An image that cannot be loaded has width 0, so this also proves that the PNG is readable.
    EXPECT_EQ(QImage(QString::fromStdString(png)).width(), 800);
    // An excessive width has to be refused with an error.
    EXPECT_THROW(WritePng(dir.file("huge.png"), chart, {}, 40000), IoError);
}

TEST(ChartOutput, PosterOnOneSheetOrTiled) {
    TempDir dir;
    const ChartData data = LoadChart(Marches(dir));
    ChartStyle style;
    PosterOptions one;
    one.paper = QPageSize(QPageSize::A2);
    EXPECT_EQ(WritePoster(dir.file("one.pdf"), data, style, one), 1);
    EXPECT_EQ(PdfInfo(dir.file("one.pdf"), "Pages"), "1");
    EXPECT_NE(PdfInfo(dir.file("one.pdf"), "Page size").find("(A2)"), std::string::npos);

    PosterOptions tiles;
    tiles.tiled = true;
    tiles.tile = QPageSize(QPageSize::Letter);
    style.cell = 20;  // large enough to need several sheets
    const int pages = WritePoster(dir.file("tiles.pdf"), data, style, tiles);
    EXPECT_GT(pages, 3);
    // The returned number has to agree with the pages really in the file.
    EXPECT_EQ(PdfInfo(dir.file("tiles.pdf"), "Pages"), std::to_string(pages));
    EXPECT_NE(PdfInfo(dir.file("tiles.pdf"), "Page size").find("(letter)"), std::string::npos);
    // Renders just the second sheet, at low resolution to keep it quick, so a tile other than the
    // first is tried.
    auto [out, ok] = Shell("pdftoppm -r 30 -f 2 -l 2 -png '" + dir.file("tiles.pdf") + "' '" + dir.file("tile") + "'");
    EXPECT_TRUE(ok) << out;
}

TEST(ChartOutput, BookletHasAPagePerSubsectorWithSystems) {
    TempDir dir;
    const ChartData data = LoadChart(Marches(dir));
    BookletOptions options;
    const std::string pdf = dir.file("booklet.pdf");
    // Six systems lie in three subsectors, hence three pages; with empty ones included below it
    // becomes four.
    EXPECT_EQ(WriteBooklet(pdf, data, ChartStyle{}, options), 3);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "3");
    EXPECT_NE(PdfInfo(pdf, "Page size").find("(A4)"), std::string::npos);
    // Extracts the first page alone. Unlike the map, the page must carry the name "Aldebaran
    // Station" in full.
    auto [text, ok] = Shell("pdftotext -f 1 -l 1 '" + pdf + "' -");
    EXPECT_TRUE(ok);
    for (const char* word : {"subsector A", "Aldebaran Station", "Capital", "Elves", "0103"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    options.skipEmpty = false;
    EXPECT_EQ(WriteBooklet(pdf, data, ChartStyle{}, options), 4);
    // Page 4 exists only in the booklet just rewritten with the empty subsector.
    auto [image, drawn] = Shell("pdftoppm -r 40 -f 4 -l 4 -png '" + pdf + "' '" + dir.file("page") + "'");
    EXPECT_TRUE(drawn) << image;
}

// Every cell taken, every name long: the names placed never cover one another, whatever the
// device's fonts make of them.
TEST(ChartOutput, DenseMapLabelsNeverOverlap) {
    // Filled by hand without any sector files, so the extent has to be set by hand too.
    ChartData data;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 12; ++y) {
            ChartSystem s;
            s.record = static_cast<int32_t>(data.systems.size());
            s.x = static_cast<int16_t>(x), s.y = static_cast<int16_t>(y);
            // Every third diagonal gets the short name: 64 of the 192 systems, against 128 long
            // ones.
            s.name = (x + y) % 3 ? "Nova Extraordinaria Prime" : "Io";
            s.gas_giant = s.belt = s.water = s.native_race = (x % 2) == 0;
            s.starport = 1 + (x + y) % 5;
            data.systems.push_back(s);
        }
    data.maxX = 15, data.maxY = 11;
    QBuffer buffer;
    QPdfWriter device(&buffer);
    // Labels are measured with this device's fonts; the PDF itself goes to memory and is not
    // examined.
    device.setResolution(600);
    for (Grid grid : {Grid::kHex, Grid::kSquare}) {
        ChartStyle style;
        style.grid = grid;
        const PreparedChart chart = PrepareChart(data, style, &device);
        // More than 96 labels must be placed, otherwise a chart that dropped its names would pass
        // the overlap check.
        EXPECT_GT(chart.labels.size(), data.systems.size() / 2);
        // Compares each pair once by starting the second index after the first.
        for (size_t i = 0; i < chart.labels.size(); ++i)
            for (size_t j = i + 1; j < chart.labels.size(); ++j)
                EXPECT_FALSE(chart.labels[i].rect.intersects(chart.labels[j].rect))
                    << chart.labels[i].text.toStdString() << " / " << chart.labels[j].text.toStdString();
    }
}

}  // namespace
