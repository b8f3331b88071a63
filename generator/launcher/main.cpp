// vandor: the sector generator's launcher. Arguments are ignored.
#include <QApplication>

#include "common/std_streams.h"
#include "generator/launcher/launcher_window.h"
#include "sector/settings.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon Generator"));
    QtUiServices ui;
    LauncherWindow launcher(ui, LauncherEnvironment{ProgramDirectory(), {}});
    launcher.show();
    return app.exec();
}
