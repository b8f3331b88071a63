// Renders the browser's five pages and the empire window of a sector offscreen into PNG files,
// and the sector map (top and rotated views), for reviewing the layout: browser-screens BASE OUTDIR
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <cstdio>
#include <filesystem>

#include "browser/browser_window.h"
#include "browser/navigation.h"
#include "browser/page_widgets.h"
#include "pictures/jpeg_loader.h"
#include "sector/record_access.h"
#include "browser/tharnex_library.h"
#include "starmap/map_widget.h"
#include "ui/ui_services.h"

namespace {

constexpr int kScanLimit = 2000;

// The first record of a page that shows most: a planet with moons, a system of several stars.
int32_t Interesting(const std::string& base, PageKind kind) {
    if (kind == PageKind::Planets) {
        RecordReader<PlanetRecord> pln(base + PlanetRecord::kExtension);
        for (int32_t i = 0; i < kScanLimit; ++i) {
            auto p = pln.read(i);
            if (!p) break;
            if (p->moon_count > 0 && p->characteristics != CharacteristicSet{}) return i;
        }
    }
    if (kind == PageKind::Stars) {
        RecordReader<SystemRecord> sun(base + SystemRecord::kExtension);
        for (int32_t i = 0; i < kScanLimit; ++i) {
            auto s = sun.read(i);
            if (!s) break;
            if (s->star_count >= 2) return i;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: browser-screens BASE OUTDIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string base = argv[1];
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);

    ScriptedUiServices ui;
    ui.answers.push_back(ChosenFile{QString::fromStdString(base + ".sun"), 0});
    TharnexLibrary library;
    BrowserWindow window(ui, library, LoadJpeg, out / "screens.ini");
    int rc = 0;
    if (window.FormCreate()) {
        window.resize(786, 586);
        window.show();
        const char* names[] = {"planets", "moons", "stars", "aliens", "colony"};
        for (int i = 0; i < kPageCount; ++i) {
            const auto kind = static_cast<PageKind>(i + 1);
            window.TabSet->setCurrentIndex(i);
            window.Edit110->setText(QString::number(Interesting(base, kind)));
            app.processEvents();
            window.grab().save(QString::fromStdString((out / (std::string(names[i]) + ".png")).string()));
        }
        window.TabSet->setCurrentIndex(PageSlot(PageKind::Aliens));
        window.findChild<QPushButton*>("Button10")->click();
        app.processEvents();
        if (window.empireWindow()->isVisible())
            window.empireWindow()->grab().save(QString::fromStdString((out / "empire.png").string()));
        // The sector map, from the top and turned, with the system on show marked.
        window.TabSet->setCurrentIndex(PageSlot(PageKind::Stars));
        window.navigation()->showMap();
        if (StarMapView* map = window.navigation()->mapWindow()) {
            map->resize(1000, 860);
            app.processEvents();
            map->setView(MapView::Top);
            app.processEvents();
            map->grab().save(QString::fromStdString((out / "map_top.png").string()));
            map->setView(MapView::Free);
            app.processEvents();
            map->grab().save(QString::fromStdString((out / "map_rotated.png").string()));
        }
    } else {
        rc = 1;
    }
    for (const auto& m : ui.messages)
        std::fprintf(stderr, "%s: %s\n", m.caption.toUtf8().constData(), m.text.toUtf8().constData());
    return rc;
}
