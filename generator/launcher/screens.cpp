// vandor-screens OUTDIR: paints every window and dialog of vandor offscreen into OUTDIR,
// one PNG per form named after it (TForm1.png ...), for reviewing the layouts.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <filesystem>

#include "generator/launcher/create_sector_dialog.h"
#include "generator/launcher/launcher_window.h"
#include "generator/launcher/library_dialogs.h"
#include "generator/launcher/utility_dialogs.h"
#include "sector/settings.h"
#include "ui/program_identity.h"
#include "ui/ui_services.h"

namespace {
bool Save(QWidget* form, const QDir& out) {
    form->show();
    QApplication::processEvents();
    const QString file = out.filePath(form->objectName() + QStringLiteral(".png"));
    const bool ok = form->grab().save(file);
    form->hide();
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetProgramIdentity(QStringLiteral("org.quillon.vandor"));  // the About box shows the icon
    if (argc != 2) {
        std::fprintf(stderr, "usage: vandor-screens OUTDIR\n");
        return 2;
    }
    QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // The launcher's start-up makes "data" and "log" and writes its settings: a scratch program
    // directory keeps them away from the caller's and from the real vandor.ini; it borrows the
    // real pictures.
    const QString work = out.filePath(QStringLiteral(".screens-work"));
    QDir().mkpath(work);
    QDir::setCurrent(work);
    std::error_code ec;
    std::filesystem::create_directory_symlink(ProgramDirectory() / "pictures",
                                              std::filesystem::path(work.toStdString()) / "pictures", ec);

    ScriptedUiServices ui;
    LauncherWindow launcher(ui, LauncherEnvironment{work.toStdString(), [](const QString&, const QString&) {}});
    launcher.PrepareAlienLog();
    launcher.PrepareAlienGenerator();
    bool ok = Save(&launcher, out);
    for (QWidget* form : std::initializer_list<QWidget*>{launcher.createSector, launcher.systemLog, launcher.alienLog,
                                                         launcher.sectorReport, launcher.alienGenerator,
                                                         launcher.aboutBox, launcher.coloniesReport, launcher.merger}) {
        ok = Save(form, out) && ok;
    }
    QDir(work).removeRecursively();
    return ok ? 0 : 1;
}
