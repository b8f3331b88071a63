#pragma once
// The sector choosers of the family: one filter, one start folder, titles of one pattern.
#include <QString>
#include <optional>

#include "ui/ui_services.h"

namespace ui {

inline constexpr const char* kSectorFilter = "Star files (*.sun)|*.sun";

// Sectors lie in "../data" beside a portable program's folder, else in "data" (installed: the
// working folder is the user's data folder).
QString SectorFolder();
// Logs and exports: "../log", else "log".
QString OutputFolder();

// "Sector to export", "Sector to search" …
QString SectorTitle(const QString& purpose);

// A sector to read, its .sun file's path; nullopt when cancelled.
std::optional<QString> ChooseSector(UiServices& ui, const QString& title, const QString& folder = SectorFolder());
// A sector to write into (it may not exist yet).
std::optional<QString> ChooseSectorToWrite(UiServices& ui, const QString& title, const QString& fileName = QString());

}  // namespace ui
