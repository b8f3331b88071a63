// The window over a generated sector with its history: raise, rename and lock, write, raise
// again with another seed; a sector without forces opens and says what to do.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "marchant/forces/store.h"
#include "marchant/window/marchant_window.h"
#include "tests/polisium/generated_sector.h"
#include "tharnex/history.h"
#include "ui/ui_services.h"

namespace {

// Works on a copy in the test's own directory, so writing forces leaves the shared sector alone.
// The history has to be there before the window can raise anything.
std::string SectorWithHistory(const TempDir& dir) {
    const std::string base = CopyGeneratedSector(dir);
    tharnex::HistoryOptions h;
    h.seed = 5;
    h.aggression = 2.5;
    tharnex::build_and_write_history(base, h);
    return base;
}

// Navies are the top level of the tree and fleets their children. Gives null for an empty tree or
// a navy without fleets, so callers assert before using it.
QTreeWidgetItem* FirstFleet(QTreeWidget* tree) {
    QTreeWidgetItem* navy = tree->topLevelItem(0);
    return navy && navy->childCount() > 0 ? navy->child(0) : nullptr;
}

}  // namespace

TEST(MarchantWindow, RaiseRenameLockWriteAndRaiseAgain) {
    TempDir dir;
    const std::string base = SectorWithHistory(dir);
    ScriptedUiServices ui;
    // Every question is answered with yes, so the second write goes ahead and replaces the files.
    ui.askAnswer = true;
    MarchantWindow w(ui);
    w.setSector(QString::fromStdString(base));
    EXPECT_NE(w.statusLabel->text().indexOf("No forces yet"), -1) << w.statusLabel->text().toStdString();
    EXPECT_GT(w.racesTable->rowCount(), 0);

    w.seedEdit->setText("11");
    ASSERT_TRUE(w.raise());
    QTreeWidgetItem* fleet = FirstFleet(w.oobTree);
    ASSERT_TRUE(fleet);
    EXPECT_EQ(fleet->text(0).toStdString(), "Home Fleet");
    w.oobTree->setCurrentItem(fleet);
    ASSERT_TRUE(w.renameSelected("Grand Armada"));
    EXPECT_FALSE(w.renameSelected(""));  // nothing to store
    // Looked up again so that the test does not depend on the rename keeping the tree's items.
    w.oobTree->setCurrentItem(FirstFleet(w.oobTree));
    w.setSelectedLocked(true);
    ASSERT_TRUE(w.write());
    EXPECT_TRUE(ui.questions.empty());  // nothing to replace yet

    // The race is noted before raising again, to find the same navy in the new forces by index.
    const int race = w.selectedRace();
    w.seedEdit->setText("12");
    ASSERT_TRUE(w.raise());
    const marchant::Forces& again = *w.forces();
    const FleetRecord& kept = again.fleets[again.navies[race].first_fleet];
    EXPECT_EQ(kept.name, "Grand Armada");
    EXPECT_TRUE(kept.flags & force_flag::kLocked);
    ASSERT_TRUE(w.write());
    EXPECT_EQ(ui.questions.size(), 1u);  // replacing asks

    // Opened again from disk, the window shows what was written.
    MarchantWindow reopened(ui);
    // The second window shares no forces with the first, so the kept name can only come from the
    // files.
    reopened.setSector(QString::fromStdString(base));
    ASSERT_TRUE(reopened.forces());
    EXPECT_EQ(reopened.forces()->fleets[again.navies[race].first_fleet].name, "Grand Armada");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text.toStdString();
}

// No history is built here, so there are no colonies to raise forces from. The hint belongs in the
// status line: opening such a sector must not bring up a message.
TEST(MarchantWindow, ASectorWithoutColoniesSaysWhatToDo) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    ScriptedUiServices ui;
    MarchantWindow w(ui);
    w.setSector(QString::fromStdString(base));
    EXPECT_NE(w.statusLabel->text().indexOf("polisium"), -1) << w.statusLabel->text().toStdString();
    EXPECT_FALSE(w.forces());
    EXPECT_TRUE(ui.messages.empty());
}
