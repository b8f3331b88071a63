// The exporter: a window without arguments (or with a sector to open), an export on the
// command line with --format.
#include <QApplication>
#include <iostream>

#include "chartout/export/command_line.h"
#include "chartout/window/export_window.h"
#include "common/std_streams.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine cl = ParseCommandLine(args);
    if (cl.mode != CommandLine::Mode::Window) return RunCommandLine(cl, std::cout, std::cerr);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Chartout");
    SetProgramIdentity(QStringLiteral("org.quillon.chartout"));
    QtUiServices ui;
    ExportWindow window(ui);
    if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
    window.resize(720, 520);
    window.show();
    return app.exec();
}
