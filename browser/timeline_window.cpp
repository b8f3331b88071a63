/*
 * Runs the timeline window: filters and a table of events, and a slider that drives the map and
 * pages through callbacks. setChronicle fills the controls and then calls refresh and yearMoved
 * itself. After that a filter change leads to refresh, which rebuilds rows_ and the table, and a
 * slider change leads to yearMoved. The chronicle is held by plain pointer, so it must stay alive
 * until setChronicle replaces it or the window is gone.
 */
#include "browser/timeline_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace {
constexpr int kYearLimit = 1000000;
}

TimelineWindow::TimelineWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TimelineWindow");
    setWindowTitle("Sector timeline");
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    raceCombo = new QComboBox(this);
    raceCombo->setObjectName("RaceCombo");
    raceCombo->setMinimumContentsLength(16);
    kindCombo = new QComboBox(this);
    kindCombo->setObjectName("KindCombo");
    fromSpin = new QSpinBox(this);
    fromSpin->setObjectName("FromSpin");
    toSpin = new QSpinBox(this);
    toSpin->setObjectName("ToSpin");
    // A QSpinBox starts with the range 0 to 99 and clamps what it is given, so without this a year
    // such as 2400 would become 99.
    for (QSpinBox* s : {fromSpin, toSpin}) s->setRange(-kYearLimit, kYearLimit);
    filters->addWidget(new QLabel("Race", this));
    filters->addWidget(raceCombo, 1);
    filters->addWidget(new QLabel("Event", this));
    filters->addWidget(kindCombo, 1);
    filters->addWidget(new QLabel("Years", this));
    filters->addWidget(fromSpin);
    filters->addWidget(new QLabel("to", this));
    filters->addWidget(toSpin);
    layout->addLayout(filters);
    auto* slider = new QHBoxLayout;
    slider->addWidget(new QLabel("Year on the map", this));
    yearSlider = new QSlider(Qt::Horizontal, this);
    yearSlider->setObjectName("YearSlider");
    slider->addWidget(yearSlider, 1);
    yearLabel = new QLabel(this);
    yearLabel->setObjectName("YearLabel");
    yearLabel->setMinimumWidth(200);
    slider->addWidget(yearLabel);
    layout->addLayout(slider);
    // The column count comes from kTimelineColumns, which must keep as many entries as
    // TimelineRows puts cells in a row.
    eventsTable = new QTableWidget(0, static_cast<int>(std::size(kTimelineColumns)), this);
    eventsTable->setObjectName("EventsTable");
    QStringList headers;
    for (const char* h : kTimelineColumns) headers << h;
    eventsTable->setHorizontalHeaderLabels(headers);
    eventsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    eventsTable->verticalHeader()->setVisible(false);
    eventsTable->horizontalHeader()->setStretchLastSection(true);
    eventsTable->setWordWrap(false);
    layout->addWidget(eventsTable, 1);

    for (QComboBox* c : {raceCombo, kindCombo}) connect(c, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    for (QSpinBox* s : {fromSpin, toSpin}) connect(s, &QSpinBox::valueChanged, this, [this] { refresh(); });
    connect(yearSlider, &QSlider::valueChanged, this, [this] { yearMoved(); });
    // Table row numbers are indexes into rows_, which holds only while the table is neither sorted
    // nor changed apart from refresh.
    connect(eventsTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
        const auto& target = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].target;
        // Cells without a target, such as the year, do nothing, and neither does a window whose
        // open callback is unset.
        if (target && open) open(target->page, target->index);
    });
}

// With a null or empty chronicle the filters keep only their first entries, and all five controls
// are disabled.
void TimelineWindow::setChronicle(const Chronicle* chronicle, std::shared_ptr<display::ChronicleNames> names) {
    chronicle_ = chronicle;
    names_ = std::move(names);
    // Filling the controls would otherwise run refresh and yearMoved over and over with half-set
    // filters. The blockers last until the function returns.
    const QSignalBlocker r(raceCombo), k(kindCombo), f(fromSpin), t(toSpin), y(yearSlider);
    raceCombo->clear();
    kindCombo->clear();
    // The value -1 means no restriction; refresh passes on only values from 0 up.
    raceCombo->addItem("All races", -1);
    kindCombo->addItem("All events", -1);
    const bool any = chronicle_ && !chronicle_->empty();
    if (any) {
        // The set lists each race once, in order of its number.
        std::set<uint16_t> races;
        for (const Event& e : chronicle_->events) {
            if (e.race != kNoRace) races.insert(e.race);
        }
        for (const uint16_t race : races) {
            raceCombo->addItem(QString::fromStdString(names_->race(race) + " [" + std::to_string(race) + "]"), race);
        }
        for (const EventKindRow& row : EventKinds) kindCombo->addItem(display::EventTitle(row.kind), static_cast<int>(row.kind));
        const Calendar& cal = chronicle_->calendar;
        fromSpin->setValue(cal.yearOf(0));
        toSpin->setValue(cal.yearOf(cal.turns));
        // The slider counts turns, not years. The range comes first because setValue clamps to it:
        // turn 150 would be cut to 99 under the default range.
        yearSlider->setRange(0, cal.turns);
        yearSlider->setValue(cal.present_turn);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{raceCombo, kindCombo, fromSpin, toSpin, yearSlider}) w->setEnabled(any);
    // Called by hand, since the blocked signals have not triggered either of them.
    refresh();
    yearMoved();
}

// Rows are cleared before the check, so without a chronicle the table ends up empty.
void TimelineWindow::refresh() {
    rows_.clear();
    if (chronicle_ && names_) {
        EventFilter filter;
        if (const int race = raceCombo->currentData().toInt(); race >= 0) filter.race = static_cast<uint16_t>(race);
        if (const int kind = kindCombo->currentData().toInt(); kind >= 0) filter.kind = static_cast<EventKind>(kind);
        filter.from = fromSpin->value();
        filter.to = toSpin->value();
        rows_ = TimelineRows(*chronicle_, filter, *names_);
    }
    // Holds back repainting while a table of possibly thousands of rows is filled; it must be
    // switched on again at the end.
    eventsTable->setUpdatesEnabled(false);
    eventsTable->setRowCount(static_cast<int>(rows_.size()));
    for (size_t r = 0; r < rows_.size(); ++r) {
        for (size_t c = 0; c < rows_[r].cells.size(); ++c) {
            const TimelineCell& cell = rows_[r].cells[c];
            auto* item = new QTableWidgetItem(QString::fromStdString(cell.text));
            if (cell.target) {
                QFont f = item->font();
                f.setUnderline(true);
                item->setFont(f);
                item->setToolTip("Double-click: open its page");
            }
            // The table takes ownership of the item and deletes the one it replaces.
            eventsTable->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // Only the year and event columns are fitted to their text; the last column stretches by
    // itself.
    for (int c = 0; c < 2; ++c) eventsTable->resizeColumnToContents(c);
    eventsTable->setUpdatesEnabled(true);
}

// Tells the map and pages which moment to show. With a present turn of 40, slider value 45 of 60
// is labelled as the future and passes turn 45 on, while value 40 passes nullopt.
void TimelineWindow::yearMoved() {
    if (!chronicle_ || chronicle_->empty()) {
        yearLabel->setText("This sector has no chronicle");
        if (showTurn) showTurn(std::nullopt);
        return;
    }
    const Calendar& cal = chronicle_->calendar;
    const int turn = yearSlider->value();
    const int year = cal.yearOf(turn);
    yearLabel->setText(QString("%1 (turn %2 of %3)%4").arg(year).arg(turn).arg(cal.turns)
                           .arg(turn == cal.present_turn ? ", the present" : turn > cal.present_turn ? ", the future" : ""));
    if (showTerritory) showTerritory(TerritoryInYear(*chronicle_, year));
    if (showTurn) showTurn(turn == cal.present_turn ? std::nullopt : std::optional<int>(turn));
}

void TimelineWindow::closeEvent(QCloseEvent* event) {
    // Moving the slider triggers yearMoved, which restores the map and pages. If it already stands
    // at the present no signal comes, and nothing needs restoring.
    if (chronicle_ && !chronicle_->empty()) yearSlider->setValue(chronicle_->calendar.present_turn);
    QWidget::closeEvent(event);
}
