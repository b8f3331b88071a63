/*
 * Exercises the launcher's Alien Generator, System Log, Sector Report and Alien Log dialogs, then
 * the helpers that interpret a chosen log file name. Dialog tests queue chooser answers in ui,
 * click the widgets and then look at the recorded messages and the files under the test root; with
 * no answer queued, a chooser counts as cancelled. The Alien Generator and Alien Log have a
 * Prepare call on the launcher that sets their lists for a new opening. The LogChooser tests need
 * no launcher and work on plain strings.
 */
#include "generator/launcher/library_dialogs.h"

#include <QDirIterator>
#include <QTest>
#include <fstream>
#include <iterator>

#include "launcher_fixture.h"

namespace {

// Binary mode keeps the line endings as written. A file that cannot be opened reads as an empty
// string, so a check for non-empty text also proves that the file exists.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Temporary sectors of the Alien Generator wherever they could be left.
std::vector<QString> TempLeftovers(const fs::path& workDir) {
    std::vector<QString> found;
    // Searches subdirectories too, since a temporary sector might land in any folder below the
    // work directory.
    QDirIterator work(QString::fromStdString(workDir.string()), {"temp0.*"}, QDir::Files, QDirIterator::Subdirectories);
    while (work.hasNext()) found.push_back(work.next());
    // The system's temporary directory is shared, so only its top level is searched, and only for
    // directories with this prefix.
    QDirIterator tmp(QDir::tempPath(), {"vandor-alien-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    while (tmp.hasNext()) found.push_back(tmp.next());
    return found;
}

TEST_F(LauncherTest, AlienGeneratorRefusesTemperatureAndGravityOutOfRange) {
    auto launcher = Start();
    auto* dialog = launcher->alienGenerator;
    launcher->PrepareAlienGenerator();
    // The numeric cases lie just outside the limits: -51 and 101 around -50 to 100, 0.49 and 3.01
    // around 0.5 to 3.0. Text that is no number, including "1,5" with a comma, gets the same
    // message as a value out of range.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"-51", "1.00", "Temperature must be between -50 and 100"},
        {"101", "1.00", "Temperature must be between -50 and 100"},
        {"warm", "1.00", "Temperature must be between -50 and 100"},
        {"15", "3.01", "Gravity must be between 0.5 and 3.0"},
        {"15", "0.49", "Gravity must be between 0.5 and 3.0"},
        {"15", "1,5", "Gravity must be between 0.5 and 3.0"},
    };
    for (const auto& [temperature, gravity, message] : cases) {
        ui.messages.clear();
        dialog->Edit1->setText(temperature);
        dialog->Edit3->setText(gravity);
        dialog->OKBtn->click();
        ASSERT_EQ(ui.messages.size(), 1u) << temperature << " " << gravity;
        EXPECT_EQ(ui.messages[0].caption, "Error");
        EXPECT_EQ(ui.messages[0].text, message);
    }
    // No log has been chosen, so an accepted form would have opened the chooser; none opened, so
    // the ranges are judged first.
    EXPECT_TRUE(ui.chooserCalls.empty());
    EXPECT_EQ(launcher->gameSystemChoice, 0);
}

TEST_F(LauncherTest, AlienGeneratorWritesTheLogAndRemembersTheGameSystem) {
    // Taken before the run and compared afterwards, because the shared temporary directory may
    // already hold matches from elsewhere.
    const auto before = TempLeftovers(root);
    auto launcher = Start();
    auto* dialog = launcher->alienGenerator;
    launcher->PrepareAlienGenerator();
    // Both values sit exactly on the lower limit and must be accepted.
    dialog->Edit1->setText("-50");
    dialog->Edit3->setText("0.5");
    dialog->ComboBox1->setCurrentIndex(5);  // Tundra
    dialog->ComboBox2->setCurrentIndex(3);
    dialog->ComboBox3->setCurrentIndex(3);  // Gurps
    // No log chosen yet: OK asks for one; the HTML filter makes an HTML log.
    ui.answers.push_back(ChosenFile{Path("log/race.html"), 1});
    dialog->OKBtn->click();

    ASSERT_EQ(ui.messages.size(), 1u) << ui.messages[0].text.toStdString();
    EXPECT_EQ(ui.messages[0].caption, "Info");
    EXPECT_EQ(ui.messages[0].text, "Alien Logfile Done");
    ASSERT_EQ(ui.chooserCalls.size(), 1u);
    EXPECT_TRUE(ui.chooserCalls[0].save);
    EXPECT_EQ(ui.chooserCalls[0].filter, "Star log file (*.log)|*.log|Html log file (*.html)|*.html");
    EXPECT_EQ(ui.chooserCalls[0].initialDir, "log");
    const std::string html = ReadText(root / "log" / "race.html");
    EXPECT_NE(html.find("<html"), std::string::npos);
    // The world described by hand is in the log: its type and the gravity typed.
    EXPECT_NE(html.find("<td>0 (Tundra)</td>"), std::string::npos) << html;
    // Gravity typed as 0.5 is logged with two decimals.
    EXPECT_NE(html.find("<td>0.50 g</td>"), std::string::npos);
    // The generator works through a temporary sector, which must be gone again once the log is
    // written.
    EXPECT_EQ(TempLeftovers(root), before);
    EXPECT_EQ(launcher->gameSystemChoice, 3);

    // The next opening starts from the first world and atmosphere and the remembered system.
    launcher->PrepareAlienGenerator();
    EXPECT_EQ(dialog->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(dialog->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(dialog->ComboBox3->currentIndex(), 3);
    // Still six entries after a second Prepare call, so the list is not filled twice.
    EXPECT_EQ(dialog->ComboBox3->count(), 6);
}

TEST_F(LauncherTest, AlienGeneratorWithoutALogChosenWritesNothing) {
    auto launcher = Start();
    launcher->PrepareAlienGenerator();
    launcher->alienGenerator->OKBtn->click();  // the chooser is cancelled
    // OK did reach the chooser; cancelling it ends the run quietly, without an error box.
    EXPECT_EQ(ui.chooserCalls.size(), 1u);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(launcher->gameSystemChoice, 0);
}

TEST_F(LauncherTest, SystemLogAndSectorReportWriteTheirFiles) {
    const std::string base = MakeSector("sec", 3);
    auto launcher = Start();

    auto* systemLog = launcher->systemLog;
    systemLog->Edit1->setText(QString::fromStdString(base));
    systemLog->Edit2->setText("2");
    systemLog->OKBtn->click();  // no log chosen, chooser cancelled: nothing written
    EXPECT_TRUE(ui.messages.empty());
    // This answer is used by the click on Edit3, so the OK that follows has a log name and need
    // not ask.
    ui.answers.push_back(ChosenFile{Path("log/system.log"), 0});
    QTest::mouseClick(systemLog->Edit3, Qt::LeftButton);
    // The field shows the name without its extension, while the file written below still ends in
    // .log.
    EXPECT_EQ(systemLog->Edit3->text(), Path("log/system"));
    systemLog->OKBtn->click();
    EXPECT_TRUE(ui.messages.empty());
    // Success shows no message, just like the cancelled run above, so the file itself is the
    // proof.
    EXPECT_FALSE(ReadText(root / "log" / "system.log").empty());

    // A system past the end of the sector is the library's error, shown in a box.
    systemLog->Edit2->setText("99");
    systemLog->OKBtn->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    ui.messages.clear();

    auto* report = launcher->sectorReport;
    report->Edit1->setText(QString::fromStdString(base));
    report->Edit2->setText(Path("log/summary"));
    report->OKBtn->click();
    EXPECT_TRUE(ui.messages.empty());
    // The report adds .map to the base name typed in Edit2.
    EXPECT_FALSE(ReadText(root / "log" / "summary.map").empty());
}

TEST_F(LauncherTest, AlienLogListsTheGameSystems) {
    auto launcher = Start();
    auto* list = launcher->alienLog->ComboBox1;
    // Moves the selection away first, so that index 0 at the end can be credited to
    // PrepareAlienLog.
    list->setCurrentIndex(4);
    launcher->PrepareAlienLog();
    ASSERT_EQ(list->count(), game_system::kCount);
    EXPECT_EQ(list->itemText(0), "Standard");
    // The list position must equal the game_system code, because a choice is passed on as an
    // index.
    EXPECT_EQ(list->itemText(game_system::kFuzion), "Fuzion");
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST(LogChooser, ATypedExtensionWinsOverTheFilter) {
    struct Case {
        const char* path;
        int filterIndex;
        bool html;
    };
    // The HTML filter has index 1, given as the last argument. Extensions for HTML, .log and .txt
    // decide by themselves whatever the filter; with no extension, or an unknown one such as
    // .notes, the filter decides.
    const Case cases[] = {
        {"x.html", 0, true}, {"x.HTM", 0, true}, {"x.log", 1, false}, {"x.txt", 1, false},
        {"x", 1, true},      {"x", 0, false},    {"x.notes", 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHtmlLog(ChosenFile{c.path, c.filterIndex}, 1), c.html) << c.path << " " << c.filterIndex;
    }
    EXPECT_EQ(FilterSuffix("Html log file (*.html)"), "html");
    // A filter text without a "*." pattern has no suffix to offer.
    EXPECT_EQ(FilterSuffix("All files"), "");
}

TEST(LogChooser, TheFieldShowsTheNameLessAnyExtension) {
    // Only a dot in the last path component starts an extension, so "my.logs/report" stays whole,
    // while a bare trailing dot is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"logs/aliengen-hot.html", "logs/aliengen-hot"},
        {"logs/aliengen-hot.log", "logs/aliengen-hot"},
        {"data/s30.sun", "data/s30"},
        {"logs/aliengen-hot", "logs/aliengen-hot"},
        {"logs/aliengen-hot.", "logs/aliengen-hot"},
        {"my.logs/report", "my.logs/report"},
    };
    for (const auto& [path, shown] : cases) EXPECT_EQ(WithoutExtension(path), shown) << path;
}

}  // namespace
