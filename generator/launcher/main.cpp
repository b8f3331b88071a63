// vandor: the sector generator's launcher. Takes --help and --version; other arguments are
// refused, and without any it starts as always.
#include "generator/launcher/launcher_window.h"
#include "sector/settings.h"
#include "ui/program_window.h"

namespace {

// Carries what frame::Parse made of the arguments. windowed() is true for every command line,
// since the launcher has no mode without a window.
struct LauncherCommand {
    frame::Stop stop;
    bool windowed() const { return true; }
};

// No options are added to the parser, so its stop is the whole result.
LauncherCommand ParseLauncherCommandLine(const std::vector<std::string>& args) {
    auto parser = frame::MakeParser(kVandor, "Generates star sectors; starts the browser and the tools.");
    return {frame::Parse(*parser, args)};
}

}  // namespace

int main(int argc, char** argv) {
    return ui::RunProgram<LauncherCommand>(kVandor, argc, argv, ParseLauncherCommandLine, nullptr,
                                           [](const LauncherCommand&, UiServices& services) {
                                               const Locations& locations = ProgramLocations();
                                               // The empty second member leaves startProgram unset,
                                               // which selects QProcess::startDetached. The window
                                               // lives on this function's stack, and exec() blocks
                                               // until the application quits, so it outlasts the
                                               // event loop.
                                               LauncherWindow launcher(services,
                                                                       LauncherEnvironment{ProgramDirectory(), {},
                                                                                           locations.settingsFile,
                                                                                           locations.picturesDir});
                                               launcher.show();
                                               return QApplication::exec();
                                           });
}
