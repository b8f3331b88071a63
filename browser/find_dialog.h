#pragma once
// The Find window: a name, Find, and the systems, planets, moons and races whose names hold
// it; Enter or a double-click on a result opens that record in the browser.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "browser/find.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FindDialog : public QDialog {
public:
    explicit FindDialog(QWidget* parent = nullptr);
    // Searches the sector at base for the text of FindText and lists what it finds.
    void search(const std::string& base);
    const std::vector<FoundRecord>& results() const { return results_; }
    // Forgets the results (another sector was opened).
    void clear();
    // Opens result `row` through onOpen.
    void open(int row);

    std::function<std::string()> sectorBase;
    std::function<void(PageKind, int32_t)> onOpen;

    QLineEdit* FindText;
    QPushButton* FindButton;
    QListWidget* FindResults;
    QLabel* FindCount;

private:
    std::vector<FoundRecord> results_;
};
