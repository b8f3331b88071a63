/*
 * Drives the locatrix window as a user would, by typing, clicking and choosing, and checks its
 * labels, tables and query line against the known answers of the fixture sector. gtest builds a
 * new WindowTest for each test, so files, answers and form state do not carry over. Searches go
 * from the form through QueryEdit into ResultTable, and routes from their own edits into
 * RouteTable. Messages and file choices pass through ScriptedUiServices, and program starts land
 * in a list.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <QApplication>
#include <fstream>
#include <sstream>

#include "locatrix/window/locatrix_window.h"
#include "tests/locatrix/fixture.h"
#include "tests/support/temp_dir.h"
#include "ui/ui_services.h"

namespace {

struct WindowTest : ::testing::Test {
    WindowTest() {
        fixture::Write(dir.file("fx"));
        window.startProgram = [this](const QString& program, const QStringList& args, const QString&) {
            started.push_back(program);
            // The program and its arguments share one flat list: the program at index 0, its
            // arguments from index 1.
            started += args;
        };
        // An ASSERT cannot be used in a constructor because it returns a value, so a failed
        // opening is reported but the test body still runs.
        EXPECT_TRUE(window.openSector(QString::fromStdString(dir.file("fx.sun"))));
    }
    TempDir dir;
    ScriptedUiServices ui;
    // The window is built with a reference to ui, so ui must stay declared above it: members are
    // built in this order and destroyed in reverse.
    LocatrixWindow window{ui};
    QStringList started;
};

TEST_F(WindowTest, FormMakesTheQueryAndTheTableShowsItsResults) {
    window.findChild<QComboBox*>("Field_type")->setCurrentText("Ocean");
    QTest::keyClicks(window.findChild<QLineEdit*>("Field_temperature_from"), "0");
    QTest::keyClicks(window.findChild<QLineEdit*>("Field_temperature_to"), "30");
    EXPECT_EQ(window.QueryEdit->text().toStdString(), "find=planets type=Ocean temperature=0..30");
    QTest::mouseClick(window.SearchButton, Qt::LeftButton);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(window.CountLabel->text().toStdString(), "1 result");
    const auto* model = window.ResultTable->model();
    ASSERT_EQ(model->rowCount(), 1);
    // Columns 0 to 7 are planet, system, name, x, y, z, stars and type; the temperature criterion
    // adds the next one.
    EXPECT_EQ(model->headerData(8, Qt::Horizontal).toString().toStdString(), "Temperature (°C)");
    EXPECT_EQ(model->index(0, 8).data().toString().toStdString(), "25");

    // Double-click: the browser beside us, on the planet's page.
    window.openRow(0);
    // One program and five arguments: --page, planets, --record, 2 and the sector path without its
    // .sun ending.
    ASSERT_EQ(started.size(), 6);
    EXPECT_TRUE(started[0].endsWith("/browser"));
    EXPECT_EQ(started.mid(1).join(' ').toStdString(), "--page planets --record 2 " + dir.file("fx"));
}

TEST_F(WindowTest, SortsExportsAndReportsUnreadableQueries) {
    window.QueryEdit->setText("find=systems within=5:system:0");
    ASSERT_TRUE(window.runQuery());
    auto* model = window.ResultTable->model();
    model->sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model->index(0, 0).data().toString().toStdString(), "7");

    // The answer must be queued before the click, since the export asks for its file while the
    // click is being handled.
    ui.answers.push_back(ChosenFile{QString::fromStdString(dir.file("out.csv")), 0});
    QTest::mouseClick(window.ExportButton, Qt::LeftButton);
    std::ifstream in(dir.file("out.csv"));
    std::stringstream csv;
    csv << in.rdbuf();
    // The export keeps the order of the sorted table: S7 comes first, though S0 and S1 are nearer.
    // Its distance is the root of 9 + 4, or 3.61.
    EXPECT_TRUE(csv.str().starts_with("system,name,x_pc,y_pc,z_pc,stars,distance_pc\r\n7,,3,-2,0,M2 V,3.61\r\n"))
        << csv.str();

    window.QueryEdit->setText("find=systems gravity=heavy");
    EXPECT_FALSE(window.runQuery());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.toStdString(),
              "Cannot read 'gravity=heavy' in the query: expected a number or a range such as 0..30");
}

// The window opens before it has read the moons and verdicts; a query that needs them waits
// for them and misses nothing.
TEST_F(WindowTest, QueriesRightAfterOpeningSeeMoonsAndVerdicts) {
    EXPECT_EQ(window.CountLabel->text().toStdString(), "8 systems, 6 planets, 2 moons, 2 races");
    window.QueryEdit->setText("find=worlds breathable=yes");
    ASSERT_TRUE(window.runQuery());
    EXPECT_EQ(window.CountLabel->text().toStdString(), "3 results");
    // The rows are P0, P2 and M1, planets before moons. With find=worlds column 0 tells the kind
    // of world, so the record number is in column 1.
    EXPECT_EQ(window.ResultTable->model()->index(2, 1).data().toString().toStdString(), "1");  // moon M1
}

TEST_F(WindowTest, ScrollingTheFormChangesNoChoice) {
    window.show();
    auto* government = window.findChild<QComboBox*>("Field_race_government");
    const QString query = window.QueryEdit->text();
    const QPointF at(5, 5);
    // Qt counts the wheel in eighths of a degree, so -120 is one notch down, which moves a plain
    // combo box to its next entry.
    QWheelEvent wheel(at, government->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(government, &wheel);
    EXPECT_EQ(government->currentIndex(), 0);
    EXPECT_EQ(window.QueryEdit->text(), query);
}

TEST_F(WindowTest, ATypedQueryFillsTheFormAndIsNeverThrownAway) {
    auto* edit = window.QueryEdit;
    auto* note = window.FormNote;
    edit->clear();
    QTest::keyClicks(edit, "find=races race.government=Tribalism race.tech=0..");
    // Editing the form before Search leaves the typed query alone.
    QTest::keyClicks(window.findChild<QLineEdit*>("Field_temperature_from"), "5");
    EXPECT_EQ(edit->text().toStdString(), "find=races race.government=Tribalism race.tech=0..");
    // isHidden rather than isVisible: the window is not shown in this test, so isVisible would be
    // false in either case.
    EXPECT_FALSE(note->isHidden());
    ASSERT_TRUE(window.runQuery());
    EXPECT_EQ(window.SubjectCombo->currentText(), "Races");
    EXPECT_EQ(window.findChild<QComboBox*>("Field_race_government")->currentText(), "Tribalism");
    EXPECT_EQ(window.findChild<QLineEdit*>("Field_race_tech_from")->text(), "0");
    EXPECT_EQ(window.findChild<QLineEdit*>("Field_temperature_from")->text(), "") << "not in the query";
    EXPECT_TRUE(note->isHidden());
    // Only R1 matches, with government 2 and tech 3.
    EXPECT_EQ(window.CountLabel->text().toStdString(), "1 result");
    // The form writes the query again, now that it shows it.
    QTest::keyClicks(window.findChild<QLineEdit*>("Field_race_tech_to"), "9");
    // The form writes fields in its own order, so tech now precedes government, and the open range
    // 0.. has gained its upper end.
    EXPECT_EQ(edit->text().toStdString(), "find=races race.tech=0..9 race.government=Tribalism");

    // A word the form cannot show keeps the typed query through later form edits, until Clear.
    edit->clear();
    QTest::keyClicks(edit, "type=Ocean !char.any=Microbes");
    ASSERT_TRUE(window.runQuery());
    EXPECT_EQ(window.findChild<QComboBox*>("Field_type")->currentText(), "Ocean");
    EXPECT_TRUE(note->text().contains("!char.any=Microbes")) << note->text().toStdString();
    window.findChild<QComboBox*>("Field_atmosphere")->setCurrentIndex(2);
    EXPECT_EQ(edit->text().toStdString(), "type=Ocean !char.any=Microbes");
    QTest::mouseClick(window.ClearButton, Qt::LeftButton);
    EXPECT_EQ(edit->text().toStdString(), "find=planets");
    EXPECT_TRUE(note->isHidden());
}

TEST_F(WindowTest, RouteIsListedHopByHop) {
    window.FromEdit->setText("0");
    window.ToEdit->setText("2");
    window.JumpEdit->setText("4");
    window.QueryEdit->setText("!type=Ocean");
    window.ThroughBox->setChecked(true);
    QTest::mouseClick(window.RouteButton, Qt::LeftButton);
    // The start has a row too, so two jumps make three rows. S1 has the ocean world P2, which
    // sends the route round by S7: twice 3.61 pc.
    ASSERT_EQ(window.RouteTable->rowCount(), 3);
    EXPECT_EQ(window.RouteTable->item(1, 1)->text().toStdString(), "7");
    EXPECT_EQ(window.RouteLabel->text().toStdString(), "2 jumps, 7.21 parsecs");
    // The fixture's main lane S0-S1 is on the shortest way already: the label counts it.
    window.ThroughBox->setChecked(false);
    window.LanesBox->setChecked(true);
    // The query is still in QueryEdit, but with ThroughBox off it no longer bars S1, so the way is
    // 3 + 3 pc. Only the first jump has a lane.
    ASSERT_TRUE(window.findRoute());
    EXPECT_EQ(window.RouteLabel->text().toStdString(), "2 jumps, 6.00 parsecs, 1 along trade lanes");
    window.LanesBox->setChecked(false);

    window.ToEdit->setText("6");
    window.ThroughBox->setChecked(false);
    // S6 lies 8 pc from its nearest neighbour S4, beyond a jump of 4. The failure must also clear
    // the rows of the route found before.
    EXPECT_FALSE(window.findRoute());
    EXPECT_EQ(window.RouteTable->rowCount(), 0);
    EXPECT_EQ(window.RouteLabel->text().toStdString(), "No route from system 0 to system 6 with jumps of at most 4 parsecs.");
}

}  // namespace
