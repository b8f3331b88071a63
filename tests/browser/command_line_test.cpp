/*
 * Checks how the browser starts: first the parser of its arguments alone, then a real window
 * opened on a sector from such arguments. The parser test runs a table of argument lists over a
 * sector on disk, because a sector that does not exist is an error too. The window tests build a
 * BrowserWindow on SmallSector with a fake library and scripted services, so that dialogs and
 * messages are recorded and can be counted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>

#include "browser/browser_window.h"
#include "browser/command_line.h"
#include "fixture.h"
#include "ui/ui_services.h"

namespace {

using Kind = frame::Stop::Kind;

TEST(BrowserCommandLine, ParsesSectorPageAndRecord) {
    TempDir dir;
    const std::string alpha = dir.file("alpha");
    SmallSector().write(alpha);
    // An empty optional means that the parser must leave the value unset. For help, version and
    // errors, only the kind and the presence of a text are compared.
    struct Case {
        std::vector<std::string> args;
        Kind kind;
        std::optional<std::string> sector;
        std::optional<PageKind> page;
        std::optional<int32_t> record;
    };
    // A sector given as "alpha.sun" or "alpha" comes back as "alpha". Record 0 is valid and
    // differs from no record, and "--" ends the options.
    const Case cases[] = {
        {{}, Kind::None, {}, {}, {}},
        {{alpha + ".sun"}, Kind::None, alpha, {}, {}},
        {{alpha}, Kind::None, alpha, {}, {}},
        {{"--page", "moons", "--record", "3", alpha + ".sun"}, Kind::None, alpha, PageKind::Moons, 3},
        {{"--page=colony", alpha}, Kind::None, alpha, PageKind::Colony, {}},
        {{"--record", "0", "--", alpha}, Kind::None, alpha, {}, 0},
        {{"--help"}, Kind::Help, {}, {}, {}},
        {{"--version"}, Kind::Version, {}, {}, {}},
        {{"--page", "nebulae", alpha}, Kind::Error, {}, {}, {}},
        {{"--record", "-1", alpha}, Kind::Error, {}, {}, {}},
        {{"--record", "x", alpha}, Kind::Error, {}, {}, {}},
        {{"--page", "stars"}, Kind::Error, {}, {}, {}},  // a page of no sector
        {{alpha, alpha}, Kind::Error, {}, {}, {}},
        {{dir.file("missing")}, Kind::Error, {}, {}, {}},
        {{"--unknown"}, Kind::Error, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Names a failing row by its first argument; the empty list needs the test, as it has
        // none.
        SCOPED_TRACE(c.args.empty() ? std::string() : c.args[0]);
        const BrowserCommand got = ParseBrowserCommandLine(c.args);
        EXPECT_EQ(got.stop.kind, c.kind) << got.stop.text;
        if (c.kind != Kind::None) {
            EXPECT_FALSE(got.stop.text.empty());
            continue;
        }
        EXPECT_EQ(got.sector, c.sector);
        EXPECT_EQ(got.page, c.page);
        EXPECT_EQ(got.record, c.record);
    }
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the version open.
    EXPECT_EQ(ParseBrowserCommandLine({"--version"}).stop.text.rfind("browser 1.", 0), 0u);
    EXPECT_NE(ParseBrowserCommandLine({"--help"}).stop.text.find("--record"), std::string::npos);
}

class BrowserStartTest : public ::testing::Test {
protected:
    // The order of the members matters: base is made from dir, and window comes last so that it is
    // destroyed before the library and services it was given.
    TempDir dir;
    std::string base = dir.file("alpha");
    FakeLibrary lib;
    ScriptedUiServices ui;
    std::unique_ptr<BrowserWindow> window;

    void SetUp() override {
        SmallSector().write(base);
        // The picture loader returns a small blank image for any name, so the tests need no
        // picture files.
        window = std::make_unique<BrowserWindow>(
            ui, lib, [](const std::string&) { return QImage(4, 4, QImage::Format_RGB32); }, dir.path() / "vandor.ini");
    }
    QString box(const char* name) const { return window->findChild<QLineEdit*>(name)->text(); }
};

TEST_F(BrowserStartTest, AGivenSectorOpensWithoutTheChooserAtTheAskedRecord) {
    ASSERT_TRUE(window->FormCreate(base));
    EXPECT_TRUE(ui.chooserCalls.empty());
    EXPECT_EQ(window->windowTitle(), "Quillon Browser v1.6 - Test sector");
    EXPECT_EQ(box("Edit1"), "0");

    // The fixture has two moons, records 0 and 1.
    EXPECT_TRUE(window->ShowRecordAt(PageKind::Moons, 1));
    EXPECT_EQ(window->TabSet->currentIndex(), PageSlot(PageKind::Moons));
    EXPECT_EQ(window->Notebook->currentIndex(), PageSlot(PageKind::Moons));
    EXPECT_EQ(box("Edit39"), "1");
    // The same page again, another record.
    EXPECT_TRUE(window->ShowRecordAt(PageKind::Moons, 0));
    EXPECT_EQ(box("Edit39"), "0");
    // Past the end: the page is shown where it was, and the caller learns of it.
    EXPECT_FALSE(window->ShowRecordAt(PageKind::Planets, 7));
    EXPECT_EQ(window->TabSet->currentIndex(), PageSlot(PageKind::Planets));
    EXPECT_EQ(box("Edit1"), "0");
    // Seven planets are written, records 0 to 6: the 7 above is the first number past the end and
    // 6 the last that can be shown.
    EXPECT_TRUE(window->ShowRecordAt(PageKind::Planets, 6));
    EXPECT_EQ(box("Edit1"), "6");
    EXPECT_TRUE(ui.messages.empty());
}

// A bad path given at the start ends in one message and a false result, without falling back to
// the chooser.
TEST_F(BrowserStartTest, AGivenSectorThatIsNoSectorIsRefused) {
    EXPECT_FALSE(window->FormCreate(dir.file("missing")));
    EXPECT_TRUE(ui.chooserCalls.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "This is not a Quillon v1.56+ file");
}

}  // namespace
