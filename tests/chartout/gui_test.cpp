/*
 * Drives ExportWindow through its own widgets and then looks at the files, the summary and the
 * messages it leaves. ScriptedUiServices takes the place of the user: answers holds the file
 * choice handed to the window, and messages collects the boxes shown. Results are checked straight
 * after each click, so an export has to finish before the click returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "chartout/window/export_window.h"
#include "tests/chartout/fixture.h"
#include "ui/ui_services.h"

using namespace chartout;

namespace {

TEST(Window, ExportsWhatTheControlsSayAndShowsTheSummary) {
    TempDir dir;
    WriteFixture(dir.file("kors"));
    ScriptedUiServices ui;
    // Queued before the click below, which asks for the file.
    ui.answers.push_back(ChosenFile{QString::fromStdString(dir.file("kors.sun")), 0});
    ExportWindow w(ui);
    QTest::mouseClick(w.findChild<QPushButton*>("SectorButton"), Qt::LeftButton);
    EXPECT_EQ(w.sectorEdit->text().toStdString(), dir.file("kors.sun"));
    w.findChild<QLineEdit*>("OutDirEdit")->setText(QString::fromStdString(dir.file("out")));
    w.findChild<QCheckBox*>("Format_chv")->setChecked(false);
    w.findChild<QCheckBox*>("Format_csv")->setChecked(true);
    w.findChild<QCheckBox*>("Include_moons")->setChecked(false);
    w.findChild<QComboBox*>("RegionCombo")->setCurrentIndex(1);
    for (const char* n : {"BoxX1", "BoxY1"}) w.findChild<QSpinBox*>(n)->setValue(10);
    // With the upper corner at (10, 10, 0), the system at (11, 5, 1) is out in x and z. The one at
    // (-3, -4, 0) has to fall below the lower bounds, which stay as the window set them.
    w.findChild<QSpinBox*>("BoxZ1")->setValue(0);  // the double star only
    QTest::mouseClick(w.exportButton, Qt::LeftButton);

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w.progress->value(), 1000);
    const std::string summary = w.summary->toPlainText().toStdString();
    // The fixture has just one race and one colony, both on the double star's planet, so it is the
    // system count that shows the box was applied.
    EXPECT_NE(summary.find("1 systems, 1 races, 1 colonies exported."), std::string::npos) << summary;
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/kors_planets.csv")));
    // CSV is on and the sector has moons, so this file can be absent only because moons were
    // unticked.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/kors_moons.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/kors.CHV")));
}

TEST(Window, MissingChoicesAndFailuresShowAnErrorBox) {
    TempDir dir;
    ScriptedUiServices ui;
    ExportWindow w(ui);
    QTest::mouseClick(w.exportButton, Qt::LeftButton);
    // Stops the test here if no box came up, since the next lines index messages[0].
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ui.messages[0].text, "Choose a sector to export.");

    // No such sector was written, so this gets past the missing-choice check and fails in the
    // export. The message must name the file with .sun added.
    w.setSector(QString::fromStdString(dir.file("nothing")));
    w.setOutDir(QString::fromStdString(dir.file("out")));
    QTest::mouseClick(w.exportButton, Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].text.contains("nothing.sun")) << ui.messages[1].text.toStdString();
    EXPECT_TRUE(w.exportButton->isEnabled());
}

}  // namespace
