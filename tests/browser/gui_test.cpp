/*
 * Drives a complete browser window over small sector files in a temporary directory, then checks
 * its boxes, its messages and the records on disk. A fake library, scripted dialogs and a
 * recording picture loader stand in for the surroundings, though one test binds the real library.
 * Dialog answers are queued, so a test must push the chosen file before the click that opens the
 * chooser; with none queued the chooser counts as cancelled. Pages are picked through the tab set,
 * then walked with the navigation buttons, and widgets are mostly found by object name.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

#include "browser/browser_window.h"
#include "browser/navigation.h"
#include "browser/page_widgets.h"
#include "browser/society_pages.h"
#include "browser/star_page.h"
#include "browser/tharnex_library.h"
#include "browser/world_pages.h"
#include "common/errors.h"
#include "fixture.h"
#include "browser/timeline_window.h"
#include "sector/chronicle.h"
#include "sector/notes.h"
#include "sector/settings.h"
#include "ui/ui_services.h"

namespace {

class BrowserGuiTest : public ::testing::Test {
protected:
    // Must stay ahead of base, whose initialiser calls dir.file(): members are initialised in the
    // order they are declared.
    TempDir dir;
    std::string base = dir.file("alpha");
    FakeLibrary lib;
    ScriptedUiServices ui;
    // Bare file names in load order, so a test can count how often a picture was asked for.
    std::vector<std::string> loaded;
    // Declared after the directory, library, dialogs and load list, so it is destroyed before
    // them; the window is handed references to these and a loader that captures the fixture.
    std::unique_ptr<BrowserWindow> window;
    bool gardenMissing = false;

    // Every picture load is recorded; the garden pictures can be made to be missing.
    QImage load(const std::string& path) {
        // Recorded before the throw below, so a load that fails is counted like one that succeeds.
        loaded.push_back(std::filesystem::path(path).filename().string());
        if (gardenMissing && path.find("garden") != std::string::npos) throw IoError("open", path, ENOENT);
        return QImage(4, 4, QImage::Format_RGB32);
    }

    // Takes the sector path without its extension, queues "<sector>.sun" as the chooser's answer
    // and returns what FormCreate reports. Settings go to the test's own directory, so no test
    // sees another's window size. A test that writes sector files or settings must do so before
    // calling this.
    bool start(const std::string& sector) {
        ui.answers.push_back(ChosenFile{QString::fromStdString(sector + ".sun"), 0});
        window = std::make_unique<BrowserWindow>(
            ui, lib, [this](const std::string& p) { return load(p); }, dir.path() / "vandor.ini");
        return window->FormCreate();
    }
    // The name must belong to an existing line edit, because the result of findChild is used
    // unchecked.
    QString box(const char* name) const { return window->findChild<QLineEdit*>(name)->text(); }
    QString memo(const char* name) const { return window->findChild<QPlainTextEdit*>(name)->toPlainText(); }
    // Goes through the tab bar as a click would, so the window's own page change runs. Choosing
    // the tab that is already current emits no change signal.
    void tab(PageKind kind) { window->TabSet->setCurrentIndex(PageSlot(kind)); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    // Collects the message texts without their captions. The list grows over the whole test, so
    // comparing it with a full vector also proves that nothing else was reported.
    std::vector<QString> messages() const {
        std::vector<QString> out;
        for (const auto& m : ui.messages) out.push_back(m.text);
        return out;
    }
};

// A text a model writes under a name no control carries would never be shown.
TEST_F(BrowserGuiTest, EveryNameAPageModelWritesHasItsControl) {
    SmallSector sector;
    sector.planets[1].planet_type = 16;  // a belt: the width rows
    sector.planets[1].diameter = 3;
    sector.planets[2].planet_type = 3;   // a gas giant: no swings
    sector.write(base);
    ASSERT_TRUE(start(base));
    ColonyRecord onMoon = sector.colonies[0];
    // Only this copy becomes a moon colony; the sector was written before, so the file still holds
    // the colony unchanged.
    onMoon.world_kind = 2;
    // The records are chosen to differ in kind, because a page model can write other names for a
    // belt, a gas giant or a moon colony than for an ordinary world.
    const std::vector<PageView> views = {
        FillPlanetPage(sector.planets[0], 0, base, sector.systems[0], 1, lib),
        FillPlanetPage(sector.planets[1], 1, base, sector.systems[0], 1, lib),
        FillPlanetPage(sector.planets[2], 2, base, sector.systems[0], 2, lib),
        FillMoonPage(sector.moons[0], 0, lib),
        FillMoonPage(sector.moons[1], 1, lib),
        FillStarPage(sector.systems[0], 0, base),
        FillStarPage(sector.systems[1], 1, base),
        FillAlienPage(sector.races[0], 0),
        FillColonyPage(sector.colonies[0], 0, base),
        FillColonyPage(onMoon, 0, base),
    };
    for (const PageView& v : views) {
        // Pools the names from the four parts of a view, since each part addresses controls in the
        // same way.
        std::vector<std::string> names;
        for (const auto& [name, text] : v.boxes) names.push_back(name);
        for (const auto& [name, lines] : v.lists) names.push_back(name);
        for (const auto& [name, file] : v.pictures) names.push_back(name);
        for (const auto& [name, on] : v.enabled) names.push_back(name);
        // Without this, a view that wrote nothing would pass the loop below unnoticed.
        ASSERT_FALSE(names.empty());
        for (const std::string& name : names) {
            // Looking for a plain QWidget matches a control of whatever type, so this proves that
            // the name exists, not that its type suits the value.
            EXPECT_NE(window->findChild<QWidget*>(QString::fromStdString(name)), nullptr) << name;
        }
    }
}

TEST_F(BrowserGuiTest, OpensAndNavigatesEveryPageToItsEnds) {
    SmallSector().write(base);
    ASSERT_TRUE(start(base));
    EXPECT_EQ(ui.chooserCalls.at(0).title, "Open file");
    EXPECT_EQ(ui.chooserCalls.at(0).filter, "Star files (*.sun)|*.sun");
    EXPECT_EQ(window->windowTitle(), "Quillon Browser v1.6 - Test sector");
    EXPECT_EQ(window->ComboBox1->count(), game_system::kCount);
    EXPECT_EQ(window->ComboBox1->currentText(), "Standard");
    EXPECT_EQ(box("Edit1"), "0");
    EXPECT_EQ(memo("Memo1"), "Rock [0]  M0\nRing [1]  R1");

    // Pairs a page with the box that shows its zero-based index and with the index of its last
    // record: "6" for the seven planets.
    struct PageEnds {
        PageKind kind;
        const char* indexBox;
        QString last;
    };
    for (const PageEnds& p : {PageEnds{PageKind::Planets, "Edit1", "6"}, PageEnds{PageKind::Moons, "Edit39", "1"},
                              PageEnds{PageKind::Stars, "Edit62", "1"}, PageEnds{PageKind::Aliens, "Edit81", "0"},
                              PageEnds{PageKind::Colony, "Edit120", "0"}}) {
        tab(p.kind);
        EXPECT_EQ(window->Notebook->currentIndex(), PageSlot(p.kind));
        // Button9 jumps to the last record and Button8 to the first, while Button1 and Button2
        // step forward and back. Stepping at either end must leave the index alone instead of
        // wrapping round.
        window->Button9->click();
        EXPECT_EQ(box(p.indexBox), p.last);
        window->Button1->click();
        EXPECT_EQ(box(p.indexBox), p.last);
        window->Button8->click();
        EXPECT_EQ(box(p.indexBox), "0");
        window->Button2->click();
        EXPECT_EQ(box(p.indexBox), "0");
    }
    // Running into an end is silent: none of the clicks above may have raised a message.
    EXPECT_TRUE(ui.messages.empty());

    // Typing in the Go box moves at once; a number past the end does not.
    tab(PageKind::Planets);
    // setText emits textChanged, which is enough to move the page without a button click.
    window->Edit110->setText("5");
    EXPECT_EQ(box("Edit1"), "5");
    // The last planet is 6, so 12 is refused and the page stays on 5.
    window->Edit110->setText("12");
    EXPECT_EQ(box("Edit1"), "5");
    // Text that is no number must be ignored both while it is typed and when Button4 is pressed.
    window->Edit110->setText("x");
    window->Button4->click();
    EXPECT_EQ(box("Edit1"), "5");
    // Each page keeps its index while away.
    window->Button2->click();
    // The step back went from 5 to 4, so 4 after a visit to the stars shows that the index was
    // kept and neither reset nor shared between pages.
    tab(PageKind::Stars);
    tab(PageKind::Planets);
    EXPECT_EQ(box("Edit1"), "4");
}

TEST_F(BrowserGuiTest, CancelledOrRefusedStartEndsAfterTheMessage) {
    // Built by hand because start() would queue an answer, and the first FormCreate here needs an
    // empty queue to count as cancelled.
    window = std::make_unique<BrowserWindow>(ui, lib, [this](const std::string& p) { return load(p); },
                                             dir.path() / "vandor.ini");
    // A cancelled chooser chose nothing to refuse: the program ends quietly.
    EXPECT_FALSE(window->FormCreate());
    EXPECT_TRUE(messages().empty());
    // A path that does not exist gets the same refusal text as a file of the wrong kind. The same
    // window can run FormCreate again after the cancelled attempt.
    ui.answers.push_back(ChosenFile{QString::fromStdString(dir.file("nothing.sun")), 0});
    EXPECT_FALSE(window->FormCreate());
    EXPECT_EQ(messages(), std::vector<QString>{"This is not a Quillon v1.56+ file"});
}

TEST_F(BrowserGuiTest, RefusedOpenKeepsTheSectorOnShow) {
    SmallSector().write(base);
    const std::string foreign = dir.file("foreign");
    SmallSector().write(foreign);
    // Rewrites just the header of an otherwise good sector, so the refusal can only come from what
    // the header says.
    WriteHeader(foreign, 8, "Other", 1);
    ASSERT_TRUE(start(base));
    // Moves to planet 1 first. After the refusal one more step must show 2; had the failed open
    // reset the page, it would show 1.
    window->Button1->click();
    ui.answers.push_back(ChosenFile{QString::fromStdString(foreign + ".sun"), 0});
    window->Button3->click();
    EXPECT_EQ(messages(), std::vector<QString>{"This is not a Quillon v1.56+ file"});
    EXPECT_EQ(window->windowTitle(), "Quillon Browser v1.6 - Test sector");
    window->Button1->click();
    EXPECT_EQ(box("Edit1"), "2");
}

TEST_F(BrowserGuiTest, AliensWithoutRacesShowStars) {
    SmallSector s;
    // Cleared before the write, so the sector on disk has no race to show on the Aliens page.
    s.races.clear();
    s.write(base);
    ASSERT_TRUE(start(base));
    tab(PageKind::Aliens);
    // The tab bar and the page stack are separate widgets, so both must have moved on to the
    // stars. The single message below shows that the redirect reports just once.
    EXPECT_EQ(window->TabSet->currentIndex(), PageSlot(PageKind::Stars));
    EXPECT_EQ(window->Notebook->currentIndex(), PageSlot(PageKind::Stars));
    EXPECT_EQ(box("Edit114"), "Sol");
    EXPECT_EQ(messages(), std::vector<QString>{"No alien races"});
}

TEST_F(BrowserGuiTest, VersionThreeSectorIsUpgradedOnceAndShowsColoniesAndEmpires) {
    SmallSector s;
    s.colonies.clear();
    s.empires.clear();
    // Writes the sector as version 3, without colonies or empires, so whatever those pages show
    // later must come from the upgrade.
    s.write(base, 3);
    ColonyRecord c;
    c.world_id = 0;
    c.allegiance_id = 0;
    c.power = 42;
    c.colony_age = 255;
    // The colony the fake library supplies for the upgrade; the checks below look for its race and
    // its power of 42 on screen.
    lib.newColonies = {c};
    ASSERT_TRUE(start(base));
    // The order matters: the main colony is made first, then the data is updated, with the old
    // version number passed along.
    EXPECT_EQ(lib.calls.at(0), "main_colony");
    EXPECT_EQ(lib.calls.at(1), "update_data 3");
    tab(PageKind::Colony);
    EXPECT_EQ(box("Edit120"), "0");
    EXPECT_EQ(box("Edit124"), "Zorg [0]");
    EXPECT_EQ(box("Edit126"), "N/A");
    tab(PageKind::Aliens);
    button("Button10")->click();
    EXPECT_TRUE(window->empireWindow()->isVisible());
    EXPECT_EQ(window->empireWindow()->findChild<QLineEdit*>("Edit2")->text(), "42");
    EXPECT_EQ(window->empireWindow()->findChild<QLineEdit*>("Edit3")->text(), "100 MCr");

    lib.calls.clear();
    // A separate library for the second window, so its list of calls starts empty and holds
    // nothing from the first opening.
    FakeLibrary second;
    ScriptedUiServices ui2;
    ui2.answers.push_back(ChosenFile{QString::fromStdString(base + ".sun"), 0});
    BrowserWindow again(ui2, second, [](const std::string&) { return QImage(1, 1, QImage::Format_RGB32); },
                        dir.path() / "vandor.ini");
    ASSERT_TRUE(again.FormCreate());
    // rfind with position 0 finds a match only at the start, so this rejects each call that begins
    // with "update_data". The first opening must have left the upgrade on disk.
    for (const auto& call : second.calls) EXPECT_NE(call.rfind("update_data", 0), 0u) << call;
}

TEST_F(BrowserGuiTest, EmptyColonyPageAndEmpireInfosWithoutEmpireRecord) {
    SmallSector s;
    s.empires.clear();
    s.colonies.clear();
    s.write(base);
    ASSERT_TRUE(start(base));
    tab(PageKind::Colony);
    window->Button9->click();
    // Jumping to the last record of a page without records must leave the boxes blank, not show a
    // made-up index such as 0 or -1.
    for (const char* b : {"Edit120", "Edit121", "Edit125", "Edit131"}) EXPECT_TRUE(box(b).isEmpty()) << b;
    EXPECT_TRUE(memo("Memo13").isEmpty());
    // The page says why it is empty and offers to build the civilisations.
    std::vector<QStringList> started;
    // Replaces the launcher, so no process is started; the bare program name and its arguments are
    // recorded instead.
    window->startProgram = [&](const QString& program, const QStringList& args, const QString&) {
        started.push_back(QStringList{QFileInfo(program).fileName()} + args);
    };
    // Uses isHidden because the window was never shown: isVisible would be false for each child,
    // hint or not.
    EXPECT_FALSE(window->findChild<QLabel*>("ColonyHint")->isHidden());
    button("BuildColoniesBtn")->click();
    ASSERT_EQ(started.size(), 1u);
    // The program gets the sector path without an extension.
    EXPECT_EQ(started[0], (QStringList{"polisium", QString::fromStdString(base)}));
    tab(PageKind::Aliens);
    button("Button10")->click();
    EXPECT_FALSE(window->empireWindow()->isVisible());
    EXPECT_EQ(messages(), std::vector<QString>{"No empire infos"});
    // After the message the window offers to build the civilisations. The scripted answer is no at
    // first, so the count of started programs stays at the one from the page's own button.
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(ui.questions[0].text.contains("Polisium"));
    EXPECT_EQ(started.size(), 1u) << "declined: nothing started";
    // Accepting the same offer starts the program a second time.
    ui.askAnswer = true;
    button("Button10")->click();
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(BrowserGuiTest, RenamingWritesTheRecordOnShowOnly) {
    SmallSector s;
    s.write(base);
    ASSERT_TRUE(start(base));
    window->show();
    window->Button1->click();
    auto* name = window->findChild<QLineEdit*>("Edit112");
    EXPECT_EQ(name->maxLength(), 20);
    name->setText("Twenty-five characters!!!");  // the box keeps 20
    // setText does not emit editingFinished, the signal that stands for leaving the box, so the
    // test emits it by hand.
    emit name->editingFinished();
    // Reads the file again instead of asking the window. The neighbours on both sides are checked
    // because a write at a wrong offset would damage one of them.
    auto planets = Records<PlanetRecord>(base);
    EXPECT_EQ(planets[1].name, "Twenty-five characte");
    EXPECT_EQ(planets[0].name, "P0");
    EXPECT_EQ(planets[2].name, "P2");

    tab(PageKind::Stars);
    auto* star = window->findChild<QLineEdit*>("Edit114");
    star->setText(QString::fromUtf8("Caf\xC3\xA9"));
    emit star->editingFinished();
    // The two UTF-8 bytes C3 A9 are stored as the single byte E9, so an accented letter takes up
    // one place in the record.
    EXPECT_EQ(Records<SystemRecord>(base)[0].name, "Caf\xE9");
    // Renaming the star on another page must not undo or overwrite the planet's new name.
    EXPECT_EQ(Records<PlanetRecord>(base)[1].name, "Twenty-five characte");

    // This character has no single-byte form, so the name cannot be stored: the file keeps the old
    // name and one error is shown.
    star->setText(QString::fromUtf8("\xE6\x97\xA5"));
    emit star->editingFinished();
    EXPECT_EQ(Records<SystemRecord>(base)[0].name, "Caf\xE9");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(star->text(), QString::fromUtf8("Caf\xC3\xA9"));  // the stored name is back
}

TEST_F(BrowserGuiTest, NameUnnamedAsksThenNamesOnlyTheEmptyNames) {
    SmallSector s;
    // One system, one planet and one moon lose their names while the race keeps its own, which
    // gives the counts 1, 1, 1 and 0 in the question below.
    s.systems[1].name.clear();
    s.planets[6].name.clear();
    s.moons[1].name.clear();
    s.write(base);
    ASSERT_TRUE(start(base));

    window->NameUnnamedBtn->click();  // answered No
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].caption, "Name unnamed");
    EXPECT_TRUE(ui.questions[0].text.startsWith("Name 1 system, 1 planet, 1 moon and 0 races that have no name?"))
        << ui.questions[0].text.toStdString();
    // Answering no must leave the file as it was.
    EXPECT_TRUE(Records<SystemRecord>(base)[1].name.empty());

    ui.askAnswer = true;
    window->NameUnnamedBtn->click();
    const auto systems = Records<SystemRecord>(base);
    const auto planets = Records<PlanetRecord>(base);
    const auto moons = Records<MoonRecord>(base);
    EXPECT_EQ(systems[0].name, "Sol");
    // The system's new name is not fixed in advance, so the test only asks that there is one and
    // builds the expected planet name from it.
    EXPECT_FALSE(systems[1].name.empty());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(planets[static_cast<size_t>(i)].name, "P" + std::to_string(i));
    // The planet's name is built on the system's new name, so systems have to be named before
    // planets.
    EXPECT_EQ(planets[6].name, systems[1].name + " b");
    EXPECT_EQ(moons[0].name, "M0");
    // Moon 1 is the second moon of planet P0, after M0, hence the numeral II.
    EXPECT_EQ(moons[1].name, "P0 II");
    EXPECT_EQ(Records<AlienRecord>(base)[0].name, "Zorg");

    window->NameUnnamedBtn->click();  // nothing left to name: no question
    // Still two, the refused question and the accepted one: with nothing left to name, a message
    // takes the question's place.
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(messages().back(), "Every system, planet, moon and race has a name");
}

TEST_F(BrowserGuiTest, NotesWithOneHugeLineOpenAtOnce) {
    SmallSector().write(base);
    // A single line of 262144 characters, with a short one after it.
    WriteNotes(base + ".cmt", {std::string(256 * 1024, 'x'), "short"});
    ASSERT_TRUE(start(base));
    NotesDialog* notes = window->notesDialog();
    QElapsedTimer clock;
    // The click on Button7 returns only when the dialog has closed, so the Cancel click is queued
    // beforehand and runs from the dialog's own event loop.
    QTimer::singleShot(0, [notes] { notes->CancelBtn->click(); });
    clock.start();
    window->Button7->click();
    EXPECT_LT(clock.elapsed(), 3000) << "ms to show the notes (wrapped, such a line took over 5 s)";
}

TEST_F(BrowserGuiTest, NotesOkAndCancel) {
    SmallSector().write(base);
    // Removes the notes, so the first opening has to cope with a missing file by showing an empty
    // box.
    std::filesystem::remove(base + ".cmt");
    ASSERT_TRUE(start(base));
    NotesDialog* notes = window->notesDialog();
    EXPECT_EQ(notes->objectName(), "TBtnRightDlg");
    QTimer::singleShot(0, [notes] {
        EXPECT_TRUE(notes->MemoBox->toPlainText().isEmpty());
        notes->MemoBox->setPlainText("line one\nline two");
        notes->CancelBtn->click();
    });
    window->Button7->click();
    // Cancel must not create a file even though text was typed.
    EXPECT_FALSE(std::filesystem::exists(base + ".cmt"));

    QTimer::singleShot(0, [notes] {
        notes->MemoBox->setPlainText("line one\nline two");
        notes->OKBtn->click();
    });
    window->Button7->click();
    // The notes come back as separate lines without their line ends.
    EXPECT_EQ(ReadNotes(base + ".cmt"), (std::vector<std::string>{"line one", "line two"}));

    QTimer::singleShot(0, [notes] {
        EXPECT_EQ(notes->MemoBox->toPlainText(), "line one\nline two");
        notes->MemoBox->clear();
        notes->OKBtn->click();
    });
    window->Button7->click();
    // Clearing the notes leaves an empty file instead of deleting it; file_size would throw if the
    // file were gone.
    EXPECT_EQ(std::filesystem::file_size(base + ".cmt"), 0u);
}

TEST_F(BrowserGuiTest, LogsInTextAndHtmlAndPrint) {
    SmallSector().write(base);
    ASSERT_TRUE(start(base));
    lib.calls.clear();
    const QString log = QString::fromStdString(dir.file("out.log"));
    const QString html = QString::fromStdString(dir.file("out.html"));
    // Index 3 of the game system list is the second number in each expected call below.
    window->ComboBox1->setCurrentIndex(3);
    tab(PageKind::Stars);
    window->Button9->click();
    lib.calls.clear();
    // The second field is the chosen filter. Filter 0, a plain log, ends the library call with 0,
    // while filter 1, HTML, ends it with 2.
    ui.answers.push_back(ChosenFile{log, 0});
    window->Button6->click();
    ui.answers.push_back(ChosenFile{html, 1});
    window->Button6->click();
    EXPECT_EQ(ui.chooserCalls.back().title, "Save Log file");
    EXPECT_EQ(ui.chooserCalls.back().filter, "Log files (*.log)|*.log|Html files (*.html)|*.html");
    // On the Aliens page: the system log while "System info" is checked, else the race's log.
    tab(PageKind::Aliens);
    ui.answers.push_back(ChosenFile{log, 0});
    window->Button6->click();
    window->CheckBox1->setChecked(false);
    ui.answers.push_back(ChosenFile{html, 1});
    window->Button6->click();
    window->Button6->click();  // cancelled: nothing
    tab(PageKind::Planets);
    ui.answers.push_back(ChosenFile{log, 0});
    window->Button6->click();
    window->Button12->click();
    // Keeps just the log and print calls, since moving between pages may call the library for
    // other things.
    std::erase_if(lib.calls, [](const std::string& c) {
        return c.rfind("starlog", 0) != 0 && c.rfind("alienlog", 0) != 0 && c.rfind("print", 0) != 0;
    });
    // Read "1 3 0" as system 1, game system 3, plain text. The first pair comes from the last
    // star, the next from race 0 with the box checked and then unchecked, and the last two from
    // planet 0.
    EXPECT_EQ(lib.calls, (std::vector<std::string>{
                             "starlog " + log.toStdString() + " 1 3 0",
                             "starlog " + html.toStdString() + " 1 3 2",
                             "starlog " + log.toStdString() + " 0 3 0",
                             "alienlog " + html.toStdString() + " 0 3 2",
                             "starlog " + log.toStdString() + " 0 3 0",
                             "print 0 3",
                         }));
    ASSERT_EQ(ui.printed.size(), 1u);
    EXPECT_EQ(ui.printed[0], "log of system 0");
    EXPECT_EQ(messages(), std::vector<QString>{"System printed"});

    // The print dialog now reports a refusal, so the count stays at the one message from the first
    // print.
    ui.printAccepted = false;
    window->Button12->click();
    EXPECT_EQ(messages().size(), 1u);  // a cancelled print is not reported as printed
}

TEST_F(BrowserGuiTest, CopiesAThreeStarSystemIntoATargetWithTenPlanets) {
    SmallSector().write(base);
    const std::string target = dir.file("target");
    SmallSector t;
    t.systems.resize(1);
    // Ten planets in the target make the copied ones start at index 10, so indices carried over
    // from the source would show up as wrong.
    t.planets.resize(10);
    t.write(target);
    ASSERT_TRUE(start(base));
    tab(PageKind::Stars);
    ui.answers.push_back(ChosenFile{QString::fromStdString(target + ".sun"), 0});
    button("Button14")->click();
    EXPECT_TRUE(ui.messages.empty());
    const auto sun = Records<SystemRecord>(target);
    ASSERT_EQ(sun.size(), 2u);
    // The copied planets are appended after the target's ten: the first star's start at 10, the
    // second's at 12 and the third's at 15.
    EXPECT_EQ(sun[1].first_planet, (std::array<int32_t, 3>{10, 12, 15}));

    // Into the open sector itself: the new system can be browsed at once.
    ui.answers.push_back(ChosenFile{QString::fromStdString(base + ".sun"), 0});
    // Source and target are now the same files. The sector had seven planets, 0 to 6, so the
    // copies of P0 and P1 become 7 and 8, and the new system gets index 2.
    button("Button14")->click();
    window->Button9->click();
    EXPECT_EQ(box("Edit62"), "2");
    EXPECT_EQ(memo("Memo3"), "Terran  [ 7 ]  P0\nRock  [ 8 ]  P1");
}

TEST_F(BrowserGuiTest, GoToColonyAndPictures) {
    SmallSector().write(base);
    // Set before the start, because the first page loads its pictures while the window opens.
    gardenMissing = true;
    ASSERT_TRUE(start(base));
    // Terran with a ring moon: "ring_garden.jpg", missing here: reported once, box empty.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "ring_garden.jpg"), 1);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(window->findChild<QLabel*>("Image1")->pixmap().isNull());
    // Steps away from the planet with the missing picture and back again; the second visit must
    // not repeat the message.
    window->Button1->click();
    window->Button2->click();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_FALSE(window->findChild<QLabel*>("Image6")->pixmap().isNull());

    button("Button11")->click();
    EXPECT_EQ(window->TabSet->currentIndex(), PageSlot(PageKind::Colony));
    EXPECT_EQ(box("Edit121"), "0 (Planet)");
    EXPECT_TRUE(window->findChild<QLabel*>("ColonyHint")->isHidden()) << "a sector with colonies needs no hint";

    // Without graphics nothing is loaded and the pictures are hidden.
    window->CheckBox2->click();
    // Cleared after the switch, so only loads caused by the page change are counted.
    loaded.clear();
    tab(PageKind::Stars);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(window->findChild<QLabel*>("Image3")->isHidden());
    // Turning the pictures on again loads those of the current page at once, without a page
    // change.
    window->CheckBox2->click();
    EXPECT_FALSE(loaded.empty());
}

// Another program builds the civilisations and appends a system while the window is open: the
// window notices by itself, and Reload does the same on demand.
TEST_F(BrowserGuiTest, AnotherProgramsWriteShowsWithoutReopening) {
    SmallSector s;
    // Copied before the sector's own list is cleared, so the child process can write the same
    // colonies later.
    const std::vector<ColonyRecord> colonies = s.colonies;
    s.colonies.clear();
    s.empires.clear();
    s.write(base);
    ASSERT_TRUE(start(base));
    window->show();
    tab(PageKind::Colony);
    EXPECT_FALSE(window->findChild<QLabel*>("ColonyHint")->isHidden());
    EXPECT_EQ(window->navigation()->RecordLabel->text(), "no record");

    // A real second process makes the changes, so they reach the window only through the files.
    const pid_t child = fork();
    if (child == 0) {
        WriteRecords(base, colonies);  // replaced whole, as polisium does
        // The system file is opened and extended in place, unlike the colonies, so the window must
        // notice both kinds of change.
        RecordFile<SystemRecord> sun(base + ".sun", RecordFile<SystemRecord>::Mode::ReadWrite);
        sun.append(SmallSector().systems[1]);
        sun.close();
        // Ends the child at once. Going on would run the rest of the test twice, and a normal exit
        // would run handlers and flush buffers inherited from the parent.
        _exit(0);
    }
    int status = 0;
    // Waits until both files are complete, so the checks below cannot meet a half-written sector.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    QElapsedTimer clock;
    clock.start();
    // File change notices arrive through the event loop, so it is run in slices of up to 50 ms
    // until the colonies appear or five seconds have passed.
    while (window->session().count(PageKind::Colony) == 0 && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(window->session().count(PageKind::Colony), static_cast<int32_t>(colonies.size()));
    EXPECT_TRUE(window->findChild<QLabel*>("ColonyHint")->isHidden());
    EXPECT_EQ(box("Edit121"), "0 (Planet)");
    // The label counts from 1, while the index boxes count from 0.
    EXPECT_EQ(window->navigation()->RecordLabel->text(), QString("record 1 of %1").arg(colonies.size()));
    tab(PageKind::Stars);
    window->Button9->click();
    EXPECT_EQ(box("Edit110"), "2") << "L reaches the appended system";

    // Reload on demand: a file changed behind the window's back without its watcher.
    RecordFile<SystemRecord> sun(base + ".sun", RecordFile<SystemRecord>::Mode::ReadWrite);
    // No events are processed between this append and the Reload click, so the window can learn of
    // the new system only by reloading.
    sun.append(SmallSector().systems[0]);
    sun.close();
    window->ReloadBtn->click();
    window->Button9->click();
    EXPECT_EQ(box("Edit110"), "3");
    // Reload must also take the new state of the files as its reference, or the next check would
    // report the same change again.
    EXPECT_FALSE(window->ReloadIfChanged()) << "nothing changed since";
}

TEST_F(BrowserGuiTest, DamagedSectorIsBrowsedWithoutACrash) {
    SmallSector s;
    // This index and those below point far outside the seven planets and two systems, above the
    // end or below zero, so each lookup has to check its range.
    s.planets[0].system_id = 70000;
    // Fits a 32-bit integer, but doubling it already overflows, so an offset worked out in 32 bits
    // would go wrong.
    s.planets[0].first_moon = 1 << 30;
    s.planets[0].planet_type = 200;
    s.planets[0].atmosphere_comp = 99;
    s.planets[1].planet_type = 17;
    s.planets[1].diameter = -5;
    s.systems[0].star_count = 200;
    s.systems[0].star_type = {99, 255, 0};
    s.systems[0].first_planet = {-100, 1 << 30, 3};
    s.moons[0].planet_id = 99999;
    s.races[0].planet_id = -99999;
    s.races[0].limb_pairs = 255;
    s.colonies[0].world_id = -1;
    s.colonies[0].world_kind = 2;
    s.colonies[0].race_id = 65000;
    s.colonies[0].population = 250;
    s.write(base);
    // Truncated files: half a record at the ends.
    for (const char* e : {".sun", ".pln", ".mon"}) std::filesystem::resize_file(base + e, std::filesystem::file_size(base + e) - 10);
    ASSERT_TRUE(start(base));
    for (PageKind kind : {PageKind::Planets, PageKind::Moons, PageKind::Stars, PageKind::Aliens, PageKind::Colony}) {
        tab(kind);
        // Eight steps go past the end of each page, as the longest file held seven records. The
        // loop has no expectations of its own: getting through it is the test.
        for (int i = 0; i < 8; ++i) window->Button1->click();
        window->Button9->click();
        window->Button8->click();
    }
    tab(PageKind::Planets);
    button("Button11")->click();  // the colony flag without a colony on this planet
    EXPECT_EQ(window->TabSet->currentIndex(), PageSlot(PageKind::Planets));
}

// At the default window size a name box shows a whole 20-character name, and the colony's race
// boxes the race number after a long name.
TEST_F(BrowserGuiTest, NameBoxesShowWholeLongNamesAtTheDefaultSize) {
    const std::string longName = "Qai'threhralkek Moon";  // 20 characters, as generated names run
    ASSERT_EQ(longName.size(), 20u);
    SmallSector s;
    // The same name for planet, moon, star and race, so each box in the list below starts with it,
    // the colony's race boxes included.
    s.planets[0].name = s.moons[0].name = s.systems[0].name = s.races[0].name = longName;
    s.write(base);
    ASSERT_TRUE(start(base));
    window->show();
    QApplication::processEvents();
    // Qt enlarges a window whose contents need more room, so a size other than the default means
    // that some page has grown too big.
    EXPECT_EQ(window->size(), QSize(786, 586)) << "a page needs more than the default size";
    const std::pair<PageKind, const char*> boxes[] = {
        {PageKind::Planets, "Edit112"}, {PageKind::Moons, "Edit113"},  {PageKind::Stars, "Edit114"},
        {PageKind::Aliens, "Edit111"},  {PageKind::Colony, "Edit124"}, {PageKind::Colony, "Edit125"},
    };
    for (const auto& [page, name] : boxes) {
        tab(page);  // record 0 of each page
        QApplication::processEvents();
        auto* e = window->findChild<QLineEdit*>(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(e->text().startsWith(QString::fromStdString(longName))) << name << ": " << e->text().toStdString();
        // The room needed is the text's width plus the frame on both sides and 4 spare pixels:
        // with a 2-pixel frame, a 100-pixel text needs a box of at least 108.
        const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 2 * frame + 4)
            << name << " cuts \"" << e->text().toStdString() << "\"";
    }
}

TEST_F(BrowserGuiTest, CloseStoresTheBoundsAndSettingsApplyAtStart) {
    SmallSector().write(base);
    {
        // Lives in its own block, so this object is gone before the browser opens the same
        // settings file.
        SettingsFile settings(dir.path() / "vandor.ini");
        settings.writeInt("Browser Settings", "Width", 800);
        settings.writeInt("Browser Settings", "Height", 600);
    }
    ASSERT_TRUE(start(base));
    EXPECT_EQ(window->width(), 800);
    EXPECT_EQ(window->height(), 600);
    window->show();
    window->resize(900, 650);
    window->Button5->click();
    // A fresh object reads what the closing window stored. The default of 0 makes a missing key
    // fail the test.
    const SettingsFile settings(dir.path() / "vandor.ini");
    EXPECT_EQ(settings.readInt("Browser Settings", "Width", 0), 900);
    EXPECT_EQ(settings.readInt("Browser Settings", "Height", 0), 650);
    EXPECT_FALSE(window->isVisible());
}

// The binding to libtharnex on a small sector: logs land in their files and printing hands
// the log's text to the print dialog.
TEST_F(BrowserGuiTest, LibraryBindingWritesLogsAndPrints) {
    SmallSector().write(base);
    TharnexLibrary real;
    ui.answers.push_back(ChosenFile{QString::fromStdString(base + ".sun"), 0});
    // A local window, because start() would bind the fake library. It is declared after the real
    // one and so is destroyed before it.
    BrowserWindow w(ui, real, [](const std::string&) { return QImage(1, 1, QImage::Format_RGB32); },
                    dir.path() / "vandor.ini");
    ASSERT_TRUE(w.FormCreate());
    const std::string text = dir.file("system.log");
    const std::string html = dir.file("race.html");
    ui.answers.push_back(ChosenFile{QString::fromStdString(text), 0});
    w.Button6->click();
    w.TabSet->setCurrentIndex(PageSlot(PageKind::Aliens));
    // Unchecked, so the next log is the race's and not the system's.
    w.CheckBox1->setChecked(false);
    ui.answers.push_back(ChosenFile{QString::fromStdString(html), 1});
    w.Button6->click();
    w.Button12->click();
    for (const auto& m : ui.messages) {
        // A library failure would surface as a message, so anything but the print notice fails the
        // test and shows its text.
        if (m.text != "System printed") ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    }
    EXPECT_GT(std::filesystem::file_size(text), 0u);
    ASSERT_GT(std::filesystem::file_size(html), 0u);
    std::ifstream in(html);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<html"), std::string::npos);
    // The sheet is the HTML log, named for a file.
    ASSERT_EQ(ui.printed.size(), 1u);
    EXPECT_TRUE(ui.printed[0].startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(ui.printed[0].contains("<table class=\"grid\">"));
    EXPECT_EQ(ui.printedTitles[0].left(7), "System ");
    EXPECT_FALSE(ui.printedTitles[0].contains(':'));
}

}  // namespace

// The History pane and the timeline read the sector's chronicle: a race's events on its page,
// a double-click in the timeline opens the race or place, the filters narrow the table and the
// year slider writes nothing.
TEST_F(BrowserGuiTest, HistoryPaneAndTimelineShowTheChronicle) {
    SmallSector sector;
    sector.write(base);
    Chronicle c;
    // One turn of 50 years ends in 2300, so turn 0 falls in 2300 - 50 = 2250; the years of the two
    // events below match this.
    c.calendar = {.present_year = 2300, .present_turn = 1, .turns = 1, .turn_years = 50};
    c.races = {{5, 10}};
    c.colonies = {sector.colonies[0]};
    c.events = {{.kind = EventKind::kHomeWorld, .world_kind = 1, .turn = 0, .year = 2250, .race = 0, .colony = 0,
                 .world = sector.colonies[0].world_id, .system = 0},
                {.kind = EventKind::kReachesSpace, .cause = EventCause::kSpaceTravel, .world_kind = 1, .turn = 1,
                 .year = 2300, .race = 0, .world = sector.colonies[0].world_id, .system = 0}};
    {
        std::ofstream f(base + ".chr", std::ios::binary);
        f << EncodeChronicle(c);
    }
    // The colonies and the chronicle as they were before the window opened, compared again after
    // the slider and the filters have been used.
    const std::string before = ReadText(base + ".col") + ReadText(base + ".chr");
    ASSERT_TRUE(start(base));
    tab(PageKind::Aliens);
    const QString history = window->page(PageKind::Aliens)->findChild<QPlainTextEdit*>("HistoryMemo")->toPlainText();
    EXPECT_TRUE(history.startsWith("2250  The ")) << history.toStdString();
    // Two events make two lines, with one line break between them.
    EXPECT_EQ(history.count('\n'), 1);

    button("TimelineBtn")->click();
    TimelineWindow* t = window->timelineWindow();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->eventsTable->rowCount(), 2);
    t->kindCombo->setCurrentIndex(t->kindCombo->findText("Reaches space"));
    EXPECT_EQ(t->eventsTable->rowCount(), 1);
    // The filters add up: the one event left by the kind filter is of 2300, so starting from 2301
    // empties the table.
    t->fromSpin->setValue(2301);
    EXPECT_EQ(t->eventsTable->rowCount(), 0);
    // Brings the event of 2300 back, as the double-click below needs a row 0.
    t->fromSpin->setValue(2250);
    // The slider counts turns, not years: position 0 stands for 2250 and position 1 for 2300.
    t->yearSlider->setValue(0);
    EXPECT_TRUE(t->yearLabel->text().startsWith("2250 (turn 0 of 1)"));
    // The pages follow the slider, saying so, until the timeline closes.
    tab(PageKind::Colony);
    BrowserPage* colonyPage = window->page(PageKind::Colony);
    auto* note = colonyPage->findChild<QLabel*>("YearNote");
    ASSERT_NE(note, nullptr);
    // Asks whether the note would show if its page did, because the main window itself is never
    // shown in this test.
    EXPECT_TRUE(note->isVisibleTo(colonyPage));
    EXPECT_TRUE(note->text().startsWith("Shown as in 2250 (turn 0)")) << note->text().toStdString();
    tab(PageKind::Planets);
    // Emitted by hand in place of a mouse double-click. It starts from the Planets page, so ending
    // on Stars shows that the event's system was opened.
    emit t->eventsTable->cellDoubleClicked(0, 5);  // the system
    EXPECT_EQ(window->session().page(), PageKind::Stars);
    EXPECT_EQ(ReadText(base + ".col") + ReadText(base + ".chr"), before) << "the timeline writes nothing";
    t->close();
    // Closing puts the slider back on the last turn, the present, and so the colony page drops its
    // note.
    EXPECT_EQ(t->yearSlider->value(), 1);
    tab(PageKind::Colony);
    EXPECT_FALSE(note->isVisibleTo(colonyPage));
}
