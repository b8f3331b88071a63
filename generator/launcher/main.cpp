// vandor: the sector generator's launcher. Takes --help and --version; other arguments are
// refused, and without any it starts as always.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "common/std_streams.h"
#include "common/version.h"
#include "generator/launcher/launcher_window.h"
#include "sector/locations.h"
#include "sector/settings.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    // Read before any window system is needed, so --help and --version work without a display.
    {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Generates star sectors; starts the browser and the tools."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.process(core);  // prints and ends the program for --help, --version and errors
    }
    const Locations& locations = ProgramLocations();
    PrepareLocations(locations);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon Generator"));
    SetProgramIdentity(QStringLiteral("org.quillon.vandor"));
    QtUiServices ui;
    LauncherWindow launcher(ui, LauncherEnvironment{ProgramDirectory(), {}, locations.settingsFile, locations.picturesDir});
    launcher.show();
    return app.exec();
}
