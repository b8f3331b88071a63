// sysforge-screens OUTDIR: the single-system window empty, with a preview and with its log.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "sector/settings.h"
#include "sysforge/forge/command_line.h"
#include "sysforge/window/forge_window.h"
#include "ui/program_window.h"
#include "ui/screens.h"

int main(int argc, char** argv) {
    return ui::RunScreens(forge::kProgram, {"", 0, 0}, argc, argv, [](ui::ScreensRun& run) {
        ForgeEnvironment env;
        env.programDirectory = ProgramDirectory();
        env.picturesDirectory = ProgramDirectory() / "pictures";
        // The defaults of the probability tables, whatever a vandor.ini nearby says.
        env.settingsPath = (run.out / "no-settings.ini").string();
        // The seed box stays empty, so roll() takes its start from here: each run begins at seed
        // 2026 and its pictures can be compared with those of the run before.
        env.clockSeed = [] { return uint64_t{2026}; };
        ForgeWindow window(run.ui, env);
        ui::ShowFitted(window, ForgeWindow::kSize);
        run.save(window, "sysforge.png");
        window.primaryType->setCurrentText("G V");
        window.primarySubclass->setCurrentText("2");
        // Picking "One" fires companionsChanged(), which enables the first companion row, so the
        // picture shows it open for input.
        window.companions->setCurrentText("One");
        window.companionType[0]->setCurrentText("M V");
        window.companionDistance[0]->setText("40");
        window.wantHabitable->setChecked(true);
        window.wantRace->setChecked(true);
        window.setSector("data/campaign");
        // The roll finishes and fills both tabs before it returns, so the saves below need no
        // waiting. As keep() is not called, the sector set above stays mere text in its box.
        window.roll();
        run.save(window, "sysforge-preview.png");
        window.previewTabs->setCurrentIndex(1);
        run.save(window, "sysforge-log.png");
        return 0;
    });
}
