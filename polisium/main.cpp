// The civilisation builder: a window (with a sector to open, or a chooser), or a build
// without a window with --batch.
#include <QApplication>
#include <iostream>

#include "common/std_streams.h"
#include "polisium/history/command_line.h"
#include "polisium/window/polisium_window.h"
#include "sector/locations.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const polisium::CommandLine cl = polisium::ParseCommandLine(args);
    if (cl.mode != polisium::CommandLine::Mode::Window) return polisium::RunCommandLine(cl, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Polisium");
    SetProgramIdentity(QStringLiteral("org.quillon.polisium"));
    PrepareLocations(ProgramLocations());
    QtUiServices ui;
    PolisiumWindow window(ui);
    window.resize(1200, 720);
    window.show();
    if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
    else window.chooseSector();
    return app.exec();
}
