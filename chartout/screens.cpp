// Renders the exporter's window offscreen into PNG files for reviewing the layout:
// chartout-screens OUTDIR [SECTOR]. With a sector, the second picture shows a finished export.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <cstdio>
#include <filesystem>

#include "chartout/window/export_window.h"
#include "common/std_streams.h"
#include "ui/ui_services.h"

// Drives one ExportWindow through its public controls and grabs it after each change. The
// whole-sector and box pictures need no sector; with one given, every format is ticked, runExport
// writes into the export folder under OUTDIR, and a third picture follows. A wrong argument count
// returns 2 before Qt starts.
int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: chartout-screens OUTDIR [SECTOR]\n");
        return 2;
    }
    // Must come before QApplication, which picks its platform plugin while it is constructed; a
    // platform already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    ScriptedUiServices ui;
    ExportWindow window(ui);
    window.resize(720, 520);
    window.setOutDir(QString::fromStdString((out / "export").string()));
    window.show();
    app.processEvents();
    window.grab().save(QString::fromStdString((out / "chartout.png").string()));
    window.regionCombo->setCurrentIndex(1);
    app.processEvents();
    window.grab().save(QString::fromStdString((out / "chartout-box.png").string()));
    if (argc == 3) {
        // The box picture left Box selected, so go back to the whole sector before exporting.
        window.regionCombo->setCurrentIndex(0);
        window.setSector(argv[2]);
        for (auto* b : window.formatBoxes) b->setChecked(true);
        window.runExport();
        app.processEvents();
        window.grab().save(QString::fromStdString((out / "chartout-done.png").string()));
    }
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return 0;
}
