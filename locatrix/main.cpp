// The search tool: a window without arguments (or with a sector to open); --find and
// --route answer on the command line in CSV.
#include <QApplication>
#include <iostream>

#include "common/std_streams.h"
#include "locatrix/search/command_line.h"
#include "locatrix/window/locatrix_window.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const locatrix::CommandLine cl = locatrix::ParseCommandLine(args);
    if (cl.mode != locatrix::CommandLine::Mode::Window) return locatrix::RunCommandLine(cl, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Locatrix");
    SetProgramIdentity(QStringLiteral("org.quillon.locatrix"));
    QtUiServices ui;
    LocatrixWindow window(ui);
    window.resize(1400, 860);
    window.show();
    if (!cl.sector.empty()) {
        window.openSector(QString::fromStdString(cl.sector));
    } else if (auto chosen = ui.chooseOpen("Open sector", "Sectors (*.sun)|*.sun", "sun", "../data")) {
        window.openSector(chosen->path);
    }
    return app.exec();
}
