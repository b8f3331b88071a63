#pragma once
// Parts every sibling's window is built from, so their windows look and behave alike.
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

namespace ui {

struct SectorRow {
    QLineEdit* edit = nullptr;     // the open sector's path, read-only ("SectorEdit")
    QPushButton* open = nullptr;   // "&Open..." ("OpenButton")
};

// "Sector: [path] [Open...]" added to the top of a window's layout.
SectorRow AddSectorRow(QBoxLayout* outer, QWidget* parent);

// A read-only table chosen by whole rows, one line per row, its last column stretched.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headers);

}  // namespace ui
