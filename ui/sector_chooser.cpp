/*
 * Opens the file choosers for sectors with a shared filter and extension and reduces the answer to
 * its path. The start folders are relative, so they depend on the working folder at the time of
 * the call.
 */
#include "ui/sector_chooser.h"

#include <QDir>

namespace ui {
namespace {
QString BesideOrHere(const QString& name) {
    // Looked up anew on each call; when neither folder exists, the plain name is returned
    // unchecked.
    const QString beside = QStringLiteral("../") + name;
    return QDir(beside).exists() ? beside : name;
}
}  // namespace

QString SectorFolder() { return BesideOrHere(QStringLiteral("data")); }
QString OutputFolder() { return BesideOrHere(QStringLiteral("log")); }

QString SectorTitle(const QString& purpose) { return QStringLiteral("Sector to ") + purpose; }

std::optional<QString> ChooseSector(UiServices& ui, const QString& title, const QString& folder) {
    const auto chosen = ui.chooseOpen(title, kSectorFilter, QStringLiteral("sun"), folder);
    if (!chosen) return std::nullopt;
    return chosen->path;
}

std::optional<QString> ChooseSectorToWrite(UiServices& ui, const QString& title, const QString& fileName) {
    const auto chosen = ui.chooseSave(title, kSectorFilter, QStringLiteral("sun"), SectorFolder(), fileName);
    if (!chosen) return std::nullopt;
    return chosen->path;
}

}  // namespace ui
