// The forces builder: a window (with a sector to open, or a chooser), or without a window
// --batch (raise and write) and --order-of-battle (a race's sheet).
#include "marchant/forces/command_line.h"
#include "marchant/window/marchant_window.h"
#include "ui/program_window.h"

int main(int argc, char** argv) {
    using marchant::CommandLine;
    return ui::RunProgram<CommandLine>(marchant::kProgram, argc, argv, marchant::ParseCommandLine,
                                       marchant::RunCommandLine, [](const CommandLine& cl, UiServices& services) {
                                           MarchantWindow window(services);
                                           ui::ShowFitted(window, MarchantWindow::kSize);
                                           if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
                                           else window.chooseSector();
                                           return QApplication::exec();
                                       });
}
