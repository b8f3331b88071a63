/*
 * Runs the name search and keeps its hits in step with the list: row n of FindResults shows
 * results_[n]. Return and the Find button both ask sectorBase for the sector and call search,
 * which replaces hits and rows together; activating a row goes through open to onOpen. The owner
 * sets both callbacks, and while one is empty its action does nothing.
 */
#include "browser/find_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ui_services.h"

namespace {

// Enough for any name a user types; a sector-wide word like "a" stops there.
constexpr size_t kFindLimit = 2000;

}  // namespace

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FindDialog");
    setWindowTitle("Find");
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Name:", this));
    FindText = new QLineEdit(this);
    FindText->setObjectName("FindText");
    row->addWidget(FindText, 1);
    FindButton = new QPushButton("Find", this);
    FindButton->setObjectName("FindButton");
    // A dialog's auto-default button is also pressed by Return in the text box, which would run
    // each search twice.
    FindButton->setAutoDefault(false);
    row->addWidget(FindButton);
    layout->addLayout(row);
    FindResults = new QListWidget(this);
    FindResults->setObjectName("FindResults");
    layout->addWidget(FindResults, 1);
    FindCount = new QLabel(" ", this);
    FindCount->setObjectName("FindCount");
    layout->addWidget(FindCount);
    resize(380, 360);

    auto run = [this] {
        if (sectorBase) search(sectorBase());
    };
    connect(FindText, &QLineEdit::returnPressed, this, run);
    connect(FindButton, &QPushButton::clicked, this, run);
    connect(FindResults, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { open(FindResults->row(item)); });
}

void FindDialog::search(const std::string& base) {
    {
        WaitCursor wait;
        results_ = FindByName(base, FindText->text().toStdString(), kFindLimit);
    }
    FindResults->clear();
    for (const FoundRecord& f : results_) FindResults->addItem(QString::fromStdString(FoundText(f)));
    if (results_.empty()) {
        FindCount->setText("Nothing found");
    } else {
        // Exactly 2000 hits also read as "First 2000 found", because the search stops there
        // without knowing whether more follow.
        FindCount->setText(results_.size() >= kFindLimit ? QString("First %1 found").arg(results_.size())
                                                         : QString("%1 found").arg(results_.size()));
        FindResults->setCurrentRow(0);
        FindResults->setFocus();
    }
}

void FindDialog::open(int row) {
    // The list gives row -1 for an item it does not hold.
    if (row < 0 || static_cast<size_t>(row) >= results_.size() || !onOpen) return;
    onOpen(results_[static_cast<size_t>(row)].page, results_[static_cast<size_t>(row)].index);
}

void FindDialog::clear() {
    // Hits and rows go together, so no index from the former sector can still be opened.
    results_.clear();
    FindResults->clear();
    FindCount->setText(" ");
}
