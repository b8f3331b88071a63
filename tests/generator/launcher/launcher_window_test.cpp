/*
 * Checks what a launcher does to its surroundings when it starts, what it keeps between runs and
 * which programs its buttons launch. Several tests start more than one launcher in the same
 * directory, so the only link between them is what the earlier one left on disk: vandor.ini, the
 * log directory and the program files. Button clicks end either in the fixture's started list or
 * in a recorded message.
 */
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "launcher_fixture.h"
#include "sector/settings.h"

namespace {

// The section is needed to tell keys apart, since Misc occurs in both sections with different
// values.
struct Key {
    const char* section;
    const char* key;
    int value;
};
// The stellar values add up to 1000 and the alien values to 100, so a change to one value needs a
// matching change elsewhere in its section to keep the total.
constexpr Key kDefaults[] = {
    {"Stellar Probabilities", "Pheno", 1}, {"Stellar Probabilities", "Misc", 5},
    {"Stellar Probabilities", "A_II", 9},  {"Stellar Probabilities", "M_III", 20},
    {"Stellar Probabilities", "F_IV", 30}, {"Stellar Probabilities", "F_V", 115},
    {"Stellar Probabilities", "G_V", 250}, {"Stellar Probabilities", "K_V", 260},
    {"Stellar Probabilities", "M_V", 260}, {"Stellar Probabilities", "F_VII", 50},
    {"Alien Probabilities", "Human", 20},  {"Alien Probabilities", "Animal", 30},
    {"Alien Probabilities", "Reptile", 15}, {"Alien Probabilities", "Insect", 15},
    {"Alien Probabilities", "Misc", 15},   {"Alien Probabilities", "Exotic", 5},
};

// Creates or overwrites a small file without giving it execute permission; for these tests it is
// enough that the file is there.
void Touch(const fs::path& p) { std::ofstream(p) << "#!/bin/sh\n"; }

TEST_F(LauncherTest, FirstStartInAnEmptyDirectory) {
    auto launcher = Start();
    EXPECT_TRUE(fs::is_directory(root / "data"));
    EXPECT_TRUE(fs::is_directory(root / "log"));
    SettingsFile ini(settingsPath());
    // The fallback of -1 is not among the defaults, so a key that was never written shows up as a
    // mismatch.
    for (const auto& k : kDefaults) EXPECT_EQ(ini.readInt(k.section, k.key, -1), k.value) << k.key;
    EXPECT_EQ(ini.readInt("Settings", "Height", -1), -1);  // geometry is saved only by Quit

    EXPECT_EQ(launcher->objectName(), "TForm1");
    EXPECT_EQ(launcher->windowTitle(), "Quillon Generator for Windows");
    EXPECT_EQ(launcher->width(), 513);
    EXPECT_EQ(launcher->height(), 324);
    EXPECT_EQ(launcher->x(), 349);
    EXPECT_EQ(launcher->y(), 201);
    EXPECT_FALSE(Find<QPushButton>(launcher.get(), "Button14")->isEnabled());
    EXPECT_EQ(Find<QPushButton>(launcher.get(), "Button1")->toolTip(), "Create a new sector");
    EXPECT_EQ(Find<QPushButton>(launcher.get(), "Button5")->toolTip(), "Create a summary logfile of a sector ");
    EXPECT_TRUE(Find<QPushButton>(launcher.get(), "Button7")->toolTip().isEmpty());
    // Find() does the checking here, so its result is dropped: each form must exist as a dialog
    // below the launcher from the start.
    for (const char* form : {"TBtnRightDlg", "TBtnRightDlg1", "TBtnRightDlg2", "TForm5", "TForm6", "TAboutBox",
                             "TForm8", "TFormMerger"}) {
        Find<QDialog>(launcher.get(), form);
    }
}

TEST_F(LauncherTest, EditedProbabilitiesSurviveUntilTheLogDirectoryGoes) {
    // The launcher is destroyed at the end of this statement. What is wanted is the directories
    // and the settings file it leaves behind.
    Start();
    // This one object is read again after later starts have run, so the test relies on reads that
    // see the current file.
    SettingsFile ini(settingsPath());
    ini.writeInt("Stellar Probabilities", "G_V", 400);
    ini.writeInt("Alien Probabilities", "Exotic", 9);
    Touch(root / "sysforge");  // the working directory is not where the launcher looks

    auto second = Start();
    EXPECT_EQ(ini.readInt("Stellar Probabilities", "G_V", -1), 400);
    EXPECT_EQ(ini.readInt("Alien Probabilities", "Exotic", -1), 9);
    EXPECT_FALSE(Find<QPushButton>(second.get(), "Button14")->isEnabled());
    Touch(programDir / "sysforge");
    // A new launcher is started to see the file. The temporary lives until the end of the full
    // expression, which keeps the button valid for isEnabled().
    EXPECT_TRUE(Find<QPushButton>(Start().get(), "Button14")->isEnabled());

    // The missing log directory is what makes the next start write the defaults again, even though
    // vandor.ini is still there. remove() deletes a directory only when it is empty, so nothing
    // may have been logged before this.
    fs::remove(root / "log");
    Start();
    EXPECT_EQ(ini.readInt("Stellar Probabilities", "G_V", -1), 250);
    EXPECT_EQ(ini.readInt("Alien Probabilities", "Exotic", -1), 5);
}

TEST_F(LauncherTest, OnlyQuitKeepsTheWindowPlace) {
    {
        // The inner scopes end each launcher before the next one starts, so a position can only be
        // carried over through the settings file.
        auto launcher = Start();
        launcher->show();
        launcher->resize(600, 400);
        launcher->move(40, 50);
        launcher->close();
    }
    {
        auto launcher = Start();
        // Closing the window saved nothing, so the default place and size are back.
        EXPECT_EQ(launcher->pos(), QPoint(349, 201));
        EXPECT_EQ(launcher->size(), QSize(513, 324));
        launcher->show();
        launcher->resize(600, 400);
        launcher->move(40, 50);
        // Button4 is the way out that saves: the same move and resize as before now survive into
        // the third launcher.
        QTest::mouseClick(Find<QPushButton>(launcher.get(), "Button4"), Qt::LeftButton);
        EXPECT_FALSE(launcher->isVisible());
    }
    auto launcher = Start();
    EXPECT_EQ(launcher->pos(), QPoint(40, 50));
    EXPECT_EQ(launcher->size(), QSize(600, 400));
}

TEST_F(LauncherTest, ToolsStartFromTheProgramDirectory) {
    auto launcher = Start();
    const QString dir = QString::fromStdString(programDir.string());
    // None of these programs exists in the test's program directory, yet each is started without a
    // message: unlike Button15, these buttons do not look for the file first.
    const std::pair<const char*, const char*> buttons[] = {
        {"Button9", "browser"}, {"Button10", "polisium"}, {"Button11", "locatrix"}, {"Button12", "chartout"}};
    for (const auto& [button, program] : buttons) {
        // Cleared on each pass so that started[0] belongs to the button just clicked.
        started.clear();
        Find<QPushButton>(launcher.get(), button)->click();
        ASSERT_EQ(started.size(), 1u) << button;
        EXPECT_EQ(started[0].program, dir + "/" + program);
        EXPECT_EQ(started[0].directory, dir);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LauncherTest, MarchantStartsOnlyWhenPresent) {
    auto launcher = Start();
    auto* marchant = Find<QPushButton>(launcher.get(), "Button15");
    marchant->click();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Please download and decompress Marchant in the same directory than Quillon Generator");

    Touch(root / "marchant");  // the working directory is not where the launcher looks
    marchant->click();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(ui.messages.size(), 2u);

    Touch(programDir / "marchant");
    // The file is looked for at each click, so the launcher that refused twice starts the program
    // now without being restarted. The message count stays at 2.
    marchant->click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].program.endsWith("/marchant"));
    EXPECT_EQ(ui.messages.size(), 2u);
}

}  // namespace
