#pragma once
// What the desktop knows a GUI program by: its desktop entry name, its icon and its version.
#include <QIcon>
#include <QString>

// The icon named desktopName: from the icon theme when installed there, else from the hicolor
// folders beside the program (build tree, portable copy) or in the installed shared data.
QIcon ProgramIcon(const QString& desktopName);

// Sets the application's desktop file name, window icon and version. Call after the
// QApplication exists.
void SetProgramIdentity(const QString& desktopName);
