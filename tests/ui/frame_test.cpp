// The program frame's GUI-free half: the one parser every program starts from, the sector
// argument, the display check, the progress line.
#include <gtest/gtest.h>

#include <QRect>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/version.h"
#include "ui/frame/command_line.h"
#include "ui/frame/program.h"
#include "ui/frame/text_progress.h"
#include "ui/program_window.h"

namespace {

// Feeds invented argument lists to a small made-up tool and checks both the stop that ends parsing
// and the values left in its fields. A stop is then turned into an exit status and text on one of
// two streams. The display, progress and window-size checks call their helpers directly with
// tables of inputs, so they need no real screen. The expected messages quote the name and batch
// hint given here, so those strings must change together.
constexpr frame::Identity kTool{"tool", "Tool", "org.quillon.tool", "do a thing", "tool --batch SECTOR"};

struct ToolLine {
    frame::Stop stop;
    std::string sector, out, at;
    int count = 1;
    bool force = false;
};

// The options are bound to fields of the local t, so parsing has to finish before t is returned.
// SECTOR is added before OUT, which makes the first positional the sector. The default use is
// Write because most cases name sectors that are not on disk.
ToolLine ParseTool(const std::vector<std::string>& args, frame::SectorUse use = frame::SectorUse::Write) {
    ToolLine t;
    auto parser = frame::MakeParser(kTool, "Does a thing.");
    parser->add_option("--count", t.count, "how many")->check(CLI::Range(1, 9));
    frame::AddCoordinates(*parser, t.at, "where");
    frame::AddForce(*parser, t.force, "replace");
    frame::AddSector(*parser, t.sector, use, "the sector");
    frame::AddPath(*parser, "OUT", t.out, "a folder");
    t.stop = frame::Parse(*parser, args);
    return t;
}

}  // namespace

TEST(Frame, CommonConventionsOfEveryCommandLine) {
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> args;
        frame::Stop::Kind kind;
        std::string says;  // in the stop's text
    } cases[] = {
        {{"--help"}, frame::Stop::Kind::Help, "Exit status: 0 done; 1 failed"},
        {{"-h"}, frame::Stop::Kind::Help, "--count N"},
        {{"--version"}, frame::Stop::Kind::Version, "tool " + std::string(kVersion) + "\n"},
        {{"--frobnicate"}, frame::Stop::Kind::Error, "--frobnicate"},
        {{"--count", "12"}, frame::Stop::Kind::Error, "--count"},
        {{"--count=3", "--", "-odd"}, frame::Stop::Kind::None, ""},
        {{"--origin", "1,2,3", "s.sun"}, frame::Stop::Kind::None, ""},
        {{"a", "b", "c"}, frame::Stop::Kind::Error, "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ToolLine t = ParseTool(c.args);
        EXPECT_EQ(t.stop.kind, c.kind) << t.stop.text;
        // An empty says is found at position 0, so the None cases are really checked by their kind
        // alone.
        EXPECT_NE(t.stop.text.find(c.says), std::string::npos) << t.stop.text;
    }
    // Help without the parser's own artefacts; the hidden alias stays out of it.
    const std::string help = ParseTool({"--help"}).stop.text;
    // "[1 - 9]" is how CLI11 would describe the Range check on --count.
    for (const char* artefact : {"INT", "TEXT", "[1 - 9]", "REQUIRED", "--origin"})
        EXPECT_EQ(help.find(artefact), std::string::npos) << artefact << "\n" << help;

    const ToolLine t = ParseTool({"--count=3", "--", "-odd"});
    EXPECT_EQ(t.count, 3);
    // After "--" a leading dash no longer marks an option, so "-odd" is taken as the sector.
    EXPECT_EQ(t.sector, (std::filesystem::path(here) / "-odd").string()) << "made absolute";
    EXPECT_EQ(ParseTool({"--origin", "1,2,3", "s.sun"}).at, "1,2,3");
    // The .sun ending is dropped: "s.sun" and "s" name the same sector.
    EXPECT_EQ(ParseTool({"s.sun"}).sector, (std::filesystem::path(here) / "s").string());
    // Paths compare element by element, so a ".." left in the result would fail here.
    EXPECT_EQ(ParseTool({"s", "../out"}).out, std::filesystem::path(here).parent_path() / "out");
}

TEST(Frame, SectorToReadMustExistAndAnswersAreAlike) {
    const ToolLine missing = ParseTool({"nowhere"}, frame::SectorUse::Read);
    ASSERT_EQ(missing.stop.kind, frame::Stop::Kind::Error);
    std::ostringstream out, err;
    EXPECT_EQ(frame::Answer(kTool, missing.stop, out, err), frame::kBadArguments);
    // rfind with position 0 matches only at the start, so the message must begin with the
    // program's name.
    EXPECT_EQ(err.str().rfind("tool: SECTOR: no sector ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("nowhere.sun does not exist"), std::string::npos);
    EXPECT_TRUE(out.str().empty());

    std::ostringstream out2, err2;
    EXPECT_EQ(frame::Answer(kTool, ParseTool({"--version"}).stop, out2, err2), frame::kDone);
    EXPECT_EQ(out2.str(), "tool " + std::string(kVersion) + "\n");
    EXPECT_TRUE(err2.str().empty());
}

TEST(Frame, DisplayIsLookedForBeforeQtWouldAbort) {
    struct Case {
        std::map<std::string, std::string> env;
        bool missing;
    } cases[] = {
        {{}, true},
        {{{"DISPLAY", ":0"}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {{{"QT_QPA_PLATFORM", "offscreen:configfile=x.json"}}, false},
    };
    // Static, because the lambda below captures nothing and can still read it.
    static std::map<std::string, std::string> current;
    for (const Case& c : cases) {
        current = c.env;
        // An unset variable reads as an empty string.
        const std::string why = frame::MissingDisplay([](const char* name) {
            const auto it = current.find(name);
            return it == current.end() ? std::string() : it->second;
        });
        EXPECT_EQ(!why.empty(), c.missing) << why;
    }
    const std::string message = frame::NoDisplayMessage(kTool, "DISPLAY is not set");
    EXPECT_EQ(message, "tool: no display to open a window on (DISPLAY is not set); without a window: tool --batch SECTOR\n");
}

TEST(Frame, ProgressLineAndWhenItIsDrawn) {
    // The bar has 40 cells: 0.4 fills 16 and leaves 24 blank. The percentage is padded to three
    // digits, and 1.5 is held to 100%.
    EXPECT_EQ(frame::ProgressLine(0.4, "12 systems"), "[################                        ]  40%  12 systems");
    EXPECT_EQ(frame::ProgressLine(1.5, ""), "[########################################] 100%");
    // The first flag hides the line, the second shows it even when shown is given false; with both
    // set, hiding wins.
    const frame::ProgressOptions none, quiet{true, false}, forced{false, true}, both{true, true};
    EXPECT_TRUE(none.shown(true));
    EXPECT_FALSE(none.shown(false));
    EXPECT_FALSE(quiet.shown(true));
    EXPECT_TRUE(forced.shown(false));
    EXPECT_FALSE(both.shown(false));
}

TEST(Frame, WindowsOpenNoLargerThanTheScreen) {
    // A window too large for the screen gets the available size less 16 across and 48 down: 1366 ×
    // 740 gives 1350 × 692.
    struct Case {
        QSize designed;
        QRect available;
        QSize opened;
    } cases[] = {
        {{720, 520}, {0, 0, 1920, 1160}, {720, 520}},
        {{1400, 860}, {0, 0, 1366, 740}, {1350, 692}},
        {{1400, 860}, {0, 0, 800, 480}, {784, 432}},  // 1600 × 1000 at scale 2, less a panel
        {{1280, 660}, {0, 0, 0, 0}, {1280, 660}},     // no screen known: as designed
    };
    for (const Case& c : cases) EXPECT_EQ(ui::FittedSize(c.designed, c.available), c.opened);
}
