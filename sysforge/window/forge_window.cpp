/*
 * Builds the window that turns a form into a rolled system, previews it and adds it to a sector.
 * roll() and rollAgain() copy the controls with formState(), have forge::ReadForm check them and
 * hand the choice and a seed to rollFrom(). That stores the outcome in shown_, from which
 * showOutcome() and showLog() fill the two tabs and keep() takes the system to write. keep() sets
 * keptRecord_ and keptSector_ for openInBrowser(), and the next successful roll clears the record.
 * A failure while rolling or keeping ends in a message box, one while writing the log in the log's
 * own text.
 */
#include "sysforge/window/forge_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <limits>

#include "common/dice.h"
#include "display/texts.h"
#include "pictures/jpeg_loader.h"
#include "sysforge/forge/keep.h"
#include "sysforge/forge/preview.h"
#include "ui/sector_chooser.h"
#include "ui/ui_services.h"

namespace {

// Shared by the tree's icon size and the scaling in picture(), so a loaded picture fits its row
// without being scaled again.
constexpr int kIconSize = 40;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The entries keep their order, because formState() passes on the index of the chosen entry and
// not its text. The box has no parent yet; the layout it is put in gives it one.
QComboBox* Combo(const std::vector<std::string>& entries, const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const std::string& e : entries) box->addItem(Q(e));
    return box;
}

// The range is that of int16_t, -32768 to 32767, so the casts in formState() cannot change a
// value.
QSpinBox* Coordinate(const char* name) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    return spin;
}

QCheckBox* Wish(const char* text, const char* name) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

QPushButton* Button(const char* text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

}  // namespace

// The services are held by reference and must outlive the window. The environment is moved into
// env_, so the body has to read env_ and not the emptied parameter.
ForgeWindow::ForgeWindow(UiServices& ui, ForgeEnvironment env, QWidget* parent)
    : QWidget(parent), ui_(ui), env_(std::move(env)) {
    setObjectName("ForgeWindow");
    setWindowTitle("Sysforge - create a system from scratch");
    // An empty std::function throws when called, and both roll() and rollAgain() call this one
    // without a test.
    if (!env_.clockSeed) env_.clockSeed = &RandomDice::ClockSeed;

    // Stars.
    auto* stars = new QGroupBox("Stars");
    auto* starForm = new QFormLayout(stars);
    primaryType = Combo(forge::StarTypeEntries(), "primaryType");
    primarySubclass = Combo(forge::SubclassEntries(), "primarySubclass");
    auto* primaryRow = new QHBoxLayout;
    primaryRow->addWidget(primaryType, 1);
    primaryRow->addWidget(primarySubclass);
    starForm->addRow("Primary", primaryRow);
    companions = Combo({}, "companions");
    for (const char* e : forge::kCompanionEntries) companions->addItem(e);
    starForm->addRow("Companions", companions);
    for (int i = 0; i < 2; ++i) {
        const std::string suffix = std::to_string(i + 1);
        // Object names count from 1 and the arrays from 0: companionType[0] is named
        // "companionType1". The joined string is a temporary that lives until the end of this
        // statement, long enough for Combo() to copy the name.
        companionType[i] = Combo(forge::StarTypeEntries(), ("companionType" + suffix).c_str());
        companionSubclass[i] = Combo(forge::SubclassEntries(), ("companionSubclass" + suffix).c_str());
        companionDistance[i] = new QLineEdit;
        companionDistance[i]->setObjectName(Q("companionDistance" + suffix));
        companionDistance[i]->setPlaceholderText("random");
        companionDistance[i]->setMaximumWidth(70);
        auto* row = new QHBoxLayout;
        row->addWidget(companionType[i], 1);
        row->addWidget(companionSubclass[i]);
        row->addWidget(new QLabel("at"));
        row->addWidget(companionDistance[i]);
        row->addWidget(new QLabel("A.U."));
        starForm->addRow(Q("Companion " + suffix), row);
    }

    // Place.
    auto* place = new QGroupBox("Coordinates (parsecs)");
    auto* placeRow = new QHBoxLayout(place);
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        coordinates[i] = Coordinate(axes[i]);
        placeRow->addWidget(new QLabel(axes[i]));
        placeRow->addWidget(coordinates[i], 1);
    }

    // Wishes.
    auto* wishes = new QGroupBox("Wishes, checked after each roll");
    auto* wishList = new QVBoxLayout(wishes);
    wantHabitable = Wish("at least one world habitable to humans", "wantHabitable");
    wantRace = Wish("a native race", "wantRace");
    wantNoRace = Wish("no native race", "wantNoRace");
    wantGasGiant = Wish("a gas giant", "wantGasGiant");
    wantBelt = Wish("an asteroid belt", "wantBelt");
    for (QCheckBox* b : {wantHabitable, wantRace, wantNoRace, wantGasGiant, wantBelt}) wishList->addWidget(b);
    minPlanets = new QSpinBox;
    minPlanets->setObjectName("minPlanets");
    minPlanets->setRange(0, kMaxStars * 18);
    auto* planetsRow = new QHBoxLayout;
    planetsRow->addWidget(new QLabel("at least"));
    planetsRow->addWidget(minPlanets);
    planetsRow->addWidget(new QLabel("planets"));
    planetsRow->addStretch();
    wishList->addLayout(planetsRow);
    // The two race wishes exclude each other.
    connect(wantRace, &QCheckBox::toggled, this, [this](bool on) { if (on) wantNoRace->setChecked(false); });
    // Unchecking the other box fires its toggled(false), which both handlers ignore, so the two
    // cannot call each other in a loop. Both boxes may be off, which leaves the matter of a race
    // open.
    connect(wantNoRace, &QCheckBox::toggled, this, [this](bool on) { if (on) wantRace->setChecked(false); });

    // Seed and rolls.
    seedEdit = new QLineEdit;
    seedEdit->setObjectName("seedEdit");
    seedEdit->setPlaceholderText("from the clock");
    rollButton = Button("Roll", "rollButton");
    rollAgainButton = Button("Roll again", "rollAgainButton");
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(new QLabel("Seed"));
    seedRow->addWidget(seedEdit, 1);
    seedRow->addWidget(rollButton);
    seedRow->addWidget(rollAgainButton);

    // Sector.
    auto* sectorBox = new QGroupBox("Sector");
    auto* sectorLayout = new QVBoxLayout(sectorBox);
    sectorEdit = new QLineEdit;
    sectorEdit->setObjectName("sectorEdit");
    sectorEdit->setPlaceholderText("new or existing sector");
    chooseSectorButton = Button("Choose...", "chooseSectorButton");
    auto* sectorRow = new QHBoxLayout;
    sectorRow->addWidget(sectorEdit, 1);
    sectorRow->addWidget(chooseSectorButton);
    sectorLayout->addLayout(sectorRow);
    keepButton = Button("Keep", "keepButton");
    browserButton = Button("Open in browser", "browserButton");
    auto* keepRow = new QHBoxLayout;
    keepRow->addWidget(keepButton);
    keepRow->addWidget(browserButton);
    sectorLayout->addLayout(keepRow);

    auto* left = new QWidget;
    left->setMaximumWidth(400);  // the preview takes the rest
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(stars);
    leftLayout->addWidget(place);
    leftLayout->addWidget(wishes);
    leftLayout->addLayout(seedRow);
    leftLayout->addStretch();
    leftLayout->addWidget(sectorBox);

    // Preview.
    summary = new QLabel("Roll to see a system.");
    summary->setObjectName("summary");
    summary->setWordWrap(true);
    overview = new QTreeWidget;
    overview->setObjectName("overview");
    overview->setHeaderLabels({"Body", "Type", "Orbit", "Temperature", "Gravity", "Atmosphere", "Moons", "Race",
                               "Verdict"});  // the verdict's reasons run long: last
    overview->setIconSize(QSize(kIconSize, kIconSize));
    // Each row is a top-level item; showOutcome() shows depth by indenting the label, so the tree
    // needs no space for branch marks.
    overview->setRootIsDecorated(false);
    overview->setUniformRowHeights(true);
    overview->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    log = new QPlainTextEdit;
    log->setObjectName("log");
    log->setReadOnly(true);
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ruleSet = new QComboBox;
    ruleSet->setObjectName("ruleSet");
    // The index of the entry is what showLog() passes to forge::SystemLog as the rule set, so the
    // entries must stay in the order of GameSystemNames.
    for (std::string_view name : display::GameSystemNames) ruleSet->addItem(Q(std::string(name)));
    auto* logPage = new QWidget;
    auto* logLayout = new QVBoxLayout(logPage);
    auto* ruleRow = new QHBoxLayout;
    ruleRow->addWidget(new QLabel("Rule set"));
    ruleRow->addWidget(ruleSet);
    ruleRow->addStretch();
    logLayout->addLayout(ruleRow);
    logLayout->addWidget(log, 1);
    previewTabs = new QTabWidget;
    previewTabs->setObjectName("previewTabs");
    previewTabs->addTab(overview, "Overview");
    previewTabs->addTab(logPage, "System log");
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(summary);
    rightLayout->addWidget(previewTabs, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the preview, at index 1, has a stretch factor, so it takes the extra width when the
    // window grows.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    // The signals are connected after the lists are filled: the first item added to an empty combo
    // box changes its index, and the slots would otherwise run while the window is half built.
    connect(companions, &QComboBox::currentIndexChanged, this, [this] { companionsChanged(); });
    connect(rollButton, &QPushButton::clicked, this, [this] { roll(); });
    connect(rollAgainButton, &QPushButton::clicked, this, [this] { rollAgain(); });
    connect(chooseSectorButton, &QPushButton::clicked, this, [this] { chooseSector(); });
    connect(keepButton, &QPushButton::clicked, this, [this] { keep(); });
    connect(browserButton, &QPushButton::clicked, this, [this] { openInBrowser(); });
    connect(ruleSet, &QComboBox::currentIndexChanged, this, [this] { showLog(); });
    // Called once by hand, as no signal has yet set the companion rows to match the entry selected
    // at the start.
    companionsChanged();
    // Both buttons wait for something to act on: showOutcome() enables Keep for a system that met
    // the wishes, and keep() enables the browser button once the system is written.
    keepButton->setEnabled(false);
    browserButton->setEnabled(false);
}

// A plain copy of the controls without any judgement: distances and seed go out as trimmed text,
// and it is ReadForm that reports what it cannot accept.
forge::FormState ForgeWindow::formState() const {
    forge::FormState f;
    f.primaryType = primaryType->currentIndex();
    f.primarySubclass = primarySubclass->currentIndex();
    f.companions = companions->currentIndex();
    // Both rows are copied even when disabled; the companions index tells the reader of the state
    // which of them count.
    for (int i = 0; i < 2; ++i) {
        f.companion[i].type = companionType[i]->currentIndex();
        f.companion[i].subclass = companionSubclass[i]->currentIndex();
        f.companion[i].distance = companionDistance[i]->text().trimmed().toStdString();
    }
    f.at = {static_cast<int16_t>(coordinates[0]->value()), static_cast<int16_t>(coordinates[1]->value()),
            static_cast<int16_t>(coordinates[2]->value())};
    f.wishes.habitable = wantHabitable->isChecked();
    f.wishes.race = wantRace->isChecked();
    f.wishes.no_race = wantNoRace->isChecked();
    f.wishes.gas_giant = wantGasGiant->isChecked();
    f.wishes.belt = wantBelt->isChecked();
    f.wishes.min_planets = minPlanets->value();
    f.seed = seedEdit->text().trimmed().toStdString();
    return f;
}

// The sector is held as a base path without extension: "data/alpha.sun" becomes "data/alpha", and
// a path without the ending stays as it is. The comparison is case-sensitive.
void ForgeWindow::setSector(const QString& base) {
    QString b = base;
    if (b.endsWith(".sun")) b.chop(4);
    sectorEdit->setText(b);
}

void ForgeWindow::companionsChanged() {
    // "One" and "Two" open the companion rows they use.
    const int fixed = companions->currentIndex() - 1;
    // Index 2 gives fixed = 1 and opens row 0 only; index 3 gives 2 and opens both. Indexes 0 and
    // 1 give -1 and 0, so neither row opens. A closed row keeps its contents for when it is opened
    // again.
    for (int i = 0; i < 2; ++i) {
        const bool on = i < fixed;
        companionType[i]->setEnabled(on);
        companionSubclass[i]->setEnabled(on);
        companionDistance[i]->setEnabled(on);
    }
}

// A form with an error leaves the preview, the seed box and shown_ as they were.
void ForgeWindow::roll() {
    const forge::FormReading r = forge::ReadForm(formState());
    if (!r.error.empty()) {
        ui_.message("Error", Q(r.error));
        return;
    }
    // The argument of value_or is evaluated first, so the clock is asked even when the box holds a
    // seed; its answer is then dropped.
    rollFrom(r.choice, r.seed.value_or(env_.clockSeed()));
}

void ForgeWindow::rollAgain() {
    forge::FormState state = formState();
    state.seed.clear();  // a fresh start; the box shows the seed of what comes out
    const forge::FormReading r = forge::ReadForm(state);
    if (!r.error.empty()) {
        ui_.message("Error", Q(r.error));
        return;
    }
    rollFrom(r.choice, env_.clockSeed());
}

// Common end of both roll buttons. The tables are loaded at the first roll and kept, so a later
// change of the settings file is not seen by this window; if loading throws, tables_ stays empty
// and the next roll tries again. If either call throws, the system shown before stays in place.
void ForgeWindow::rollFrom(const forge::Choice& choice, uint64_t seed) {
    try {
        // Lives only inside the try block, so the normal cursor is back before a message box
        // opens.
        WaitCursor wait;
        if (!tables_) tables_ = forge::LoadTables(env_.settingsPath);
        shown_ = forge::RollSystem(choice, *tables_, seed);
    } catch (const std::exception& e) {
        ui_.message("Error", e.what());
        return;
    }
    // The new system is in no sector yet. Without this, openInBrowser() would still lead to the
    // record of the system kept before.
    keptRecord_.reset();
    // This is the seed of the system shown, which differs from the one passed in when the first
    // roll failed. Pressing Roll with the same choices therefore starts at this system.
    seedEdit->setText(QString::number(shown_->seed));
    showOutcome();
    if (!shown_->met) ui_.message("Info", Q(forge::FailureReport(*shown_)));
}

// Icons are cached by file name. A failed load is cached too, as an empty icon, so a missing file
// is tried once and not again at each roll.
QIcon ForgeWindow::picture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second;
    QIcon icon;
    try {
        const QImage image = LoadJpeg((env_.picturesDirectory / file).string());
        // The aspect ratio is kept, so 40 is the longer side: a picture of 80 by 60 becomes 40 by
        // 30.
        icon = QIcon(QPixmap::fromImage(image.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    } catch (const std::exception&) {
        // A missing picture leaves the row without one; the texts say everything.
    }
    return pictures_.emplace(file, icon).first->second;
}

// Needs shown_ to be set, as it is read without a test; rollFrom() calls this just after storing
// the outcome. A system that missed the wishes is shown as well, with the report under its
// summary.
void ForgeWindow::showOutcome() {
    overview->clear();
    const forge::RollOutcome& o = *shown_;
    QString text = Q(forge::Summary(o.unit)) + QString(" - seed %1, roll %2").arg(o.seed).arg(o.rolls);
    if (!o.met) text += "\n" + Q(forge::FailureReport(o));
    summary->setText(text);
    for (const forge::OverviewRow& row : forge::Overview(o.unit)) {
        // Three spaces for each level: a row of depth 2 starts after six.
        const QString indent(row.depth * 3, ' ');
        // Passing the tree as parent appends the row and gives the tree ownership, so clear()
        // above is what frees the rows of the last roll.
        auto* item = new QTreeWidgetItem(overview, {indent + Q(row.label), Q(row.type), Q(row.orbit),
                                                    Q(row.temperature), Q(row.gravity), Q(row.atmosphere),
                                                    Q(row.moons), Q(row.race), Q(row.verdict)});
        item->setIcon(0, picture(row.picture));
    }
    showLog();
    keepButton->setEnabled(o.met);
    // Off again even if the system before was kept, since this one has no record to open.
    browserButton->setEnabled(false);
}

// Runs after each roll and at each change of rule set, which rewrites the log of the same system
// without rolling. Before the first roll there is nothing to write. An error becomes the text of
// the log, so showOutcome() still goes on to set its buttons.
void ForgeWindow::showLog() {
    if (!shown_) return;
    try {
        log->setPlainText(Q(forge::SystemLog(shown_->unit, static_cast<uint8_t>(ruleSet->currentIndex()))));
    } catch (const std::exception& e) {
        log->setPlainText(QString("The log could not be written: ") + e.what());
    }
}

// Without a choice the box keeps its text; keep() relies on this to notice that there is still no
// sector.
void ForgeWindow::chooseSector() {
    if (const auto chosen = ui::ChooseSectorToWrite(ui_, ui::SectorTitle("add the system to"), sectorEdit->text()))
        setSector(*chosen);
}

// Adds the shown system to the sector in the box, asking for a sector first if the box is empty.
// Nothing is written before the question about an occupied place is answered with yes, and the
// record and sector are remembered only after KeepSystem returns, so after an error Keep stays
// enabled for another try.
void ForgeWindow::keep() {
    if (!shown_ || !shown_->met) return;
    if (sectorEdit->text().trimmed().isEmpty()) chooseSector();
    if (sectorEdit->text().trimmed().isEmpty()) return;
    // The browser starts in its own folder: it is handed the full path.
    const QString base = QFileInfo(sectorEdit->text().trimmed()).absoluteFilePath();
    try {
        // Taken from the system and not from the spin boxes, which may have been changed since the
        // roll.
        const forge::Coordinates at{shown_->unit.system.x, shown_->unit.system.y, shown_->unit.system.z};
        const std::vector<int64_t> there = forge::SystemsAt(base.toStdString(), at);
        if (!there.empty() && !ui_.ask("Confirm", Q(forge::OccupiedQuestion(at, there)))) return;
        // Created after the question, so the user does not answer it under a wait cursor.
        WaitCursor wait;
        const forge::KeptSystem kept = forge::KeepSystem(base.toStdString(), shown_->unit, &there);
        keptRecord_ = kept.record;
        keptSector_ = base;
    } catch (const std::exception& e) {
        ui_.message("Error", e.what());
        return;
    }
    // A second click would add the same system again; the next roll that meets its wishes enables
    // the button.
    keepButton->setEnabled(false);
    browserButton->setEnabled(true);
    summary->setText(summary->text() + QString("\nKept as system %1 of %2.").arg(*keptRecord_).arg(keptSector_));
}

// Starts the browser on the kept record. For record 3 of /data/alpha the arguments are --page
// stars --record 3 /data/alpha; each is a list entry of its own, so spaces in the path need no
// quotes.
void ForgeWindow::openInBrowser() {
    if (!keptRecord_) return;
    const QString dir = QString::fromStdString(env_.programDirectory.string());
    const QString program = QString::fromStdString((env_.programDirectory / "browser").string());
    const QStringList args{"--page", "stars", "--record", QString::number(*keptRecord_), keptSector_};
    // A replacement takes over the start entirely, and no error is reported for it here. Otherwise
    // the browser runs detached and goes on after this window closes.
    if (env_.startProgram) {
        env_.startProgram(program, args, dir);
    } else if (!QProcess::startDetached(program, args, dir)) {
        ui_.message("Error", "Cannot start " + program);
    }
}
