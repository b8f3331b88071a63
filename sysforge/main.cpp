// The single-system tool: a window without arguments (or with a sector to keep into), one
// system appended on the command line with --batch.
#include <filesystem>

#include "sector/settings.h"
#include "sysforge/forge/command_line.h"
#include "sysforge/window/forge_window.h"
#include "ui/program_window.h"

namespace {

// The first folder that exists: beside the working directory, the program, the installed data.
std::filesystem::path PicturesDirectory() {
    std::error_code ec;
    for (const auto& dir : {std::filesystem::current_path(ec) / "pictures", ProgramDirectory() / "pictures",
                            ProgramLocations().picturesDir}) {
        if (!dir.empty() && std::filesystem::is_directory(dir, ec)) return dir;
    }
    return ProgramDirectory() / "pictures";
}

}  // namespace

int main(int argc, char** argv) {
    using forge::CommandLine;
    return ui::RunProgram<CommandLine>(forge::kProgram, argc, argv, forge::ParseCommandLine, forge::RunCommandLine,
                                       [](const CommandLine& cl, UiServices& services) {
                                           ForgeEnvironment env;
                                           env.programDirectory = ProgramDirectory();
                                           env.picturesDirectory = PicturesDirectory();
                                           env.settingsPath = cl.settings;
                                           ForgeWindow window(services, env);
                                           if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
                                           return ui::ShowAndRun(window, ForgeWindow::kSize);
                                       });
}
