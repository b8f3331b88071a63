/*
 * Drives the Create Sector dialog through its own widgets and checks what it leaves behind: field
 * texts, messages and the sector files on disk. The fixture starts a launcher and sets the base
 * name to "sec" under the test root. A test then fills in fields, clicks OK and reads sec.sun
 * back; the click runs the sweep before it returns, so the files can be read on the next line.
 * Messages, questions and file choosers go through ui, which records them and supplies the answers
 * a test has prepared.
 */
#include "generator/launcher/create_sector_dialog.h"

#include <QPalette>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "launcher_fixture.h"
#include "sector/notes.h"
#include "sector/sector_files.h"

namespace {

class CreateSectorTest : public LauncherTest {
protected:
    // This override hides the base SetUp, so the base must be called by hand, and before Start().
    void SetUp() override {
        LauncherTest::SetUp();
        launcher = Start();
        dialog = launcher->createSector;
        dialog->Edit1->setText(Path("sec"));
    }
    // Reads the file afresh on each call, so a test that sweeps twice must call it again to see
    // the second result.
    std::vector<SystemRecord> Systems() { return ReadAll<SystemRecord>((root / "sec.sun").string()); }
    // Joins caption and text as "Error: ...", so that one comparison covers both and the size
    // tells how many messages were shown.
    std::vector<QString> Texts() {
        std::vector<QString> t;
        for (const auto& m : ui.messages) t.push_back(m.caption + ": " + m.text);
        return t;
    }

    std::unique_ptr<LauncherWindow> launcher;
    // Taken from launcher in SetUp and null until then; use it only while launcher is alive.
    CreateSectorDialog* dialog = nullptr;
};

TEST_F(CreateSectorTest, DefaultsAndLimits) {
    EXPECT_EQ(dialog->objectName(), "TBtnRightDlg");
    EXPECT_EQ(dialog->windowTitle(), "Create Sector");
    // Each entry holds the object name, the opening text and the maximum length of one field.
    const std::tuple<const char*, QString, int> fields[] = {
        {"Edit8", "starlog", 50}, {"Edit3", "0", 6}, {"Edit4", "0", 6}, {"Edit5", "0", 6},
        {"Edit6", "8", 3},        {"Edit7", "25", 3}, {"Edit9", "50", 2},
    };
    for (const auto& [name, text, limit] : fields) {
        auto* edit = Find<QLineEdit>(dialog, name);
        EXPECT_EQ(edit->text(), text) << name;
        EXPECT_EQ(edit->maxLength(), limit) << name;
    }
    EXPECT_TRUE(dialog->CheckBox3->isChecked());
    EXPECT_FALSE(dialog->CheckBox1->isChecked() || dialog->CheckBox2->isChecked() || dialog->CheckBox4->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "NamesBox")->isChecked());
}

// Under a dark theme the gauge is drawn from the palette: a dark groove and the highlight
// colour for the part done, not a fixed white box with a blue bar.
TEST_F(CreateSectorTest, GaugeFollowsADarkPalette) {
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) dark.setColor(role, QColor(30, 30, 30));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) dark.setColor(role, QColor(220, 220, 220));
    dark.setColor(QPalette::Highlight, QColor(200, 120, 0));
    QProgressBar* gauge = dialog->Gauge1;
    // A style sheet would take precedence over the palette set below, so there must be none.
    EXPECT_TRUE(gauge->styleSheet().isEmpty());
    gauge->setPalette(dark);
    gauge->resize(200, 20);
    gauge->setValue(50);
    const QImage image = gauge->grab().toImage();
    // At 200 pixels wide the samples fall near x = 50 and x = 150. With the gauge at 50, the first
    // lies in the filled half and the second in the empty half.
    const QColor done = image.pixelColor(image.width() / 4, image.height() / 2);
    const QColor todo = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
    // The dark groove has a lightness near 30, while a white box would give 255.
    EXPECT_LT(todo.lightness(), 100) << todo.name().toStdString();
    // The highlight has 200 red and 0 blue; the margin of 60 leaves room for shading by the widget
    // style.
    EXPECT_GT(done.red(), done.blue() + 60) << done.name().toStdString();  // the orange highlight, not blue
    gauge->setValue(0);
}

TEST_F(CreateSectorTest, NameSystemsAndWorldsNamesEverySystem) {
    auto* names = Find<QCheckBox>(dialog, "NamesBox");
    EXPECT_EQ(names->text(), "Name systems and worlds");
    // Size 3 sweeps 3 * 3 * 3 = 27 cells, and 100 in Edit6 puts a system in each, which makes the
    // count exact.
    dialog->Edit7->setText("3");
    dialog->Edit6->setText("100");
    names->setChecked(true);
    dialog->OKBtn->click();
    const auto systems = Systems();
    ASSERT_EQ(systems.size(), 27u);
    for (const auto& s : systems) EXPECT_FALSE(s.name.empty());
}

TEST_F(CreateSectorTest, SizeOutsideOneTo200IsRefusedWithoutASweep) {
    const std::pair<const char*, const char*> cases[] = {
        {"201", "Error: Size should be inferior to 201"},
        {"0", "Error: Size should be superior to 1"},
        {"-5", "Error: Size should be superior to 1"},
    };
    for (const auto& [size, message] : cases) {
        // Messages pile up in ui, so each case has to start from an empty list for the comparison
        // to hold.
        ui.messages.clear();
        dialog->Edit7->setText(size);
        dialog->OKBtn->click();
        EXPECT_EQ(Texts(), std::vector<QString>{message}) << size;
        // The size is judged before any output is opened, so a refused size leaves no .sun file.
        EXPECT_FALSE(fs::exists(root / "sec.sun")) << size;
        // A QDialog's result is Rejected until something sets it, so a refused size still counts
        // as an OK.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

TEST_F(CreateSectorTest, SizeThatIsNotANumberSweepsTen) {
    dialog->Edit7->setText("abc");
    dialog->Edit6->setText("100");
    dialog->Edit3->setText("20000");  // origin X held at 9989
    dialog->Edit9->setText("x");
    dialog->OKBtn->click();
    // Text that is no number is replaced in the field itself: size becomes 10, not the opening 25,
    // and Edit9 goes back to 50.
    EXPECT_EQ(dialog->Edit7->text(), "10");
    EXPECT_EQ(dialog->Edit9->text(), "50");
    const auto systems = Systems();
    ASSERT_EQ(systems.size(), 1000u);
    EXPECT_EQ(systems.front().x, 9989);
    // Ten cells from the held origin end at 9989 + 9 = 9998.
    EXPECT_EQ(systems.back().x, 9998);
    EXPECT_EQ(dialog->Gauge1->maximum(), 1000);
    // The maximum stays at the 10 * 10 * 10 cells of the sweep, but the value is back at 0 once it
    // ends.
    EXPECT_EQ(dialog->Gauge1->value(), 0);
    EXPECT_EQ(ReadSectorHeader((root / "sec").string())->sector_name, "starlog");
}

TEST_F(CreateSectorTest, FlatSectorSweepsOneLayer) {
    dialog->Edit7->setText("5");
    dialog->Edit6->setText("100");
    dialog->Edit5->setText("3");
    dialog->Edit8->setText("Flat Land");
    // A flat sector has a single layer at the Z origin from Edit5: 5 * 5 = 25 cells instead of
    // 125, all at z = 3.
    dialog->CheckBox4->setChecked(true);
    dialog->OKBtn->click();
    const auto systems = Systems();
    ASSERT_EQ(systems.size(), 25u);
    for (const auto& s : systems) EXPECT_EQ(s.z, 3);
    EXPECT_EQ(dialog->Gauge1->maximum(), 25);
    EXPECT_EQ(ReadSectorHeader((root / "sec").string())->sector_name, "Flat Land");
    // The sweep says what it wrote and where.
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Texts()[0].startsWith("Info: 25 systems, ")) << Texts()[0].toStdString();
    EXPECT_TRUE(Texts()[0].endsWith(" written to " + Path("sec") + ".")) << Texts()[0].toStdString();

    // A second sweep without "New file" appends.
    dialog->CheckBox3->setChecked(false);
    dialog->OKBtn->click();
    // The same 25 cells are swept again, and the systems already there are neither replaced nor
    // skipped: 25 + 25 = 50.
    EXPECT_EQ(Systems().size(), 50u);
}

TEST_F(CreateSectorTest, AnExistingSectorIsReplacedOnlyAfterAYes) {
    dialog->Edit7->setText("3");
    dialog->Edit6->setText("100");
    dialog->OKBtn->click();
    // These notes show below whether the other files of the sector share the fate of its systems.
    std::ofstream(root / "sec.cmt") << "campaign\r\n";
    EXPECT_TRUE(ui.questions.empty()) << "a new sector needs no question";

    ui.askAnswer = false;  // the default button
    // A different size tells the two sectors apart by count: 27 systems for the old one, 2 * 2 * 2
    // = 8 for the new one.
    dialog->Edit7->setText("2");
    dialog->OKBtn->click();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text,
              "Sector sec already exists. Replace it? Its names, notes and colonies will be lost.");
    EXPECT_EQ(Systems().size(), 27u);
    EXPECT_EQ(ReadNotes((root / "sec.cmt").string()), std::vector<std::string>{"campaign"});

    ui.askAnswer = true;
    dialog->OKBtn->click();
    EXPECT_EQ(Systems().size(), 8u);
    EXPECT_TRUE(ReadNotes((root / "sec.cmt").string()).empty());
}

TEST_F(CreateSectorTest, CancelStopsAfterTheCurrentCellAndLeavesAReadableSector) {
    // 60 * 60 * 60 is 216000 cells, enough for the cancel to arrive long before the end.
    dialog->Edit7->setText("60");
    dialog->Edit6->setText("100");
    // Delivered by the sweep's first event pump.
    QTimer::singleShot(0, dialog->CancelBtn, &QPushButton::click);
    dialog->OKBtn->click();
    EXPECT_TRUE(dialog->cancel_requested);
    EXPECT_FALSE(dialog->sweeping());

    const std::string base = (root / "sec").string();
    const auto counts = CountRecords(base);
    EXPECT_GT(counts.systems, 0);
    EXPECT_LT(counts.systems, 60 * 60 * 60);
    // The message says what was kept.
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(Texts()[0].startsWith("Info: Cancelled after ")) << Texts()[0].toStdString();
    // The number in the message must be the number of records on disk, not the number of cells
    // asked for.
    EXPECT_TRUE(Texts()[0].contains(QString(" keeps the %1 systems, ").arg(counts.systems))) << Texts()[0].toStdString();
    // Every system is whole: each orbit of each star has its planet or belt on disk.
    const auto systems = Systems();
    const auto planets = ReadAll<PlanetRecord>(base + ".pln");
    int64_t orbits = 0;
    for (const auto& s : systems) {
        for (int i = 0; i < s.star_count; ++i) orbits += s.planet_count[i];
    }
    // A sweep cut off inside a system would leave fewer planet records than the stars' planet
    // counts add up to.
    EXPECT_EQ(static_cast<int64_t>(planets.size()), orbits);
    if (!planets.empty()) {
        // System ids count from 0, so the last planet must point at a system below the record
        // count. The guard is needed because back() on an empty vector is undefined.
        EXPECT_LT(planets.back().system_id, counts.systems);
    }
}

TEST_F(CreateSectorTest, FileChooserSetsTheBaseName) {
    // One answer is queued for two clicks; the second click finds none and counts as a cancelled
    // chooser.
    ui.answers.push_back(ChosenFile{Path("data/other.sun"), 0});
    QTest::mouseClick(dialog->Edit1, Qt::LeftButton);
    EXPECT_EQ(dialog->Edit1->text(), Path("data/other"));
    ASSERT_EQ(ui.chooserCalls.size(), 1u);
    EXPECT_EQ(ui.chooserCalls[0].filter, "Star files (*.sun)|*.sun");
    EXPECT_EQ(ui.chooserCalls[0].initialDir, "data");
    QTest::mouseClick(dialog->Edit1, Qt::LeftButton);  // cancelled: unchanged
    EXPECT_EQ(dialog->Edit1->text(), Path("data/other"));

    // A chosen path may be long; typing stops at 8 characters.
    dialog->Edit1->clear();
    QTest::keyClicks(dialog->Edit1, "abcdefghijk");
    // Eleven keys are typed and the last three dropped. A plain maxLength would not do here, since
    // QLineEdit applies it to setText as well and would cut the chosen path.
    EXPECT_EQ(dialog->Edit1->text(), "abcdefgh");
}

}  // namespace
