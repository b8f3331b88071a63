/*
 * Tests starting the browser from a command line, first the parser alone and then a window opened
 * on a named sector. The parser test runs a table of argument lists and compares the action,
 * sector, page and record that come back. The window tests write a small sector into a temporary
 * directory, open it with FormCreate and move about with ShowRecordAt. They read the result from
 * the tab bar, the page stack, the index boxes and the list of messages.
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

using Action = BrowserCommand::Action;

TEST(BrowserCommandLine, ParsesSectorPageAndRecord) {
    struct Case {
        QStringList args;
        Action action;
        std::optional<std::string> sector;
        std::optional<PageKind> page;
        std::optional<int32_t> record;
    };
    // The ending .sun is cut off, so /s/alpha.sun gives the sector /s/alpha, while a bare alpha
    // stays as it is. Record 0 is a valid request and differs from no record at all, which is why
    // the field is optional.
    const Case cases[] = {
        {{}, Action::Run, {}, {}, {}},
        {{"/s/alpha.sun"}, Action::Run, "/s/alpha", {}, {}},
        {{"alpha"}, Action::Run, "alpha", {}, {}},
        {{"--page", "moons", "--record", "3", "alpha.sun"}, Action::Run, "alpha", PageKind::Moons, 3},
        {{"--page=colony", "alpha"}, Action::Run, "alpha", PageKind::Colony, {}},
        {{"--record", "0", "alpha"}, Action::Run, "alpha", {}, 0},
        {{"--help"}, Action::Help, {}, {}, {}},
        {{"--version"}, Action::Version, {}, {}, {}},
        {{"--page", "nebulae", "alpha"}, Action::Fail, {}, {}, {}},
        {{"--record", "-1", "alpha"}, Action::Fail, {}, {}, {}},
        {{"--record", "x", "alpha"}, Action::Fail, {}, {}, {}},
        {{"--page", "stars"}, Action::Fail, {}, {}, {}},  // a page of no sector
        {{"alpha", "beta"}, Action::Fail, {}, {}, {}},
        {{"--unknown"}, Action::Fail, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The program name goes in front, as in argv; the rows hold just what follows it.
        const BrowserCommand got = ParseBrowserCommandLine(QStringList{"browser"} + c.args);
        EXPECT_EQ(got.action, c.action);
        // A failed parse owes the caller a text to show; its other fields are not compared.
        if (c.action == Action::Fail) {
            EXPECT_FALSE(got.text.isEmpty());
            continue;
        }
        EXPECT_EQ(got.sector, c.sector);
        EXPECT_EQ(got.page, c.page);
        EXPECT_EQ(got.record, c.record);
    }
    EXPECT_TRUE(ParseBrowserCommandLine({"browser", "--version"}).text.startsWith("browser 1."));
    EXPECT_TRUE(ParseBrowserCommandLine({"browser", "--help"}).text.contains("--record"));
}

class BrowserStartTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so dir has to be declared before it.
    std::string base = dir.file("alpha");
    FakeLibrary lib;
    ScriptedUiServices ui;
    // Declared last and so destroyed first, while the services and the library it was given still
    // exist.
    std::unique_ptr<BrowserWindow> window;

    void SetUp() override {
        SmallSector().write(base);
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
    EXPECT_TRUE(window->ShowRecordAt(PageKind::Planets, 6));
    EXPECT_EQ(box("Edit1"), "6");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BrowserStartTest, AGivenSectorThatIsNoSectorIsRefused) {
    EXPECT_FALSE(window->FormCreate(dir.file("missing")));
    // A bad path is not answered by offering the chooser: there is one message and FormCreate
    // returns false.
    EXPECT_TRUE(ui.chooserCalls.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "This is not a Quillon v1.56+ file");
}

}  // namespace
