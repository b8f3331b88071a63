// The browser program: opens a sector and shows its planets, moons, systems, races and colonies.
#include <QApplication>

#include "common/std_streams.h"
#include "browser/browser_window.h"
#include "pictures/jpeg_loader.h"
#include "browser/tharnex_library.h"
#include "sector/settings.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillon Browser");
    QtUiServices ui;
    TharnexLibrary library;
    BrowserWindow window(ui, library, LoadJpeg, DefaultSettingsPath());
    if (!window.FormCreate()) return 0;
    window.show();
    return app.exec();
}
