// vandor-screens OUTDIR: every window and dialog of vandor, one PNG per form named after it
// (TForm1.png ...).
#include <QApplication>
#include <QDir>
#include <filesystem>

#include "generator/launcher/create_sector_dialog.h"
#include "generator/launcher/launcher_window.h"
#include "generator/launcher/library_dialogs.h"
#include "generator/launcher/utility_dialogs.h"
#include "sector/settings.h"
#include "ui/program_identity.h"
#include "ui/screens.h"
#include "ui/ui_services.h"

int main(int argc, char** argv) {
    return ui::RunScreens(kVandor, {"", 0, 0}, argc, argv, [](ui::ScreensRun& run) {
        SetProgramIdentity(QStringLiteral("org.quillon.vandor"));  // the About box shows the icon
        QDir out(QString::fromStdString(std::filesystem::absolute(run.out).string()));
        // The launcher's start-up makes "data" and "log" and writes its settings: a scratch
        // program directory keeps them away from the caller's and from the real vandor.ini; it
        // borrows the real pictures.
        const QString work = out.filePath(QStringLiteral(".screens-work"));
        QDir().mkpath(work);
        QDir::setCurrent(work);
        std::error_code ec;
        std::filesystem::create_directory_symlink(ProgramDirectory() / "pictures",
                                                  std::filesystem::path(work.toStdString()) / "pictures", ec);
        LauncherWindow launcher(run.ui, LauncherEnvironment{work.toStdString(), [](const QString&, const QString&) {}});
        launcher.PrepareAlienLog();
        launcher.PrepareAlienGenerator();
        const std::filesystem::path folder = out.absolutePath().toStdString();
        run.out = folder;
        for (QWidget* form : std::initializer_list<QWidget*>{&launcher, launcher.createSector, launcher.systemLog,
                                                             launcher.alienLog, launcher.sectorReport,
                                                             launcher.alienGenerator, launcher.aboutBox,
                                                             launcher.coloniesReport, launcher.merger}) {
            run.save(*form, form->objectName().toStdString() + ".png");
            form->hide();
        }
        QDir(work).removeRecursively();
        return 0;
    });
}
