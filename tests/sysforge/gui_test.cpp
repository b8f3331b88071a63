/*
 * Drives a ForgeWindow the way a user would: each test sets its widgets, clicks its buttons and
 * reads back widgets, the shown system and the sector files. The fixture replaces the window's
 * surroundings, so dialogs end up in the scripted `ui`, program launches in `started`, and paths
 * lie inside a temporary directory. A test follows the window's own order of steps, from roll to
 * keep to opening the browser, and checks along the way which buttons are enabled.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "sysforge/window/forge_window.h"
#include "tests/generator/generation/sector_check.h"
#include "tests/sysforge/fixture.h"
#include "ui/ui_services.h"

namespace {

using testing_support::Bytes;
using testing_support::ReadSector;
using testing_support::TempDir;

// One launch request as the window made it; nothing is really started, so a test can compare the
// arguments.
struct Started {
    QString program;
    QStringList args;
    QString directory;
};

class ForgeWindowTest : public ::testing::Test {
protected:
    std::unique_ptr<ForgeWindow> Open() {
        ForgeEnvironment env;
        env.programDirectory = dir.path() / "prog";
        env.picturesDirectory = dir.path() / "pictures";
        env.settingsPath = (dir.path() / "none.ini").string();
        // Counts up on each call, the first giving 101, so two rolls seeded from the clock can't
        // receive the same value. The callbacks capture the fixture, which must therefore outlive
        // the window.
        env.clockSeed = [this] { return ++clock; };
        env.startProgram = [this](const QString& p, const QStringList& a, const QString& d) {
            started.push_back({p, a, d});
        };
        return std::make_unique<ForgeWindow>(ui, env);
    }

    // Joins the star and planet files into one string, so a single comparison shows whether either
    // of them changed.
    std::string SunBytes(const std::string& base) { return Bytes(base + ".sun") + Bytes(base + ".pln"); }

    TempDir dir;
    ScriptedUiServices ui;
    uint64_t clock = 100;
    std::vector<Started> started;
};

TEST_F(ForgeWindowTest, RollShowsThePreviewAndItsSeedRollsItBack) {
    auto w = Open();
    w->primaryType->setCurrentText("G V");
    w->primarySubclass->setCurrentText("2");
    w->wantRace->setChecked(true);
    w->seedEdit->setText("77");
    w->rollButton->click();
    // The streamed text is evaluated only when the assertion fails, which is when messages[0]
    // exists.
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text.toStdString();
    ASSERT_TRUE(w->shown());
    EXPECT_TRUE(w->shown()->met);
    // Read back from the box rather than assumed to be 77: what counts is that the box names the
    // seed of the system on display.
    const QString seed = w->seedEdit->text();
    EXPECT_EQ(seed.toULongLong(), w->shown()->seed);
    ASSERT_GT(w->overview->topLevelItemCount(), 1);
    EXPECT_EQ(w->overview->topLevelItem(0)->text(1), "G2 V");
    bool race = false;
    for (int i = 0; i < w->overview->topLevelItemCount(); ++i) race |= !w->overview->topLevelItem(i)->text(7).isEmpty();
    EXPECT_TRUE(race);
    EXPECT_FALSE(w->log->toPlainText().isEmpty());
    EXPECT_TRUE(w->keepButton->isEnabled());
    EXPECT_FALSE(w->browserButton->isEnabled());

    // Roll again takes a fresh seed; the seed box then brings the first system back.
    const int planets = static_cast<int>(w->shown()->unit.planets.size());
    w->rollAgainButton->click();
    EXPECT_NE(w->seedEdit->text(), seed);
    w->seedEdit->setText(seed);
    w->rollButton->click();
    // One roll is enough, because the seed taken from the box already led to a system that met the
    // same wishes.
    EXPECT_EQ(w->shown()->rolls, 1);
    EXPECT_EQ(static_cast<int>(w->shown()->unit.planets.size()), planets);
}

TEST_F(ForgeWindowTest, UnmetWishesSayWhichFailedAndNothingCanBeKept) {
    auto w = Open();
    w->primaryType->setCurrentText("Nebula");
    w->minPlanets->setValue(1);
    w->rollButton->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Info");
    EXPECT_TRUE(ui.messages[0].text.contains("most often missed: at least 1 planets")) << ui.messages[0].text.toStdString();
    EXPECT_FALSE(w->keepButton->isEnabled());

    // Adding a companion to the nebula wish turns the outcome from an Info message into an Error.
    w->companions->setCurrentText("One");
    w->rollButton->click();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].caption, "Error");
}

TEST_F(ForgeWindowTest, KeepAsksAtOccupiedCoordinatesThenOpensTheBrowserAtTheSystem) {
    const std::string base = SweptSector(dir, 1);
    auto w = Open();
    w->setSector(QString::fromStdString(base + ".sun"));
    w->rollButton->click();
    ASSERT_TRUE(w->keepButton->isEnabled());

    const std::string before = SunBytes(base);
    // Answering no must leave both files byte for byte as they were and record nothing as kept.
    ui.askAnswer = false;
    w->keepButton->click();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(ui.questions[0].text.contains("already has a system at 0, 0, 0")) << ui.questions[0].text.toStdString();
    EXPECT_EQ(SunBytes(base), before);
    EXPECT_FALSE(w->keptRecord());

    ui.askAnswer = true;
    w->keepButton->click();
    ASSERT_TRUE(w->keptRecord());
    // Records count from 0, so the system added after the one already there is record 1 of 2.
    EXPECT_EQ(*w->keptRecord(), 1);
    EXPECT_EQ(ReadSector(base).systems.size(), 2u);
    EXPECT_FALSE(w->keepButton->isEnabled());

    w->browserButton->click();
    ASSERT_EQ(started.size(), 1u);
    const QString prog = QString::fromStdString((dir.path() / "prog").string());
    EXPECT_EQ(started[0].program, prog + "/browser");
    EXPECT_EQ(started[0].args, (QStringList{"--page", "stars", "--record", "1", QString::fromStdString(base)}));
    EXPECT_EQ(started[0].directory, prog);
}

}  // namespace
