// Renders the search window offscreen into PNG files for reviewing the layout:
// locatrix-screens OUTDIR [SECTOR]. With a sector, the second picture shows a query with its
// results on the map, the third a route drawn on the map.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <cstdio>
#include <filesystem>

#include "common/std_streams.h"
#include "locatrix/window/locatrix_window.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: locatrix-screens OUTDIR [SECTOR]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto save = [&](QWidget& w, const char* name) {
        app.processEvents();
        w.grab().save(QString::fromStdString((out / name).string()));
    };
    ScriptedUiServices ui;
    LocatrixWindow window(ui);
    window.resize(1400, 860);
    window.show();
    save(window, "locatrix.png");
    if (argc == 3 && window.openSector(argv[2])) {
        window.QueryEdit->setText("find=systems type=\"Gas Giant\" within=12:system:0");
        window.runQuery();
        window.showOnMap();
        save(window, "locatrix-results.png");
        // A route between the two results farthest apart of a fixed query.
        window.FromEdit->setText("0");
        window.ToEdit->setText(QString::number(window.Map->map().systems.size() / 2));
        window.JumpEdit->setText("3");
        window.findRoute();
        save(window, "locatrix-route.png");
    }
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return 0;
}
