// polisium's window: opening a sector, building, the timeline, and writing only when asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <filesystem>
#include <QSlider>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QProgressBar>
#include <QPushButton>

#include "generated_sector.h"
#include "polisium/window/polisium_window.h"
#include "ui/sector_chooser.h"
#include "starmap/map_widget.h"
#include "ui/ui_services.h"

TEST(Window, BuildsShowsTurnsAndWritesOnlyWhenAllowed) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    tharnex::write_history(base, tharnex::build_history(base, {}));  // civilisations already there
    const std::string before = SectorBytes(base);
    ScriptedUiServices ui;
    PolisiumWindow w(ui);
    w.setSector(QString::fromStdString(base + ".sun"));
    EXPECT_GT(w.racesTable->rowCount(), 5);
    EXPECT_FALSE(w.writeButton->isEnabled());
    w.seedEdit->setText("3");
    ASSERT_TRUE(w.buildHistory());
    EXPECT_EQ(SectorBytes(base), before) << "building writes nothing";
    const int turns = w.history()->turns;
    EXPECT_EQ(w.turnSlider->maximum(), turns);
    EXPECT_EQ(w.turnSlider->value(), turns);
    const size_t atEnd = w.mapView->map().colonies.size();
    EXPECT_EQ(atEnd, w.history()->colonies.size());
    w.turnSlider->setValue(0);
    EXPECT_LT(w.mapView->map().colonies.size(), atEnd);
    EXPECT_EQ(w.contactsTable->rowCount(), 0);
    EXPECT_TRUE(w.turnLabel->text().startsWith("Turn 0 of "));
    w.turnSlider->setValue(turns);
    EXPECT_GT(w.empireTable->rowCount(), 0);

    // Declined: the sector stays byte for byte as it was.
    ui.askAnswer = false;
    EXPECT_FALSE(w.writeHistory());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(SectorBytes(base), before);
    ui.askAnswer = true;
    EXPECT_TRUE(w.writeHistory());
    EXPECT_NE(SectorBytes(base), before);
    EXPECT_EQ(ui.messages.back().caption, "Info");
}

// Each turn's events beside the timeline, the whole chronicle in its tab, and a turn on show
// written as the campaign's present in the year given.
TEST(Window, ShowsEachTurnsEventsAndWritesTheTurnOnShowAsThePresent) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    ScriptedUiServices ui;
    PolisiumWindow w(ui);
    w.setSector(QString::fromStdString(base));
    w.presentYearSpin->setValue(3000);
    ASSERT_TRUE(w.buildHistory());
    const tharnex::History& h = *w.history();
    EXPECT_EQ(w.chronicleTable->rowCount(), static_cast<int>(h.chronicle.events.size()));
    EXPECT_EQ(w.chronicleTable->item(0, 1)->text(), "Home world");
    w.setTurn(0);
    int homes = 0;
    for (const Event& e : h.chronicle.events) homes += e.turn == 0;
    EXPECT_EQ(w.turnEventsList->count(), homes);
    EXPECT_TRUE(w.turnEventsList->item(0)->text().contains(" live on "));

    const int present = h.turns / 2;
    w.setTurn(present);
    EXPECT_TRUE(w.turnLabel->text().endsWith("years before the present")) << w.turnLabel->text().toStdString();
    w.presentOnShowBox->setChecked(true);
    ASSERT_TRUE(w.writeHistory());
    EXPECT_EQ(ReadAll<ColonyRecord>(base + ".col").size(), tharnex::ColoniesAt(h, present).size());
    const Chronicle stored = ReadChronicle(base);
    EXPECT_EQ(stored.calendar.present_turn, present);
    EXPECT_EQ(stored.calendar.yearOf(present), 3000);
    EXPECT_LE(stored.events.back().turn, present) << "the future only when asked";
}

TEST(Window, CancelledBuildKeepsTheSector) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    const std::string before = SectorBytes(base);
    ScriptedUiServices ui;
    PolisiumWindow w(ui);
    ui.answers.push_back(ChosenFile{QString::fromStdString(base + ".sun"), 0});
    w.chooseSector();
    ASSERT_EQ(ui.chooserCalls.size(), 1u);
    EXPECT_EQ(ui.chooserCalls[0].filter, ui::kSectorFilter);
    EXPECT_EQ(w.sectorEdit->text().toStdString(), base);
    w.cancelBuild();  // as if the user clicked Cancel as soon as the build began
    // The flag is cleared at the start of a build: cancel from within the first progress call.
    QObject::connect(w.progress, &QProgressBar::valueChanged, &w, [&](int) { w.cancelBuild(); });
    w.progress->setValue(5);
    EXPECT_FALSE(w.buildHistory());
    EXPECT_FALSE(w.history().has_value());
    EXPECT_FALSE(w.writeButton->isEnabled());
    EXPECT_EQ(SectorBytes(base), before);
    EXPECT_TRUE(w.statusLabel->text().startsWith("Cancelled"));
}

// The Trade button computes from the colonies on disk, stores the trade file and shows the
// lanes on the map; a reopened map draws them from the file.
TEST(Window, TradeIsComputedStoredAndDrawn) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    tharnex::write_history(base, tharnex::build_history(base, {}));
    ScriptedUiServices ui;
    PolisiumWindow w(ui);
    w.setSector(QString::fromStdString(base));
    ASSERT_TRUE(w.tradeButton->isEnabled());
    EXPECT_FALSE(w.mapView->LanesBox->isVisibleTo(w.mapView));
    w.tradeButton->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_GT(w.tradeTable->rowCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(base + ".trd"));
    EXPECT_TRUE(w.statusLabel->text().contains("worlds trade")) << w.statusLabel->text().toStdString();
    const auto lanes = w.mapView->map().lanes;
    ASSERT_FALSE(lanes.empty());
    EXPECT_TRUE(w.mapView->LanesBox->isVisibleTo(w.mapView));
    w.setSector(QString::fromStdString(base));
    EXPECT_EQ(w.mapView->map().lanes.size(), lanes.size());
}
