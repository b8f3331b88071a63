/*
 * Looks up an icon in the theme or in PNG folders on disk, and hands it to Qt together with the
 * desktop name and version.
 */
#include "ui/program_identity.h"

#include <QGuiApplication>
#include <filesystem>
#include <system_error>

#include "common/version.h"
#include "sector/settings.h"

namespace fs = std::filesystem;

QIcon ProgramIcon(const QString& desktopName) {
    const QIcon themed = QIcon::fromTheme(desktopName);
    if (!themed.isNull()) return themed;
    const fs::path program = ProgramDirectory();
    const std::string file = desktopName.toStdString() + ".png";
    QIcon icon;
    // The first root with a matching file wins; sizes from the two roots are never mixed.
    for (const fs::path& root : {program / "icons", (program / std::string(kProgramToDataDir) / "../icons").lexically_normal()}) {
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const fs::path path = root / "hicolor" / folder / "apps" / file;
            std::error_code ec;
            // With the error_code overload a missing or unreadable path counts as false instead of
            // throwing, so absent sizes are skipped.
            if (fs::is_regular_file(path, ec)) icon.addFile(QString::fromStdString(path.string()), QSize(size, size));
        }
        if (!icon.isNull()) break;
    }
    return icon;
}

void SetProgramIdentity(const QString& desktopName) {
    QGuiApplication::setDesktopFileName(desktopName);
    QGuiApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    QGuiApplication::setWindowIcon(ProgramIcon(desktopName));
}
