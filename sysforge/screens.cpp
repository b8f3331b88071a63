// Renders the single-system window offscreen into PNG files for reviewing the layout:
// sysforge-screens OUTDIR. The second and third pictures show a preview (overview, log).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <cstdio>
#include <filesystem>

#include "common/std_streams.h"
#include "sector/settings.h"
#include "sysforge/window/forge_window.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc != 2) {
        std::fprintf(stderr, "usage: sysforge-screens OUTDIR\n");
        return 2;
    }
    // Must come before QApplication, which picks its platform plugin on construction. A platform
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto save = [&](QWidget& w, const char* name) {
        // Handles pending layout and paint events first, so the picture shows the latest changes.
        app.processEvents();
        w.grab().save(QString::fromStdString((out / name).string()));
    };

    ScriptedUiServices ui;
    ForgeEnvironment env;
    env.programDirectory = ProgramDirectory();
    env.picturesDirectory = ProgramDirectory() / "pictures";
    // The defaults of the probability tables, whatever a vandor.ini nearby says.
    env.settingsPath = (out / "no-settings.ini").string();
    // A fixed seed in place of the clock, so repeated runs roll the same system.
    env.clockSeed = [] { return uint64_t{2026}; };
    ForgeWindow window(ui, env);
    window.resize(1280, 660);
    window.show();
    save(window, "sysforge.png");

    window.primaryType->setCurrentText("G V");
    window.primarySubclass->setCurrentText("2");
    // Also enables the first companion row, through the window's own signal.
    window.companions->setCurrentText("One");
    window.companionType[0]->setCurrentText("M V");
    window.companionDistance[0]->setText("40");
    window.wantHabitable->setChecked(true);
    window.wantRace->setChecked(true);
    // Only fills the sector box; keep() is not called, so the window appends nothing there.
    window.setSector("data/campaign");
    // The seed box is still empty, so this starts from the fixed seed above.
    window.roll();
    save(window, "sysforge-preview.png");
    window.previewTabs->setCurrentIndex(1);
    save(window, "sysforge-log.png");

    // Messages the window raised are printed here instead of stopping the run; they do not change
    // the exit code.
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return 0;
}
