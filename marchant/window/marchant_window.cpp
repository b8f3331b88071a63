/*
 * Carries one sector through opening, raising, editing and writing, with forces_ as the working
 * copy that the views are drawn from. setSector loads facts_ and forces_ from disk, raise replaces
 * forces_ in memory, renaming and locking change it in place, and write puts it back. Drawing runs
 * one way: showForces fills the race table and the map marks and settles race_, then showRace
 * redraws the tree, battles and sheets for that race. Tree items hold indexes into the vectors of
 * forces_, so the tree must be rebuilt whenever forces_ is replaced.
 */
#include "marchant/window/marchant_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <chrono>

#include "display/texts.h"
#include "marchant/forces/raise.h"
#include "marchant/forces/store.h"
#include "marchant/forces/view.h"
#include "sector/codes.h"
#include "sector/sector_base.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "starmap/map_widget.h"
#include "tharnex/document.h"
#include "ui/ui_services.h"
#include "ui/window_parts.h"

using namespace marchant;

namespace {

// Both roles sit on column 0 of each tree item. The kind says which vector of forces_ the index
// belongs to: fleets, classes or squadrons.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

// One race or war at a time, with room for accents above the line.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = ui::MakeTable(parent, name, headers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Adds the nodes depth first, keeping their order. A null parent makes them top-level items of the
// tree; the recursion then passes each new item as the parent of its children.
void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<TreeNode>& nodes) {
    for (const TreeNode& n : nodes) {
        QStringList cells;
        for (const std::string& c : n.cells) cells << Q(c);
        // The constructor appends the item to its parent and hands over ownership, so clearing the
        // tree deletes every item.
        auto* item = parent ? new QTreeWidgetItem(parent, cells) : new QTreeWidgetItem(tree, cells);
        item->setData(0, kKindRole, static_cast<int>(n.kind));
        item->setData(0, kIndexRole, n.index);
        // setSelectedLocked strips and adds this exact text, two blanks included, so the suffix
        // must stay the same in both places.
        if (n.locked) item->setText(0, item->text(0) + QStringLiteral("  [locked]"));
        AddNodes(item, tree, n.children);
    }
}

}  // namespace

// Qt parents own the widgets made here, so nothing is deleted by hand. The handlers are connected
// last, once every widget they touch exists.
MarchantWindow::MarchantWindow(UiServices& ui, QWidget* parent) : QMainWindow(parent), ui_(ui) {
    setObjectName("MarchantWindow");
    setWindowTitle("Marchant");
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);

    const ui::SectorRow sectorRow = ui::AddSectorRow(outer, central);
    sectorEdit = sectorRow.edit;
    openButton = sectorRow.open;

    auto* split = new QSplitter(Qt::Horizontal, central);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel("Races and empires", left));
    // The selection handler reads the race number back from column 0, and showForces fills the
    // cells in this order, so the columns can't be moved on their own.
    racesTable = MakeTable(left, "RacesTable", {"Race", "Name", "Ships", "Fleets", "Posture", "Standing"});
    leftLayout->addWidget(racesTable, 1);

    auto* optionsBox = new QGroupBox("Raising", left);
    auto* form = new QFormLayout(optionsBox);
    seedEdit = new QLineEdit(optionsBox);
    seedEdit->setObjectName("SeedEdit");
    seedEdit->setPlaceholderText("from the sector");
    form->addRow("Seed", seedEdit);
    postureCombo = new QComboBox(optionsBox);
    postureCombo->setObjectName("PostureCombo");
    // The position in the list is the value: options() passes the index on as the posture, with 0
    // for each race's own. New entries or another order change what RaiseForces receives.
    postureCombo->addItems({"Each race's own", "Peace", "Tension", "War"});
    form->addRow("Posture", postureCombo);
    aggressionSpin = new QDoubleSpinBox(optionsBox);
    aggressionSpin->setObjectName("AggressionSpin");
    aggressionSpin->setRange(0.0, 3.0);
    aggressionSpin->setSingleStep(0.25);
    aggressionSpin->setValue(1.0);
    form->addRow("Aggression", aggressionSpin);
    warsBox = new QCheckBox("Fight the wars", optionsBox);
    warsBox->setObjectName("WarsBox");
    warsBox->setChecked(true);
    form->addRow(warsBox);
    leftLayout->addWidget(optionsBox);

    auto* buttons = new QHBoxLayout;
    raiseButton = new QPushButton("&Raise", left);
    raiseButton->setObjectName("RaiseButton");
    writeButton = new QPushButton("&Write to sector", left);
    writeButton->setObjectName("WriteButton");
    buttons->addWidget(raiseButton);
    buttons->addWidget(writeButton);
    leftLayout->addLayout(buttons);
    statusLabel = new QLabel(left);
    statusLabel->setObjectName("StatusLabel");
    statusLabel->setWordWrap(true);
    leftLayout->addWidget(statusLabel);

    tabs = new QTabWidget(split);
    tabs->setObjectName("Tabs");
    auto* oobPage = new QWidget(tabs);
    auto* oobLayout = new QVBoxLayout(oobPage);
    oobTree = new QTreeWidget(oobPage);
    oobTree->setObjectName("OrderOfBattleTree");
    oobTree->setHeaderLabels({"Order of battle", "Ships", "Strength", "Where"});
    oobLayout->addWidget(oobTree, 1);
    auto* editRow = new QHBoxLayout;
    nameEdit = new QLineEdit(oobPage);
    nameEdit->setObjectName("NameEdit");
    nameEdit->setMaxLength(20);
    nameEdit->setPlaceholderText("new name of the selected fleet or class");
    renameButton = new QPushButton("Re&name", oobPage);
    renameButton->setObjectName("RenameButton");
    lockBox = new QCheckBox("&Locked (kept when raised again)", oobPage);
    lockBox->setObjectName("LockBox");
    editRow->addWidget(nameEdit, 1);
    editRow->addWidget(renameButton);
    editRow->addWidget(lockBox);
    oobLayout->addLayout(editRow);
    // The order of the addTab calls fixes the tab numbers, and the screens program picks tabs by
    // number: 1 is the ship class, 2 the map, 3 the wars and 4 the sheet.
    tabs->addTab(oobPage, "Order of battle");

    classSheet = new QTextBrowser(tabs);
    classSheet->setObjectName("ClassSheet");
    tabs->addTab(classSheet, "Ship class");

    auto* mapPage = new QWidget(tabs);
    auto* mapLayout = new QVBoxLayout(mapPage);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    auto* mapKey = new QLabel("Rings: every fleet's base, in its owner's colour. Marked: the chosen race's bases and "
                              "the systems of its battles.", mapPage);
    mapKey->setWordWrap(true);
    mapLayout->addWidget(mapKey);
    mapView = new StarMapView(mapPage);
    mapView->HomesBox->setChecked(false);
    // The map's colony marks are put to use for fleet bases here: showForces passes FleetMarks to
    // setColonies, so the box that names them is relabelled to match.
    mapView->ColoniesBox->setText("Fleet bases");
    mapLayout->addWidget(mapView, 1);
    tabs->addTab(mapPage, "Map");

    warsTable = MakeTable(tabs, "WarsTable", {"When", "Kind", "Where", "Against", "Outcome", "Ours", "Theirs"});
    tabs->addTab(warsTable, "Wars");

    auto* sheetPage = new QWidget(tabs);
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    auto* sheetRow = new QHBoxLayout;
    ruleSetCombo = new QComboBox(sheetPage);
    ruleSetCombo->setObjectName("RuleSetCombo");
    // Added in number order, so the index of an entry is the rule set number that sheetHtml passes
    // on. The first addItem also moves the current index from -1 to 0, which would call showRace
    // before printButton exists if the signal were already connected.
    for (int g = 0; g < game_system::kCount; ++g) ruleSetCombo->addItem(Q(std::string(display::GameSystemName(g))));
    printButton = new QPushButton("&Print...", sheetPage);
    printButton->setObjectName("PrintButton");
    sheetRow->addWidget(new QLabel("Rule set:", sheetPage));
    sheetRow->addWidget(ruleSetCombo);
    sheetRow->addStretch(1);
    sheetRow->addWidget(printButton);
    sheetLayout->addLayout(sheetRow);
    sheetView = new QTextBrowser(sheetPage);
    sheetView->setObjectName("SheetView");
    sheetLayout->addWidget(sheetView, 1);
    tabs->addTab(sheetPage, "Sheet");

    split->addWidget(left);
    split->addWidget(tabs);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    // The two widths add up to 1280, the designed width of the window. When it is resized, the
    // stretch factors share out the change 2 to 5, most of it going to the tabs.
    split->setSizes({470, 810});
    outer->addWidget(split, 1);
    setCentralWidget(central);

    connect(openButton, &QPushButton::clicked, this, [this] { chooseSector(); });
    connect(raiseButton, &QPushButton::clicked, this, [this] { raise(); });
    connect(writeButton, &QPushButton::clicked, this, [this] { write(); });
    // An empty selection is passed over, which leaves the race on show as it is. Otherwise the
    // race comes from the text of the row's first cell, not from the row number, since rows need
    // not stand in race order.
    connect(racesTable, &QTableWidget::itemSelectionChanged, this, [this] {
        const auto rows = racesTable->selectionModel()->selectedRows();
        if (rows.isEmpty()) return;
        selectRace(static_cast<uint16_t>(racesTable->item(rows.first().row(), 0)->text().toUInt()));
    });
    connect(oobTree, &QTreeWidget::currentItemChanged, this, [this] { showSelection(); });
    connect(renameButton, &QPushButton::clicked, this, [this] {
        if (!renameSelected(nameEdit->text())) ui_.message("Error", "Select a fleet or a ship class and type a name for it.");
    });
    // clicked fires for the user's action but not for setChecked, so showSelection can set the box
    // to match an item without that being taken as a change of the lock.
    connect(lockBox, &QCheckBox::clicked, this, [this](bool on) { setSelectedLocked(on); });
    // Another rule set redraws the whole race, so the selection in the tree is lost and the class
    // sheet returns to the navy's first class.
    connect(ruleSetCombo, &QComboBox::currentIndexChanged, this, [this] { showRace(); });
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (race_ >= 0 && forces_) ui_.printHtml("Order of battle", Q(sheetHtml()));
    });
    // Nothing is open yet. setSector enables Raise when the sector has races, showForces enables
    // Write when there are forces, and showRace enables Print when there is a race to show as
    // well.
    raiseButton->setEnabled(false);
    writeButton->setEnabled(false);
    printButton->setEnabled(false);
}

// Both folders are taken relative to the working directory. A cancelled dialog returns nothing,
// and the sector on show stays.
void MarchantWindow::chooseSector() {
    // Sectors lie in "../data" beside a portable program's folder, else in "data".
    const QString folder = QDir(QStringLiteral("../data")).exists() ? QStringLiteral("../data") : QStringLiteral("data");
    const auto chosen = ui_.chooseOpen("Open sector", "Star Files (*.sun)|*.sun", "sun", folder);
    if (chosen) setSector(chosen->path);
}

// A path without a sector is refused before any state changes, so the sector already open stays.
// Past that check the old sector is dropped for good, even if reading the new one fails.
void MarchantWindow::setSector(const QString& path) {
    const std::string base = SectorBaseOf(path.toStdString());
    if (!SectorExists(base)) {
        ui_.message("Error", QString("No sector at %1").arg(Q(base)));
        return;
    }
    WaitCursor wait;
    base_ = base;
    sectorEdit->setText(Q(base));
    // Cleared before the reading starts: if it throws, no forces of the former sector are left
    // standing beside the new base_, where write could put them into the wrong sector.
    forces_.reset();
    race_ = -1;
    unsaved_ = false;
    std::string problem;
    try {
        facts_ = ReadSectorFacts(base);
        forces_ = ReadForces(base, &problem);
    } catch (const std::exception& e) {
        // Facts may have been read before ReadForces threw. Emptying them keeps Raise disabled for
        // a sector that was only half read.
        facts_ = {};
        ui_.message("Error", Q(e.what()));
    }
    // Needs facts_ as it now stands, and must come before showForces, whose tree, battle rows and
    // sheet all take names_.
    names_ = SectorSheetNames(base_, facts_);
    mapView->openSector(base);
    raiseButton->setEnabled(!facts_.races.empty());
    // The first case that holds gives the message, from the most basic lack to the least: no
    // races, no colonies, a problem reported by ReadForces, no forces yet.
    if (facts_.races.empty()) statusLabel->setText("This sector has no races: nobody to raise forces for.");
    else if (facts_.colonies.empty()) statusLabel->setText("This sector has no colonies yet: build its civilisations with polisium first.");
    else if (!problem.empty()) statusLabel->setText(Q(problem + "."));
    else if (!forces_) statusLabel->setText("No forces yet: Raise them, then write them to the sector.");
    else statusLabel->setText(QString("Forces of %1 races, as written.").arg(forces_->navies.size()));
    showForces();
}

RaiseOptions MarchantWindow::options() const {
    RaiseOptions o;
    // toULongLong gives 0 for text it can't read as well as for an empty field, so "abc", "" and a
    // typed 0 all mean the same, while " 42 " gives 42.
    o.seed = seedEdit->text().trimmed().toULongLong();  // empty or not a number: from the sector
    o.posture = static_cast<uint8_t>(postureCombo->currentIndex());
    o.aggression = aggressionSpin->value();
    o.wars = warsBox->isChecked();
    return o;
}

// Returns false without a message when no sector with races is open, and with one when raising
// throws. On success the new forces are on show but only in memory.
bool MarchantWindow::raise() {
    if (base_.empty() || facts_.races.empty()) return false;
    WaitCursor wait;
    const auto start = std::chrono::steady_clock::now();
    try {
        // The present forces go in as the earlier ones, from which locked items are kept. The
        // result is built apart and moved in afterwards, so an exception leaves forces_ untouched.
        Forces raised = RaiseForces(facts_, options(), forces_ ? &*forces_ : nullptr);
        forces_ = std::move(raised);
    } catch (const std::exception& e) {
        ui_.message("Error", Q(e.what()));
        return false;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsaved_ = true;
    statusLabel->setText(Q(SummaryLine(*forces_, seconds) + " (not yet written)"));
    showForces();
    return true;
}

// Asks before replacing forces, then compares the garrisons with the colony records now on disk,
// since there is one garrison to a colony: forces raised for 120 colonies are refused when the
// file holds 125. Each refusal or failure returns false and keeps forces_ in memory.
bool MarchantWindow::write() {
    if (!forces_ || base_.empty()) return false;
    if (HasForces(base_) && !ui_.ask("Confirm", "This sector already has forces. Replace them?")) return false;
    // Another program may have rebuilt the civilisations since these forces were raised.
    if (forces_->garrisons.size() != static_cast<size_t>(RecordCount(base_ + ext::Col, ColonyRecord::kSize))) {
        ui_.message("Error", "The sector's civilisations changed since these forces were raised: raise them again.");
        return false;
    }
    try {
        WaitCursor wait;
        WriteForces(base_, *forces_);
    } catch (const std::exception& e) {
        ui_.message("Error", Q(e.what()));
        return false;
    }
    unsaved_ = false;
    statusLabel->setText(QString("Forces of %1 races written to the sector.").arg(forces_->navies.size()));
    return true;
}

// Called after forces_ has been replaced or reset. It refills the race table, settles which race
// is on show and ends in showRace, so callers need not call that themselves.
void MarchantWindow::showForces() {
    writeButton->setEnabled(forces_.has_value());
    // An empty Forces stands in when none are raised, so the races are still listed.
    const Forces none;
    const std::vector<RaceRow> rows = RaceRows(facts_, forces_ ? *forces_ : none);
    racesTable->setUpdatesEnabled(false);
    racesTable->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const RaceRow& r = rows[i];
        const std::string cells[] = {std::to_string(r.race), r.name, r.ships, r.fleets, r.posture, r.standing};
        // The count of 6 must match both the cells array and the table's headers. setItem takes
        // ownership of the new item and deletes the one it replaces.
        for (int c = 0; c < 6; ++c) racesTable->setItem(static_cast<int>(i), c, new QTableWidgetItem(Q(cells[c])));
    }
    racesTable->resizeColumnsToContents();
    racesTable->setUpdatesEnabled(true);
    mapView->setColonies(forces_ ? FleetMarks(*forces_) : std::vector<ColonyMark>{});
    // Keep the race on show unless it has no ships and another has.
    const bool idle = race_ < 0 || !forces_ || race_ >= static_cast<int>(forces_->navies.size()) ||
                      forces_->navies[race_].ships == 0;
    // With no race chosen, no forces, a number past the navies or a navy without ships, the first
    // row in the order of RaceRows is taken.
    if (idle && !rows.empty()) race_ = rows.front().race;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].race == race_) {
            // Selecting the row would otherwise fire itemSelectionChanged and run showRace through
            // selectRace, and then the call below would draw it all a second time.
            const QSignalBlocker block(racesTable);
            racesTable->selectRow(static_cast<int>(i));
            break;
        }
    }
    showRace();
}

// The race number is an index into facts_.races; one past the end is ignored and the race on show
// stays.
void MarchantWindow::selectRace(uint16_t race) {
    if (race >= facts_.races.size()) return;
    race_ = race;
    showRace();
}

// Serves both the sheet tab and the print button, so paper and screen show the same page. The rule
// set is read from the combo at each call.
std::string MarchantWindow::sheetHtml() const {
    if (!forces_ || race_ < 0) return "";
    return tharnex::RenderHtml(OrderOfBattle(facts_, *forces_, static_cast<uint16_t>(race_),
                                             static_cast<uint8_t>(ruleSetCombo->currentIndex()), names_));
}

// Empties every view first, so that without forces or a race nothing of the former one stays
// behind, the map's highlights included.
void MarchantWindow::showRace() {
    oobTree->clear();
    warsTable->setRowCount(0);
    classSheet->clear();
    sheetView->clear();
    printButton->setEnabled(forces_ && race_ >= 0);
    if (!forces_ || race_ < 0) {
        mapView->canvas()->setHighlighted({});
        return;
    }
    const uint16_t race = static_cast<uint16_t>(race_);
    AddNodes(nullptr, oobTree, OrderOfBattleTree(facts_, *forces_, race, names_));
    // Depth 0 opens the top-level items alone: their children show, but grandchildren stay folded.
    oobTree->expandToDepth(0);
    for (int c = 0; c < oobTree->columnCount(); ++c) oobTree->resizeColumnToContents(c);
    const auto battles = BattleRows(*forces_, race, names_);
    warsTable->setRowCount(static_cast<int>(battles.size()));
    for (size_t i = 0; i < battles.size(); ++i) {
        for (size_t c = 0; c < battles[i].size(); ++c) {
            warsTable->setItem(static_cast<int>(i), static_cast<int>(c), new QTableWidgetItem(Q(battles[i][c])));
        }
    }
    warsTable->resizeColumnsToContents();
    mapView->canvas()->setHighlighted(RaceSystems(*forces_, race));
    sheetView->setHtml(Q(sheetHtml()));
    const NavyRecord& n = forces_->navies[race];
    // first_class is an index into forces_->classes and is used only when the navy has classes;
    // without any, the class sheet stays blank.
    if (n.classes > 0) classSheet->setHtml(Q(ClassSheetHtml(*forces_, n.first_class)));
}

// Also runs when the tree is cleared, and then there may be no current item, hence the check for
// null.
void MarchantWindow::showSelection() {
    QTreeWidgetItem* item = oobTree->currentItem();
    if (!item || !forces_) return;
    const auto kind = static_cast<TreeNode::Kind>(item->data(0, kKindRole).toInt());
    const int32_t index = item->data(0, kIndexRole).toInt();
    // Only fleets and ship classes carry a lock. For other kinds the box is disabled and keeps its
    // last tick, which then means nothing.
    lockBox->setEnabled(kind == TreeNode::Kind::Fleet || kind == TreeNode::Kind::ShipClass);
    if (kind == TreeNode::Kind::Fleet) {
        lockBox->setChecked(forces_->fleets[index].flags & force_flag::kLocked);
    } else if (kind == TreeNode::Kind::ShipClass) {
        lockBox->setChecked(forces_->classes[index].flags & force_flag::kLocked);
        classSheet->setHtml(Q(ClassSheetHtml(*forces_, index)));
    } else if (kind == TreeNode::Kind::Squadron) {
        // A squadron has no sheet of its own, so the sheet of its ship class is shown, found
        // through the index it stores.
        classSheet->setHtml(Q(ClassSheetHtml(*forces_, forces_->squadrons[index].ship_class)));
    }
}

// The name is trimmed and passed on as UTF-8. False covers no selection, an item of another kind
// and a name that RenameFleet or RenameClass turns down; the button's handler then shows one
// message for all of them.
bool MarchantWindow::renameSelected(const QString& name) {
    QTreeWidgetItem* item = oobTree->currentItem();
    if (!item || !forces_) return false;
    const auto kind = static_cast<TreeNode::Kind>(item->data(0, kKindRole).toInt());
    const int32_t index = item->data(0, kIndexRole).toInt();
    const std::string utf8 = name.trimmed().toStdString();
    bool done = false;
    if (kind == TreeNode::Kind::Fleet) done = RenameFleet(*forces_, index, utf8);
    else if (kind == TreeNode::Kind::ShipClass) done = RenameClass(*forces_, index, utf8);
    if (!done) return false;
    unsaved_ = true;
    statusLabel->setText("Renamed (not yet written).");
    // Rebuilding the tree deletes the item that was renamed, so item must not be used after this
    // call. The selection goes with it.
    showRace();
    return true;
}

// Changes the one item in place instead of calling showRace, so the selection and the opened
// branches survive.
void MarchantWindow::setSelectedLocked(bool locked) {
    QTreeWidgetItem* item = oobTree->currentItem();
    if (!item || !forces_) return;
    const auto kind = static_cast<TreeNode::Kind>(item->data(0, kKindRole).toInt());
    const int32_t index = item->data(0, kIndexRole).toInt();
    if (kind == TreeNode::Kind::Fleet) SetFleetLocked(*forces_, index, locked);
    else if (kind == TreeNode::Kind::ShipClass) SetClassLocked(*forces_, index, locked);
    else return;
    unsaved_ = true;
    // Taking the suffix off before adding it keeps it from doubling: locking an item that already
    // ends in "  [locked]" leaves its text the same.
    item->setText(0, item->text(0).remove(QStringLiteral("  [locked]")) + (locked ? QStringLiteral("  [locked]") : QString()));
}
