// The browser program: opens a sector and shows its planets, moons, systems, races and colonies.
// browser [--page PAGE --record N] [SECTOR]; without arguments it asks for a sector.
#include <cstdio>

#include "browser/browser_window.h"
#include "browser/command_line.h"
#include "browser/tharnex_library.h"
#include "pictures/jpeg_loader.h"
#include "sector/settings.h"
#include "ui/program_window.h"

int main(int argc, char** argv) {
    return ui::RunProgram<BrowserCommand>(
        kBrowser, argc, argv, ParseBrowserCommandLine, nullptr, [](const BrowserCommand& command, UiServices& services) {
            TharnexLibrary library;
            BrowserWindow window(services, library, LoadJpeg, DefaultSettingsPath());
            if (!window.FormCreate(command.sector)) return command.sector ? frame::kFailed : frame::kDone;
            if (command.page || command.record) {
                const PageKind page = command.page.value_or(PageKind::Planets);
                const int32_t record = command.record.value_or(0);
                if (!window.ShowRecordAt(page, record)) {
                    std::fprintf(stderr, "browser: --record %d: that page has %d records\n", record,
                                 window.session().count(page));
                }
            }
            window.show();
            return QApplication::exec();
        });
}
