// The forces builder: a window (with a sector to open, or a chooser), or without a window
// --batch (raise and write) and --order-of-battle (a race's sheet).
#include <QApplication>
#include <iostream>

#include "common/std_streams.h"
#include "marchant/forces/command_line.h"
#include "marchant/window/marchant_window.h"
#include "sector/locations.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const marchant::CommandLine cl = marchant::ParseCommandLine(args);
    if (cl.mode != marchant::CommandLine::Mode::Window) return marchant::RunCommandLine(cl, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Marchant");
    SetProgramIdentity(QStringLiteral("org.quillon.marchant"));
    PrepareLocations(ProgramLocations());
    QtUiServices ui;
    MarchantWindow window(ui);
    window.resize(1280, 760);
    window.show();
    if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
    else window.chooseSector();
    return app.exec();
}
