// The search tool: a window without arguments (or with a sector to open); --find and
// --route answer on the command line in CSV.
#include "locatrix/search/command_line.h"
#include "locatrix/window/locatrix_window.h"
#include "ui/program_window.h"

int main(int argc, char** argv) {
    using locatrix::CommandLine;
    return ui::RunProgram<CommandLine>(locatrix::kProgram, argc, argv, locatrix::ParseCommandLine,
                                       locatrix::RunCommandLine, [](const CommandLine& cl, UiServices& services) {
                                           LocatrixWindow window(services);
                                           ui::ShowFitted(window, LocatrixWindow::kSize);
                                           if (!cl.sector.empty()) window.openSector(QString::fromStdString(cl.sector));
                                           else window.chooseSector();
                                           return QApplication::exec();
                                       });
}
