#pragma once
// The sector timeline window: the chronicle's events in a table, filtered by race, kind and
// years, and a year slider that shows the territories of that year on the map and the pages as
// they stood then; it writes nothing, and closing it brings the present back. A double-click on a race, world or system opens its page.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "browser/timeline.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTableWidget;

class TimelineWindow : public QWidget {
public:
    explicit TimelineWindow(QWidget* parent = nullptr);
    // The sector's chronicle and how to name what it speaks of; refills the filters.
    void setChronicle(const Chronicle* chronicle, std::shared_ptr<display::ChronicleNames> names);
    void refresh();  // the table, from the filters

    std::function<void(PageKind, int32_t)> open;              // a double-clicked race or place
    std::function<void(std::vector<ColonyMark>)> showTerritory;  // the slider's year on the map
    std::function<void(std::optional<int>)> showTurn;            // the pages' turn; nullopt: the present

    QComboBox* raceCombo;
    QComboBox* kindCombo;
    QSpinBox* fromSpin;
    QSpinBox* toSpin;
    QSlider* yearSlider;
    QLabel* yearLabel;
    QTableWidget* eventsTable;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void yearMoved();
    const Chronicle* chronicle_ = nullptr;
    std::shared_ptr<display::ChronicleNames> names_;
    std::vector<TimelineRow> rows_;
};
