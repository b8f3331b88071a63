// The single-system tool: a window without arguments (or with a sector to keep into), one
// system appended on the command line with --batch.
#include <QApplication>
#include <filesystem>
#include <iostream>

#include "common/std_streams.h"
#include "sector/locations.h"
#include "sector/settings.h"
#include "sysforge/forge/command_line.h"
#include "sysforge/window/forge_window.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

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
    EnsureStandardStreams();
    std::vector<std::string> args(argv + 1, argv + argc);
    forge::CommandLine cl = forge::ParseCommandLine(args);
    if (!cl.sector.empty()) {
        // Named from where the user stands, before an installed program enters its own folder.
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(cl.sector, ec);
        if (!ec) cl.sector = absolute.string();
    }
    if (cl.mode != forge::CommandLine::Mode::Window) {
        if (cl.mode == forge::CommandLine::Mode::Batch) PrepareLocations(ProgramLocations());
        return forge::RunCommandLine(cl, std::cout, std::cerr);
    }
    PrepareLocations(ProgramLocations());

    QApplication app(argc, argv);
    QApplication::setApplicationName("Sysforge");
    SetProgramIdentity(QStringLiteral("org.quillon.sysforge"));
    QtUiServices ui;
    ForgeEnvironment env;
    env.programDirectory = ProgramDirectory();
    env.picturesDirectory = PicturesDirectory();
    ForgeWindow window(ui, env);
    if (!cl.sector.empty()) window.setSector(QString::fromStdString(cl.sector));
    window.resize(1280, 660);
    window.show();
    return app.exec();
}
