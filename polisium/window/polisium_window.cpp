/*
 * Lays out the window and drives it: a sector is chosen, a history is built from it in memory, the
 * timeline shows a turn of that history, and the history is written back on request. base_ and
 * history_ decide what the buttons may do: building and trade need a base, writing needs a history
 * too. The slider holds the turn on show, and its valueChanged signal leads to showTurn, which
 * refills the map, tables and events list. Trade runs beside this, from the sector's files on
 * disk.
 */
#include "polisium/window/polisium_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <chrono>

#include "common/errors.h"
#include "display/texts.h"
#include "polisium/trade/run.h"
#include "sector/sector_files.h"
#include "starmap/map_widget.h"
#include "ui/progress_pump.h"
#include "ui/sector_chooser.h"
#include "ui/ui_services.h"
#include "ui/window_parts.h"

namespace {

// Fills one row of a table; the row must exist already, so callers set the row count first. The
// table owns the items, and setItem deletes the one it replaces, so a row can be filled again for
// another turn.
void SetRow(QTableWidget* t, int row, const std::vector<std::string>& cells) {
    for (size_t c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
        item->setToolTip(item->text());  // a cell too narrow for its text still shows it whole
        t->setItem(row, static_cast<int>(c), item);
    }
}

}  // namespace

PolisiumWindow::PolisiumWindow(UiServices& ui, QWidget* parent) : QMainWindow(parent), ui_(ui) {
    setObjectName("PolisiumWindow");
    setWindowTitle("Polisium");
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);

    const ui::SectorRow sectorRow = ui::AddSectorRow(outer, central);
    sectorEdit = sectorRow.edit;
    openButton = sectorRow.open;

    auto* split = new QSplitter(Qt::Horizontal, central);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel("Native races", left));
    racesTable = ui::MakeTable(left, "RacesTable", {"Race", "Name", "Tech", "Spatial age", "Home world"});
    leftLayout->addWidget(racesTable, 1);

    auto* optionsBox = new QGroupBox("History", left);
    auto* form = new QFormLayout(optionsBox);
    seedEdit = new QLineEdit(optionsBox);
    seedEdit->setObjectName("SeedEdit");
    seedEdit->setPlaceholderText("from the sector");
    form->addRow("Seed", seedEdit);
    turnsSpin = new QSpinBox(optionsBox);
    turnsSpin->setObjectName("TurnsSpin");
    turnsSpin->setRange(0, 100000);
    // Shown in place of the lowest value, so 0 turns reads as this text.
    turnsSpin->setSpecialValueText("up to the present");
    form->addRow("Turns", turnsSpin);
    turnYearsSpin = new QSpinBox(optionsBox);
    turnYearsSpin->setObjectName("TurnYearsSpin");
    turnYearsSpin->setRange(1, 1000);
    turnYearsSpin->setValue(50);
    turnYearsSpin->setSuffix(" years");
    form->addRow("Turn length", turnYearsSpin);
    paceSpin = new QDoubleSpinBox(optionsBox);
    paceSpin->setObjectName("PaceSpin");
    paceSpin->setRange(0.25, 4.0);
    paceSpin->setSingleStep(0.25);
    paceSpin->setValue(1.0);
    form->addRow("Expansion pace", paceSpin);
    aggressionSpin = new QDoubleSpinBox(optionsBox);
    aggressionSpin->setObjectName("AggressionSpin");
    aggressionSpin->setRange(0.0, 3.0);
    aggressionSpin->setSingleStep(0.25);
    aggressionSpin->setValue(1.0);
    form->addRow("Aggression", aggressionSpin);
    peacefulBox = new QCheckBox("Peaceful sector", optionsBox);
    peacefulBox->setObjectName("PeacefulBox");
    form->addRow(peacefulBox);
    presentYearSpin = new QSpinBox(optionsBox);
    presentYearSpin->setObjectName("PresentYearSpin");
    presentYearSpin->setRange(-1000000, 1000000);
    presentYearSpin->setValue(tharnex::HistoryOptions{}.present_year);
    presentYearSpin->setToolTip("The calendar year of the campaign's present: every turn's year counts from it");
    form->addRow("Present year", presentYearSpin);
    presentOnShowBox = new QCheckBox("Write the turn on show as the present", optionsBox);
    presentOnShowBox->setObjectName("PresentOnShowBox");
    presentOnShowBox->setToolTip("The colonies, contacts and empires written are those of the timeline's turn; "
                                 "otherwise those of the last turn");
    form->addRow(presentOnShowBox);
    futureBox = new QCheckBox("Keep the later events as the future", optionsBox);
    futureBox->setObjectName("FutureBox");
    form->addRow(futureBox);
    leftLayout->addWidget(optionsBox);

    auto* buttons = new QHBoxLayout;
    buildButton = new QPushButton("&Build history", left);
    buildButton->setObjectName("BuildButton");
    cancelButton = new QPushButton("Cancel", left);
    cancelButton->setObjectName("CancelButton");
    cancelButton->setEnabled(false);
    writeButton = new QPushButton("&Write to sector", left);
    writeButton->setObjectName("WriteButton");
    writeButton->setEnabled(false);
    buttons->addWidget(buildButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(writeButton);
    leftLayout->addLayout(buttons);
    tradeButton = new QPushButton("Compute &trade", left);
    tradeButton->setObjectName("TradeButton");
    tradeButton->setToolTip("What each world makes and needs, the trade between them and its lanes, "
                            "from the colonies on disk; stored in the sector's trade file");
    tradeButton->setEnabled(false);
    leftLayout->addWidget(tradeButton);
    progress = new QProgressBar(left);
    progress->setObjectName("Progress");
    progress->setRange(0, 1000);
    progress->setValue(0);
    progress->setTextVisible(false);
    leftLayout->addWidget(progress);
    statusLabel = new QLabel(" ", left);
    statusLabel->setObjectName("StatusLabel");
    statusLabel->setWordWrap(true);
    leftLayout->addWidget(statusLabel);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* timeline = new QHBoxLayout;
    timeline->addWidget(new QLabel("Timeline:", right));
    turnSlider = new QSlider(Qt::Horizontal, right);
    turnSlider->setObjectName("TurnSlider");
    turnSlider->setRange(0, 0);
    turnSlider->setEnabled(false);
    timeline->addWidget(turnSlider, 1);
    turnLabel = new QLabel("No history built", right);
    turnLabel->setObjectName("TurnLabel");
    turnLabel->setMinimumWidth(220);
    timeline->addWidget(turnLabel);
    rightLayout->addLayout(timeline);
    tabs = new QTabWidget(right);
    tabs->setObjectName("Tabs");
    mapView = new StarMapView(tabs);
    tabs->addTab(mapView, "Territories");
    // Every home world is a colony of its race: the owners' colours say more than home rings.
    mapView->HomesBox->setChecked(false);
    empireTable = ui::MakeTable(tabs, "EmpireTable", {"Race", "Colonies", "Population", "Economic power", "Military power", "Relations"});
    tabs->addTab(empireTable, "Empires");
    contactsTable = ui::MakeTable(tabs, "ContactsTable", {"Race", "Met", "Relation", "Since"});
    tabs->addTab(contactsTable, "Contacts");
    tradeTable = ui::MakeTable(tabs, "TradeTable", {"World", "System", "Trade (MCr/yr)", "Exports", "Imports", "Partners", "Main partner"});
    tabs->addTab(tradeTable, "Trade");
    chronicleTable = ui::MakeTable(tabs, "ChronicleTable", {"Year", "Event", "What happened"});
    tabs->addTab(chronicleTable, "Chronicle");
    auto* beside = new QSplitter(Qt::Horizontal, right);
    // addWidget moves the tabs from their first parent into the splitter. They go in before the
    // events pane, which gives them index 0 for the stretch factors below.
    beside->addWidget(tabs);
    auto* eventsPane = new QWidget(beside);
    auto* eventsLayout = new QVBoxLayout(eventsPane);
    eventsLayout->setContentsMargins(0, 0, 0, 0);
    eventsLayout->addWidget(new QLabel("This turn's events", eventsPane));
    turnEventsList = new QListWidget(eventsPane);
    turnEventsList->setObjectName("TurnEventsList");
    turnEventsList->setWordWrap(true);
    turnEventsList->setAlternatingRowColors(true);
    eventsLayout->addWidget(turnEventsList, 1);
    beside->addWidget(eventsPane);
    beside->setStretchFactor(0, 3);
    beside->setStretchFactor(1, 1);
    beside->setSizes({540, 230});
    rightLayout->addWidget(beside, 1);

    split->addWidget(left);
    split->addWidget(right);
    // Stretch 0 on the left keeps its width when the window grows; the extra goes to the map and
    // tables on the right.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({430, 770});
    outer->addWidget(split, 1);
    setCentralWidget(central);

    connect(openButton, &QPushButton::clicked, this, [this] { chooseSector(); });
    connect(buildButton, &QPushButton::clicked, this, [this] { buildHistory(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelBuild(); });
    connect(writeButton, &QPushButton::clicked, this, [this] { writeHistory(); });
    // clicked carries a bool, the button's checked state. Connected directly, computeTrade would
    // get that as its store argument; the lambda drops it, so the default applies.
    connect(tradeButton, &QPushButton::clicked, this, [this] { computeTrade(); });
    // Fires for a drag and for a setValue from code alike, but not when the value stays the same;
    // setTurn and buildHistory depend on both.
    connect(turnSlider, &QSlider::valueChanged, this, [this](int t) { setTurn(t); });
    buildButton->setEnabled(false);
}

void PolisiumWindow::chooseSector() {
    if (const auto chosen = ui::ChooseSector(ui_, ui::SectorTitle("build on"))) setSector(*chosen);
}

void PolisiumWindow::setSector(const QString& path) {
    const std::string base = SectorBaseOf(path.toStdString());
    // Checked before any member changes, so a wrong path leaves the current sector, its history
    // and the tables as they were.
    if (!SectorExists(base)) {
        ui_.message("Error", QString("No sector at %1").arg(QString::fromStdString(base)));
        return;
    }
    base_ = base;
    // The old history belongs to the old sector. It must go before the slider's range is reset
    // below: that can fire valueChanged, and showTurn then finds no history and returns.
    history_.reset();
    sectorEdit->setText(QString::fromStdString(base));
    // A failure here is reported but does not stop the opening: the race table stays empty and the
    // rest of the window is set up for the new base.
    try {
        races_ = polisium::NativeRaces(base);
    } catch (const std::exception& e) {
        races_.clear();
        ui_.message("Error", QString::fromStdString(e.what()));
    }
    racesTable->setRowCount(static_cast<int>(races_.size()));
    for (size_t r = 0; r < races_.size(); ++r) {
        const polisium::RaceRow& row = races_[r];
        SetRow(racesTable, static_cast<int>(r), {std::to_string(row.race), row.name, row.tech, row.spatialAge, row.home});
    }
    racesTable->resizeColumnsToContents();
    mapView->openSector(base);
    buildButton->setEnabled(true);
    tradeButton->setEnabled(true);
    tradeTable->setRowCount(0);
    writeButton->setEnabled(false);
    turnSlider->setRange(0, 0);
    turnSlider->setEnabled(false);
    turnLabel->setText("No history built");
    empireTable->setRowCount(0);
    contactsTable->setRowCount(0);
    chronicleTable->setRowCount(0);
    turnEventsList->clear();
    eventNames_ = *display::SectorChronicleNames(base);
    statusLabel->setText(races_.empty() ? "This sector has no native races: nobody to build a history for."
                                        : QString("%1 native races.").arg(races_.size()));
}

// Reads the widgets at the time of the call, so changes made after a build has started count from
// the next one. The present year and the future box are read again when writing.
tharnex::HistoryOptions PolisiumWindow::options() const {
    tharnex::HistoryOptions o;
    o.seed = seedEdit->text().trimmed().toULongLong();  // empty or not a number: from the sector
    o.turns = turnsSpin->value();
    o.turn_years = turnYearsSpin->value();
    o.pace = paceSpin->value();
    o.aggression = aggressionSpin->value();
    o.peaceful = peacefulBox->isChecked();
    o.present_year = presentYearSpin->value();
    o.keep_future = futureBox->isChecked();
    return o;
}

// Sets the buttons from the state, not from what they were before: writing needs a history,
// building and trade need a sector. While busy, all but Cancel are off, so a click during a build
// cannot change base_ under it.
void PolisiumWindow::setBusy(bool busy) {
    buildButton->setEnabled(!busy && !base_.empty());
    tradeButton->setEnabled(!busy && !base_.empty());
    openButton->setEnabled(!busy);
    cancelButton->setEnabled(busy);
    writeButton->setEnabled(!busy && history_.has_value());
}

// Returns true only with a new history in place. The old one is dropped before the build, so after
// a cancel or an error there is none, and setBusy(false) leaves the write button off.
bool PolisiumWindow::buildHistory() {
    if (base_.empty()) return false;
    cancelRequested_ = false;
    history_.reset();
    setBusy(true);
    progress->setValue(0);
    statusLabel->setText("Building the history...");
    ui::ProgressPump pump(progress, &cancelRequested_);
    const auto start = std::chrono::steady_clock::now();
    bool built = false;
    {
        WaitCursor wait;
        try {
            // The build reports progress in thousandths and the pump takes a fraction, 250
            // becoming 0.25. The pump's answer goes back to the build, and a cancelled build ends
            // as tharnex::Cancelled.
            history_ = tharnex::build_history(base_, options(), [&](int permille) { return pump(permille / 1000.0); });
            built = true;
        } catch (const tharnex::Cancelled&) {
            statusLabel->setText("Cancelled: nothing was built and the sector is unchanged.");
        } catch (const std::exception& e) {
            statusLabel->setText("The history could not be built.");
            ui_.message("Error", QString::fromStdString(e.what()));
        }
    }
    setBusy(false);
    if (!built) {
        progress->setValue(0);
        return false;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The names come first, as fillChronicle uses them, and the table must be filled before the
    // slider moves, since showTurn scrolls to one of its rows.
    names_ = polisium::RaceNames(races_, history_->races);
    fillChronicle();
    statusLabel->setText(QString::fromStdString("Built: " + polisium::SummaryLine(polisium::Summarise(*history_, seconds)) +
                                                ". Not yet written to the sector."));
    turnSlider->setEnabled(true);
    // history_ is set by now, so a signal from this call can already draw. With the slider at 40
    // and 30 turns built, the new range pulls it to 30 and showTurn runs through valueChanged.
    turnSlider->setRange(0, history_->turns);
    // setValue sends no signal for the value the slider already has, so that case draws directly.
    // From 10 with 30 turns built, setValue(30) fires valueChanged and setTurn draws.
    if (turnSlider->value() == history_->turns) showTurn();
    else turnSlider->setValue(history_->turns);
    return true;
}

// Returns true only when the write went through. A refused question, civilisations written in the
// meantime and an error all give false, and history_ is kept for another try.
bool PolisiumWindow::writeHistory() {
    if (!history_ || base_.empty()) return false;
    // The answer covers the sector as it was asked about: one that gets civilisations from
    // elsewhere in the meantime is refused under the lock, not replaced unasked.
    const bool had = HasCivilisations(base_);
    if (had && !ui_.ask("Polisium", "This sector already has colonies, contacts or empires.\n"
                                    "Replace them with the history just built?")) {
        return false;
    }
    // The present: the last turn, or the turn on show; the future is kept when asked.
    tharnex::History written = *history_;
    // The present and the future flag are set on the copy, so history_ stays as built and can be
    // written again with other choices.
    written.chronicle.future = futureBox->isChecked();
    // Turn and year come from the widgets now, not from the build: with the box ticked and the
    // slider at 12 of 30, turn 12 becomes the present; without the tick, turn 30 does.
    tharnex::SetPresent(written, presentOnShowBox->isChecked() ? turnSlider->value() : written.turns,
                        presentYearSpin->value());
    try {
        WaitCursor wait;
        tharnex::write_history(base_, written,
                               had ? tharnex::Civilisations::Replace : tharnex::Civilisations::OnlyIntoEmpty);
    } catch (const tharnex::AlreadyHasCivilisations&) {
        ui_.message("Error", "Another program has written civilisations to this sector in the meantime.\n"
                             "The sector is unchanged.");
        return false;
    } catch (const std::exception& e) {
        ui_.message("Error", QString::fromStdString(e.what()) + "\nThe sector is unchanged.");
        return false;
    }
    statusLabel->setText(QString::fromStdString("Written to the sector: " +
                                                polisium::TurnLabel(written, written.present()) + "."));
    ui_.message("Info", "The civilisations were written to the sector.");
    return true;
}

// Moves the timeline to a turn. The slider limits a turn outside its range: setTurn(50) with 30
// turns moves it to 30, and the signal calls back with 30, which now matches and draws. If it
// stood at 30 already, no signal comes and the view stays.
void PolisiumWindow::setTurn(int turn) {
    if (turnSlider->value() != turn) {
        turnSlider->setValue(turn);  // comes back here through valueChanged
        return;
    }
    showTurn();
}

void PolisiumWindow::showTurn() {
    if (!history_) return;
    const int turn = turnSlider->value();
    turnLabel->setText(QString::fromStdString(polisium::TurnLabel(*history_, turn)));
    mapView->setColonies(polisium::TerritoryAt(*history_, turn));
    const auto empires = polisium::EmpireRows(*history_, turn, names_);
    empireTable->setRowCount(static_cast<int>(empires.size()));
    for (size_t i = 0; i < empires.size(); ++i) {
        const auto& e = empires[i];
        SetRow(empireTable, static_cast<int>(i),
               {e.name + " [" + std::to_string(e.race) + "]", e.colonies, e.population, e.economy, e.military, e.relations});
    }
    empireTable->resizeColumnsToContents();
    // The relations take the room that is left and run onto a second line rather than lose
    // their ends.
    int others = 0;
    // Summed after the resize to contents, which sets these widths. With a viewport of 900 and 620
    // taken by the first five columns, the relations get 280; with a viewport of 700 they get the
    // floor of 160.
    for (int c = 0; c < 5; ++c) others += empireTable->columnWidth(c);
    empireTable->setColumnWidth(5, std::max(160, empireTable->viewport()->width() - others));
    empireTable->setWordWrap(true);
    // Comes once the width is final, since the height of a wrapped row depends on it.
    empireTable->resizeRowsToContents();
    const auto contacts = polisium::ContactRows(*history_, turn, names_);
    contactsTable->setRowCount(static_cast<int>(contacts.size()));
    for (size_t i = 0; i < contacts.size(); ++i) {
        SetRow(contactsTable, static_cast<int>(i), {contacts[i].first, contacts[i].second, contacts[i].relation, contacts[i].met});
    }
    contactsTable->resizeColumnsToContents();
    turnEventsList->clear();
    const display::ChronicleNames names = polisium::HistoryNames(names_, eventNames_);
    for (const polisium::TurnEvent& e : polisium::TurnEvents(*history_, turn, names)) {
        turnEventsList->addItem(QString::fromStdString(e.text));
    }
    if (turnEventsList->count() == 0) turnEventsList->addItem("Nothing changed in this turn.");
    // The chronicle follows the timeline: its first event of the turn on top.
    const std::vector<Event>& events = history_->chronicle.events;
    // The binary search needs the events in ascending order of turn. With turns 1, 1, 3, 5, turn 3
    // finds row 2, and so does turn 2, which has no event: the next later one goes on top.
    const auto first = std::lower_bound(events.begin(), events.end(), turn,
                                        [](const Event& e, int t) { return e.turn < t; });
    const int row = static_cast<int>(first - events.begin());
    // Past the last event, or beyond the rows fillChronicle put in, there is no item to scroll to
    // and the table stays where it is.
    if (row < chronicleTable->rowCount()) {
        chronicleTable->scrollToItem(chronicleTable->item(row, 0), QAbstractItemView::PositionAtTop);
    }
}

// Runs once per build and covers all turns, as showTurn only scrolls in this table. names_ must
// already be those of this history.
void PolisiumWindow::fillChronicle() {
    const display::ChronicleNames names = polisium::HistoryNames(names_, eventNames_);
    // A wide sector has a hundred thousand events: the table shows the first ones, the
    // command line and the exports have them all.
    constexpr size_t kShown = 5000;
    const std::vector<Event>& events = history_->chronicle.events;
    const size_t shown = std::min(events.size(), kShown);
    // Holds back repaints while up to 5000 rows go in; updates must be turned on again below, or
    // the table would stop showing changes.
    chronicleTable->setUpdatesEnabled(false);
    chronicleTable->setRowCount(static_cast<int>(shown));
    for (size_t i = 0; i < shown; ++i) {
        const Event& e = events[i];
        SetRow(chronicleTable, static_cast<int>(i),
               {std::to_string(e.year), display::EventTitle(e.kind), display::EventText(e, names)});
    }
    chronicleTable->resizeColumnToContents(0);
    chronicleTable->resizeColumnToContents(1);
    chronicleTable->setUpdatesEnabled(true);
}

namespace {
// Any kind other than a moon reads as a planet.
std::string WorldLabel(const TradeWorldRecord& w) {
    return std::string(w.world_kind == world_kind::kMoon ? "moon " : "planet ") + std::to_string(w.world_id);
}
// Takes kCr, as the trade file holds them, and gives MCr with one decimal.
std::string Mcr1(int64_t kcr) { return display::Fixed(Mcr(kcr), 1); }
}  // namespace

// Computes with default parameters from the files on disk, so a history just built counts only
// after it is written. With store, the trade goes to the sector's file and the table shows what
// reading it back gives; without it, nothing is written.
bool PolisiumWindow::computeTrade(bool store) {
    if (base_.empty()) return false;
    namespace tr = polisium::trade;
    tr::TradeSummary summary;
    TradeFile trade;
    try {
        WaitCursor wait;
        statusLabel->setText("Computing the trade...");
        if (store) {
            summary = tr::ComputeAndStoreTrade(base_, tr::TradeParameters{});
            auto stored = ReadTradeFile(base_);
            if (!stored) throw IoError("read", base_ + ext::Trd, "the trade file was not written");
            trade = std::move(*stored);
        } else {
            trade = tr::ComputeSectorTrade(base_, tr::TradeParameters{}, &summary);
        }
    } catch (const std::exception& e) {
        statusLabel->setText("The trade could not be computed.");
        ui_.message("Error", QString::fromStdString(e.what()));
        return false;
    }
    std::vector<MapLane> lanes;
    for (const TradeLaneRecord& l : trade.lanes)
        if (l.kind >= lane_kind::kMinor) lanes.push_back({l.from, l.to, l.kind});
    mapView->setLanes(std::move(lanes));
    // The busiest worlds first.
    std::vector<size_t> order(trade.worlds.size());
    // The sort moves positions, not the worlds themselves: partners name worlds by their position
    // in trade.worlds, and that must still hold when the labels are looked up.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto total = [&](size_t i) { return trade.worlds[i].exports + trade.worlds[i].imports; };
    // Stable, so worlds with equal totals keep the file's order. All worlds are sorted before the
    // cut to 500, so the ones shown are the busiest.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return total(a) > total(b); });
    order.resize(std::min<size_t>(order.size(), 500));
    tradeTable->setRowCount(static_cast<int>(order.size()));
    for (size_t r = 0; r < order.size(); ++r) {
        const TradeWorldRecord& w = trade.worlds[order[r]];
        // A negative number means no partner and leaves the cell empty; it must be tested before
        // it is used as an index.
        const int32_t partner = w.partners[0].world;
        const std::string main = partner >= 0 ? WorldLabel(trade.worlds[static_cast<size_t>(partner)]) + " (" +
                                                    Mcr1(w.partners[0].volume) + ")"
                                              : "";
        SetRow(tradeTable, static_cast<int>(r),
               {WorldLabel(w), std::to_string(w.system), Mcr1(total(order[r])), Mcr1(w.exports), Mcr1(w.imports),
                std::to_string(w.partner_count), main});
    }
    tradeTable->resizeColumnsToContents();
    statusLabel->setText(QString::fromStdString(tr::SummaryLine(summary) + (store ? ". Stored in the sector." : ".")));
    return true;
}
