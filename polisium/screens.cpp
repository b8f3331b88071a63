// Renders polisium's window offscreen into PNG files for reviewing the layout:
// polisium-screens OUTDIR [SECTOR]. With a sector the history is built (never written) and
// the map is shown at an early turn and at the last, then the empire and contact tables.
#include <QApplication>
#include <QSlider>
#include <QTabWidget>
#include <cstdio>
#include <filesystem>

#include "common/std_streams.h"
#include "polisium/window/polisium_window.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: polisium-screens OUTDIR [SECTOR]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    ScriptedUiServices ui;
    PolisiumWindow window(ui);
    window.resize(1200, 720);
    window.show();
    app.processEvents();
    auto save = [&](const char* name) {
        app.processEvents();
        window.grab().save(QString::fromStdString((out / name).string()));
    };
    save("polisium.png");
    if (argc == 3) {
        window.setSector(argv[2]);
        if (window.buildHistory()) {
            const int turns = window.history()->turns;
            window.setTurn(turns / 3);
            save("polisium-map-early.png");
            window.setTurn(turns);
            save("polisium-map-end.png");
            window.tabs->setCurrentIndex(1);
            save("polisium-empires.png");
            window.tabs->setCurrentIndex(2);
            save("polisium-contacts.png");
        }
    }
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return 0;
}
