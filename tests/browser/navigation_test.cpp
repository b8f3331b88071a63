// The browser as a place to travel: links with Back and Forward, the keyboard, the record
// box and "record n of N", Find and the sector map.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>

#include "browser/browser_window.h"
#include "browser/find_dialog.h"
#include "browser/navigation.h"
#include "browser/page_widgets.h"
#include "fixture.h"
#include "starmap/map_widget.h"
#include "ui/ui_services.h"

namespace {

// The small sector with a second race, a colony on a moon and systems at distinct cells.
SmallSector TravelSector() {
    // Each change below gives one of the tests its own target: race 1, colony 1, or system 1 away
    // from system 0.
    SmallSector s;
    // With both systems in one cell, a click on the map at system 1 could not show which of the
    // two was opened.
    s.systems[1].x = 12, s.systems[1].y = 7, s.systems[1].z = 3;
    AlienRecord a;
    a.planet_id = -6;  // the sign of a home planet is not part of its number
    a.name = "Vek";
    s.races.push_back(a);
    // The colonists' race and the allegiance differ on purpose: on colony 0 one box has to lead to
    // Aliens 1 and the other to Aliens 0, so mixing them up shows.
    s.colonies[0].race_id = 1;
    s.colonies[0].allegiance_id = 0;
    ColonyRecord c;
    c.world_kind = 2;
    c.world_id = 1;
    c.race_id = 0;
    c.allegiance_id = ColonyRecord::kIndependent;
    s.colonies.push_back(c);
    return s;
}

// Opens a real window for each test on a freshly written sector, so the place at the start is
// Planets:0. Members are destroyed in reverse order, so the window goes before the services,
// library and directory it was built with.
class NavigationTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string base = dir.file("travel");
    FakeLibrary lib;
    ScriptedUiServices ui;
    std::unique_ptr<BrowserWindow> window;

    void SetUp() override {
        TravelSector().write(base);
        // Queued before FormCreate, so that the request for a sector file finds its answer
        // waiting.
        ui.answers.push_back(ChosenFile{QString::fromStdString(base + ".sun"), 0});
        // Any picture name yields a small image, so the tests need no picture files; the pixels
        // are not looked at.
        window = std::make_unique<BrowserWindow>(ui, lib, [](const std::string&) { return QImage(4, 4, QImage::Format_RGB32); },
                                                 dir.path() / "vandor.ini");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a
        // window that did not open.
        ASSERT_TRUE(window->FormCreate());
        window->show();
        window->activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // tests of keys and focus depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    BrowserNavigation& nav() { return *window->navigation(); }
    QString box(const char* name) const { return window->findChild<QLineEdit*>(name)->text(); }
    void show(PageKind page, int32_t index) { window->ShowRecord(page, index); }
    // Reads the tab and the record box rather than the session, for example "Planets:0", so a move
    // counts only once the widgets show it.
    QString place() const {
        return QString("%1:%2").arg(window->TabSet->tabText(window->TabSet->currentIndex())).arg(window->Edit110->text());
    }
    // A double-click on a box, or on line `line` of a list.
    void doubleClick(const char* control, int line) {
        // Looks inside the page on show, so show() has to come first. Lines count from 0, and a
        // negative line means the control is a single-line box.
        QWidget* page = window->page(window->session().page());
        if (line < 0) {
            QTest::mouseDClick(page->findChild<QLineEdit*>(control), Qt::LeftButton);
            return;
        }
        // A text edit takes its mouse events through its viewport, and cursorRect is in viewport
        // coordinates, so both have to refer to that widget.
        auto* memo = page->findChild<QPlainTextEdit*>(control);
        QTextCursor cursor(memo->document()->findBlockByNumber(line));
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(cursor).center());
    }
    // Sends the key where a real one would go, to the focused widget, so a widget that swallows
    // page keys or shortcuts would make a test fail.
    void key(int k, Qt::KeyboardModifiers mods = {}) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), static_cast<Qt::Key>(k), mods);
    }
};

TEST_F(NavigationTest, EveryKindOfLinkLandsOnItsRecordAndBackReturns) {
    struct Case {
        PageKind page;
        int32_t index;
        const char* control;
        int line;
        PageKind to;
        int32_t toIndex;
    };
    const Case cases[] = {
        {PageKind::Planets, 0, "Memo1", 1, PageKind::Moons, 1},     // a moon of the planet
        {PageKind::Stars, 0, "Memo4", 1, PageKind::Planets, 3},     // second star's second planet
        {PageKind::Planets, 0, "Memo2", 0, PageKind::Aliens, 0},    // "Int. Lifeforms [0]"
        {PageKind::Planets, 6, "Edit118", -1, PageKind::Stars, 1},  // the planet's system
        {PageKind::Moons, 1, "Edit117", -1, PageKind::Planets, 0},  // the moon's planet
        {PageKind::Aliens, 1, "Edit82", -1, PageKind::Planets, 6},  // the race's home planet
        {PageKind::Colony, 0, "Edit121", -1, PageKind::Planets, 0}, // a colony's planet
        {PageKind::Colony, 1, "Edit121", -1, PageKind::Moons, 1},   // a colony's moon
        {PageKind::Colony, 0, "Edit124", -1, PageKind::Aliens, 1},  // the colonists' race
        {PageKind::Colony, 0, "Edit125", -1, PageKind::Aliens, 0},  // the allegiance
    };
    // PageSlot picks from this array, so the names have to stand in slot order.
    const char* tabs[] = {"Planets", "Moons", "Stars", "Aliens", "Colony"};
    // All cases share one window, so each also runs on top of the history left by those before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The target page elsewhere first, so that landing on a remembered index cannot pass.
        window->session().setIndex(c.to, c.toIndex == 0 ? window->session().count(c.to) - 1 : 0);
        show(c.page, c.index);
        const QString from = place();
        const QString lands = QString("%1:%2").arg(tabs[PageSlot(c.to)]).arg(c.toIndex);
        doubleClick(c.control, c.line);
        EXPECT_EQ(place(), lands);
        // Back goes by the button and Forward by Alt+Right, so one round covers a mouse path and a
        // keyboard path.
        window->navigation()->BackButton->click();
        EXPECT_EQ(place(), from);
        QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(place(), lands);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(NavigationTest, EnterFollowsALinkAndLinesWithoutOneStayPut) {
    show(PageKind::Planets, 0);
    auto* traits = window->findChild<QPlainTextEdit*>("Memo2");
    EXPECT_EQ(traits->toPlainText(), "Int. Lifeforms [0]  Zorg\nColony");
    doubleClick("Memo2", 1);  // "Colony" leads nowhere
    EXPECT_EQ(place(), "Planets:0");
    auto* system = window->findChild<QLineEdit*>("Edit118");
    EXPECT_EQ(system->toolTip(), "Double-click or Enter: open system 0 (Sol)");  // a number's record by name
    EXPECT_EQ(system->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(system->toolTip().isEmpty());
    system->setFocus();
    QTest::keyClick(system, Qt::Key_Return);
    EXPECT_EQ(place(), "Stars:0");
    // An independent colony's allegiance is no link.
    show(PageKind::Colony, 1);
    EXPECT_EQ(box("Edit125"), "Independant");
    doubleClick("Edit125", -1);
    EXPECT_EQ(place(), "Colony:1");
}

// The narrow panel shows "record n of N" whole up to 9,999,999 records (a sparse file: only the
// count is read).
TEST_F(NavigationTest, TheRecordLabelShowsLongCountsWhole) {
    std::filesystem::resize_file(base + ".pln", int64_t{9'999'999} * PlanetRecord::kSize);
    window->ReloadClick();
    key(Qt::Key_End, Qt::ControlModifier);
    auto* label = nav().RecordLabel;
    EXPECT_EQ(label->text().replace('\n', ' '), "record 9999999 of 9999999");
    const QMargins m = window->ButtonPanel->layout()->contentsMargins();
    for (const QString& line : label->text().split('\n')) {
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), window->ButtonPanel->width() - m.left() - m.right()) << line.toStdString();
    }
    EXPECT_GE(label->height(), 2 * label->fontMetrics().lineSpacing());
}

TEST_F(NavigationTest, KeysMoveAndTheRecordBoxFollowsEveryMove) {
    auto* label = window->navigation()->RecordLabel;
    // The label counts from 1 and the record box from 0, so index 2 reads "record 3 of 7".
    EXPECT_EQ(label->text(), "record 1 of 7");
    // Even with a read-only list focused, the page keys move through the records.
    auto* moons = window->findChild<QPlainTextEdit*>("Memo1");
    QTest::mouseClick(moons->viewport(), Qt::LeftButton);
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(box("Edit1"), "2");
    EXPECT_EQ(window->Edit110->text(), "2");
    EXPECT_EQ(label->text(), "record 3 of 7");
    key(Qt::Key_PageUp);
    EXPECT_EQ(window->Edit110->text(), "1");
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(box("Edit1"), "6");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box("Edit1"), "0");

    const char* indexBoxes[] = {"Edit1", "Edit39", "Edit62", "Edit81", "Edit120"};
    // Runs from the last tab to the first, so it ends on Planets, where Ctrl+Home left index 0 and
    // one Page Down makes it 1.
    for (int i = kPageCount - 1; i >= 0; --i) {
        key(Qt::Key_1 + i, Qt::ControlModifier);
        EXPECT_EQ(window->TabSet->currentIndex(), i);
        key(Qt::Key_PageDown);
        // The box shows the record on show, not the number last typed on another page.
        EXPECT_EQ(window->Edit110->text(), box(indexBoxes[i])) << indexBoxes[i];
    }
    EXPECT_EQ(place(), "Planets:1");
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->Edit110);
    // No Return follows, so typing alone has to move. The old "1" must be replaced too: "15" or
    // "51" would lie outside 0 to 6.
    QTest::keyClicks(window->Edit110, "5");
    EXPECT_EQ(box("Edit1"), "5");
}

TEST_F(NavigationTest, ReadOnlyBoxesLeaveTheTabChain) {
    auto* name = window->findChild<QLineEdit*>("Edit112");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Tab);
    // The cast gives null when the focus lands on something other than a line edit, which is also
    // a good outcome.
    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_TRUE(next == nullptr || !next->isReadOnly());
    // Still selectable for copying.
    auto* type = window->findChild<QLineEdit*>("Edit2");
    QTest::mouseClick(type, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), type);
}

TEST_F(NavigationTest, FindFindsARenamedPlanetAndOpensIt) {
    show(PageKind::Planets, 3);
    auto* name = window->findChild<QLineEdit*>("Edit112");
    name->setText("Nova Prime");
    // setText does not count as editing by the user, so the handler is called directly.
    window->ChangeName4(name);
    // Leaves the renamed planet, so that opening the result has to travel and Back has a different
    // place to return to.
    show(PageKind::Stars, 1);

    key(Qt::Key_F, Qt::ControlModifier);
    FindDialog* find = window->navigation()->findDialog();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    // The mixed case and the missing "Prime" show that part of a name is enough and that case is
    // ignored.
    QTest::keyClicks(find->FindText, "nOVA");
    QTest::keyClick(find->FindText, Qt::Key_Return);
    ASSERT_EQ(find->FindResults->count(), 1);
    EXPECT_EQ(find->FindResults->item(0)->text(), "Planet 3  Nova Prime");
    find->open(0);
    EXPECT_EQ(place(), "Planets:3");
    window->navigation()->back();
    EXPECT_EQ(place(), "Stars:1");
}

TEST_F(NavigationTest, AFailedRenameSaysWhyAndKeepsTheOldName) {
    show(PageKind::Planets, 3);
    auto* name = window->findChild<QLineEdit*>("Edit112");
    const QString old = name->text();
    ASSERT_EQ(old, "P3");
    // Root may write a read-only file; nobody writes records into a directory.
    std::filesystem::remove(base + ".pln");
    std::filesystem::create_directory(base + ".pln");
    name->setText("Nova Prime");
    window->ChangeName4(name);
    // The box must fall back to the stored name, or it would show one that never reached the file.
    EXPECT_EQ(name->text(), old);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_TRUE(ui.messages[0].text.contains("travel.pln")) << ui.messages[0].text.toStdString();
}

TEST_F(NavigationTest, AClickOnTheMapOpensTheClickedSystem) {
    key(Qt::Key_M, Qt::ControlModifier);
    StarMapView* map = window->navigation()->mapWindow();
    ASSERT_NE(map, nullptr);
    map->resize(640, 520);
    // Lets the new size reach the canvas before a position is asked of it; a position from the old
    // layout could miss the system.
    QApplication::processEvents();
    StarMapCanvas* canvas = map->canvas();
    ASSERT_EQ(map->map().systems.size(), 2u);
    const QPoint at = canvas->screenPosition(1).toPoint();
    ASSERT_TRUE(canvas->rect().contains(at));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
    EXPECT_EQ(place(), "Stars:1");
    window->navigation()->back();
    EXPECT_EQ(place(), "Planets:0");
}

}  // namespace
