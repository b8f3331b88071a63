// The browser program: opens a sector and shows its planets, moons, systems, races and colonies.
// browser [--page PAGE --record N] [SECTOR]; without arguments it asks for a sector.
#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

#include "browser/browser_window.h"
#include "browser/command_line.h"
#include "pictures/jpeg_loader.h"
#include "browser/tharnex_library.h"
#include "common/std_streams.h"
#include "sector/locations.h"
#include "sector/settings.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    // The command line is read before any window system is needed, so --help and --version
    // work without a display.
    BrowserCommand command;
    {
        QCoreApplication core(argc, argv);
        command = ParseBrowserCommandLine(QCoreApplication::arguments());
    }
    switch (command.action) {
    case BrowserCommand::Action::Help:
    case BrowserCommand::Action::Version:
        std::fputs(command.text.toLocal8Bit().constData(), stdout);
        return 0;
    case BrowserCommand::Action::Fail:
        std::fprintf(stderr, "browser: %s\nRun with --help for the options.\n", command.text.toLocal8Bit().constData());
        return 2;
    case BrowserCommand::Action::Run:
        break;
    }
    if (command.sector) {
        // Named from where the user stands, before an installed program enters its own folder.
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(*command.sector, ec);
        if (!ec) command.sector = absolute.string();
        if (!std::filesystem::is_regular_file(*command.sector + ".sun", ec)) {
            std::fprintf(stderr, "browser: no sector %s (%s.sun does not exist)\n", command.sector->c_str(),
                         command.sector->c_str());
            return 2;
        }
    }
    PrepareLocations(ProgramLocations());

    QApplication app(argc, argv);
    QApplication::setApplicationName("Quillon Browser");
    SetProgramIdentity(QStringLiteral("org.quillon.browser"));
    QtUiServices ui;
    TharnexLibrary library;
    BrowserWindow window(ui, library, LoadJpeg, DefaultSettingsPath());
    if (!window.FormCreate(command.sector)) return command.sector ? 1 : 0;
    if (command.page || command.record) {
        const PageKind page = command.page.value_or(PageKind::Planets);
        const int32_t record = command.record.value_or(0);
        if (!window.ShowRecordAt(page, record)) {
            std::fprintf(stderr, "browser: --record %d: that page has %d records\n", record,
                         window.session().count(page));
        }
    }
    window.show();
    return app.exec();
}
