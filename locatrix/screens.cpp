// Renders the search window offscreen into PNG files for reviewing the layout:
// locatrix-screens OUTDIR [SECTOR]. With a sector, the second picture shows a query with its
// results on the map, the third a route drawn on the map.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <cmath>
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
        // A route from system 0 to the first system 15 to 25 pc away.
        const locatrix::SectorIndex& ix = *window.sectorIndex();
        int64_t to = 0;
        for (int64_t s = 1; s < ix.systemCount() && to == 0; ++s) {
            const double dx = ix.x[s] - ix.x[0], dy = ix.y[s] - ix.y[0], dz = ix.z[s] - ix.z[0];
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (d >= 15 && d <= 25) to = s;
        }
        window.FromEdit->setText("0");
        window.ToEdit->setText(QString::number(to));
        window.JumpEdit->setText("3");
        window.findRoute();
        save(window, "locatrix-route.png");
    }
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return 0;
}
