// The civilisation builder: a window (with a sector to open, or a chooser), or a build
// without a window with --batch.
#include "polisium/history/command_line.h"
#include "polisium/window/polisium_window.h"
#include "ui/program_window.h"

int main(int argc, char** argv) {
    using polisium::CommandLine;
    return ui::RunProgram<CommandLine>(polisium::kProgram, argc, argv, polisium::ParseCommandLine,
                                       polisium::RunCommandLine, [](const CommandLine& cl, UiServices& services) {
                                           PolisiumWindow window(services);
                                           ui::ShowFitted(window, PolisiumWindow::kSize);
                                           if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
                                           else window.chooseSector();
                                           return QApplication::exec();
                                       });
}
