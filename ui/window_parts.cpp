/*
 * Builds widgets shared by several windows and returns them unconnected, so the caller attaches
 * the signals. The parent owns the widgets.
 */
#include "ui/window_parts.h"

#include <QHeaderView>
#include <QLabel>

namespace ui {

SectorRow AddSectorRow(QBoxLayout* outer, QWidget* parent) {
    SectorRow row;
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("Sector:", parent));
    row.edit = new QLineEdit(parent);
    row.edit->setObjectName("SectorEdit");
    row.edit->setReadOnly(true);
    // The stretch of 1 gives the path field the spare width.
    line->addWidget(row.edit, 1);
    row.open = new QPushButton("&Open...", parent);
    row.open->setObjectName("OpenButton");
    line->addWidget(row.open);
    // Until this call the row's layout has no owner; outer takes it over here.
    outer->addLayout(line);
    return row;
}

QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headers) {
    // Starts without rows; the column count comes from headers, so each column has its label.
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->setWordWrap(false);
    return t;
}

}  // namespace ui
