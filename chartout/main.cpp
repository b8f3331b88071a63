// The exporter: a window without arguments (or with a sector to open), an export on the
// command line with --format.
#include "chartout/export/command_line.h"
#include "chartout/window/export_window.h"
#include "ui/program_window.h"

using namespace chartout;

int main(int argc, char** argv) {
    return ui::RunProgram<CommandLine>(kChartout, argc, argv, ParseCommandLine, RunCommandLine,
                                       [](const CommandLine& cl, UiServices& services) {
                                           ExportWindow window(services);
                                           if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
                                           return ui::ShowAndRun(window, ExportWindow::kSize);
                                       });
}
