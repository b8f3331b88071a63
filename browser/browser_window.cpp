/*
 * Runs the sector browser's main window and its notes dialog: five record pages under a tab bar,
 * beside a panel of buttons. Handlers change the page or index held in session_ and then call
 * ShowCurrentRecord, which reads the record, fills a PageView and applies it to the page. A change
 * of tab reaches it through TabSetClick, so code that jumps to another page sets the index before
 * the tab. Writes by other programs come through a file watcher and a timer to ReloadIfChanged.
 * While pastYear_ is set by the timeline, colony and empire data are shown as of that year.
 */
#include "browser/browser_window.h"

#include "browser/history_pane.h"
#include "starmap/map_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "browser/editing.h"
#include "browser/forces_lines.h"
#include "browser/navigation.h"
#include "browser/page_widgets.h"
#include "browser/society_pages.h"
#include "browser/star_page.h"
#include "browser/world_pages.h"
#include "common/errors.h"
#include "display/texts.h"
#include "names/name_unnamed.h"
#include "sector/locations.h"
#include "sector/settings.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/sector_base.h"
#include "ui/sector_chooser.h"
#include "ui/ui_services.h"
#include "ui/window_place.h"

namespace {

constexpr const char* kSettingsSection = "Browser Settings";
constexpr const char* kRefused = "This is not a Quillon v1.56+ file";
constexpr const char* kSectorFilter = "Star files (*.sun)|*.sun";
constexpr const char* kLogFilter = "Log files (*.log)|*.log|Html files (*.html)|*.html";
// The order is shared with pages_ and PageKind: tab i shows pages_[i], and TabSetClick turns i
// into the PageKind of value i + 1. A new page has to be added at the same place in all of them.
constexpr const char* kTabs[kPageCount] = {"Planets", "Moons", "Stars", "Aliens", "Colony"};

// Both paths are relative to the current directory. Only the preferred one is tested, so the
// fallback is returned even if it doesn't exist.
QString Directory(const char* preferred, const char* fallback) {
    return QDir(preferred).exists() ? QString(preferred) : QString(fallback);
}

QString Text(const std::exception& e) { return QString::fromStdString(e.what()); }

// The name box of each page that has one.
PageKind NameBoxPage(const QString& box) {
    // The names must match the list of boxes connected in the window's constructor. Any other name
    // gives Colony, which ChangeName4 takes to mean that there is nothing to rename.
    if (box == "Edit112") return PageKind::Planets;
    if (box == "Edit113") return PageKind::Moons;
    if (box == "Edit114") return PageKind::Stars;
    if (box == "Edit111") return PageKind::Aliens;
    return PageKind::Colony;
}

}  // namespace

// The start folder of the Open and copy dialogs. The chooser at program start uses
// ui::SectorFolder instead.
QString SectorDirectory() { return Directory("../data", "data"); }

NotesDialog::NotesDialog(UiServices& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setObjectName("TBtnRightDlg");
    setWindowTitle("Notes");
    QFont f = font();
    f.setBold(true);
    setFont(f);
    auto* layout = new QHBoxLayout(this);
    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* bevelLayout = new QVBoxLayout(bevel);
    MemoBox = new QPlainTextEdit(bevel);
    MemoBox->setObjectName("MemoBox");
    MemoBox->setMinimumSize(345, 217);
    MemoBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bevelLayout->addWidget(MemoBox);
    layout->addWidget(bevel, 1);
    auto* buttons = new QVBoxLayout;
    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    resize(460, 251);
    // OK goes through OKBtnClick because saving can fail and must then keep the dialog open.
    // Cancel rejects directly and writes nothing.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the notes of one sector and blocks in exec until the dialog closes. The one dialog is used
// again for each call, so the box is cleared and base_ is set here for OKBtnClick to save to.
void NotesDialog::FormCreate(const std::string& base) {
    MemoBox->clear();
    base_ = base;
    QStringList lines;
    qsizetype longest = 0;
    for (const std::string& l : LoadNotes(base)) {
        lines << QString::fromStdString(l);
        longest = std::max(longest, lines.back().size());
    }
    // Wrapping one long unbroken line takes time that grows with its square (seconds for 256 KiB);
    // notes with such a line are shown unwrapped, with a horizontal scroll bar.
    constexpr qsizetype kLongestWrapped = 4096;
    // A line of exactly 4096 QString units is still wrapped, and one of 4097 turns wrapping off
    // for the whole box. The mode is set before the text so that a long line is never laid out
    // wrapped.
    MemoBox->setLineWrapMode(longest > kLongestWrapped ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    MemoBox->setPlainText(lines.join('\n'));
    OKBtn->setFocus();
    exec();
}

void NotesDialog::OKBtnClick() {
    std::vector<std::string> lines;
    const QString text = MemoBox->toPlainText();
    // An empty box saves as no lines at all. Splitting an empty string would give one empty line
    // instead.
    if (!text.isEmpty()) {
        for (const QString& l : text.split('\n')) lines.push_back(l.toStdString());
    }
    try {
        SaveNotes(base_, lines);
    } catch (const IoError& e) {
        // The dialog stays open so that the notes are not lost.
        ui_.message("Error", Text(e));
        return;
    }
    accept();
}

BrowserWindow::BrowserWindow(UiServices& ui, BrowserLibrary& library, PictureLoader loader,
                             std::filesystem::path settingsPath, QWidget* parent)
    : QWidget(parent),
      ui_(ui),
      library_(library),
      loader_(std::move(loader)),
      settingsPath_(std::move(settingsPath)),
      session_(library) {
    // The constructor only builds and connects the widgets; FormCreate opens a sector. Object
    // names are more than labels here, as several widgets are later looked up by them.
    setObjectName("TMultPageDlg");
    setWindowTitle(kBrowserTitle);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
    // The form's font: bold and small, as the pages are laid out for it.
    QFont f = font();
    f.setBold(true);
    f.setPointSize(8);
    setFont(f);
    resize(786, 586);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName("Notebook");
    Notebook->setAutoFillBackground(true);
    Notebook->setBackgroundRole(QPalette::Window);
    pages_[0] = MakePlanetPage(Notebook);
    pages_[1] = MakeMoonPage(Notebook);
    pages_[2] = MakeStarPage(Notebook);
    pages_[3] = MakeAlienPage(Notebook);
    pages_[4] = MakeColonyPage(Notebook);
    // Adding the pages in pages_ order makes the stack's index equal to the tab's index, which
    // TabSetClick relies on.
    for (BrowserPage* p : pages_) Notebook->addWidget(p);
    TabSet = new QTabBar(this);
    TabSet->setObjectName("TabSet");
    TabSet->setShape(QTabBar::RoundedSouth);
    TabSet->setFocusPolicy(Qt::StrongFocus);
    TabSet->setAutoFillBackground(true);
    TabSet->setBackgroundRole(QPalette::Window);  // a click leaves the name box first, saving it
    for (const char* t : kTabs) TabSet->addTab(t);
    left->addWidget(Notebook, 1);
    left->addWidget(TabSet);
    outer->addLayout(left, 1);

    ButtonPanel = new QWidget(this);
    ButtonPanel->setObjectName("ButtonPanel");
    // Wide enough for "Alien log output:" and the "System info" check box on one line.
    ButtonPanel->setFixedWidth(116);
    ButtonPanel->setAutoFillBackground(true);
    ButtonPanel->setBackgroundRole(QPalette::Window);
    auto* panel = new QVBoxLayout(ButtonPanel);
    panel->setContentsMargins(5, 6, 5, 6);
    panel->setSpacing(4);
    // Makes the button a child of ButtonPanel, which then owns it, but leaves placing it in a
    // layout to the caller.
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(text, ButtonPanel);
        b->setObjectName(name);
        return b;
    };
    Image6 = new QLabel(ButtonPanel);
    Image6->setObjectName("Image6");
    Image6->setFixedSize(80, 80);
    Image6->setScaledContents(true);
    panel->addWidget(Image6, 0, Qt::AlignHCenter);
    Button3 = button("Button3", "&Open");
    Button5 = button("Button5", "&Close");
    panel->addWidget(Button3);
    panel->addWidget(Button5);
    ReloadBtn = button("ReloadBtn", "&Reload");
    ReloadBtn->setToolTip("Read the sector's files again, as another program may have written them (F5)");
    panel->addWidget(ReloadBtn);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    Button8 = button("Button8", "F");
    Button2 = button("Button2", "-");
    Button1 = button("Button1", "+");
    Button9 = button("Button9", "L");
    for (QPushButton* b : {Button8, Button2, Button1, Button9}) {
        b->setFixedWidth(20);
        row->addWidget(b);
    }
    panel->addLayout(row);
    auto* go = new QHBoxLayout;
    // The starting "0" is set before textChanged is connected below, so building the window
    // doesn't try to go to a record.
    Edit110 = new QLineEdit("0", ButtonPanel);
    Edit110->setObjectName("Edit110");
    Edit110->setMaxLength(6);
    Button4 = button("Button4", "Go");
    Button4->setFixedWidth(30);
    go->addWidget(Edit110);
    go->addWidget(Button4);
    panel->addLayout(go);
    Label127 = new QLabel("Alien log output:", ButtonPanel);
    Label127->setObjectName("Label127");
    Label127->setWordWrap(true);
    panel->addWidget(Label127);
    // Stays empty until FormCreate fills it. Until then no row is current and gameSystem falls
    // back to the standard system.
    ComboBox1 = new QComboBox(ButtonPanel);
    ComboBox1->setObjectName("ComboBox1");
    panel->addWidget(ComboBox1);
    CheckBox1 = new QCheckBox("System info", ButtonPanel);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    panel->addWidget(CheckBox1);
    Button6 = button("Button6", "&Logfile");
    Button12 = button("Button12", "&Print");
    Button7 = button("Button7", "&Notes");
    NameUnnamedBtn = button("NameUnnamedBtn", "Name unnamed");
    auto* timelineBtn = button("TimelineBtn", "&Timeline");
    timelineBtn->setToolTip("The sector's history: its events by year, and the territories of any year on the map");
    panel->addWidget(Button6);
    panel->addWidget(Button12);
    panel->addWidget(Button7);
    panel->addWidget(NameUnnamedBtn);
    panel->addWidget(timelineBtn);
    CheckBox2 = new QCheckBox("Graphics", ButtonPanel);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setChecked(true);
    panel->addWidget(CheckBox2);
    panel->addStretch(1);
    outer->addWidget(ButtonPanel);

    // Both are children of this window and are deleted with it. They are made once and filled
    // again each time they are shown.
    notes_ = new NotesDialog(ui_, this);
    empire_ = new EmpireWindow(this);

    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(ReloadBtn, &QPushButton::clicked, this, [this] { ReloadClick(); });
    connect(new QShortcut(QKeySequence::Refresh, this), &QShortcut::activated, this, [this] { ReloadClick(); });
    // Another program's write (polisium, sysforge, a second browser) comes as a burst of file
    // events: the reload waits until the files have been quiet for a moment.
    watcher_ = new QFileSystemWatcher(this);
    reloadTimer_ = new QTimer(this);
    reloadTimer_->setSingleShot(true);
    // Each file event starts the timer afresh, so the 400 ms run from the last one: events at 0,
    // 100 and 300 ms lead to a single check at 700 ms.
    reloadTimer_->setInterval(400);
    connect(reloadTimer_, &QTimer::timeout, this, [this] { ReloadIfChanged(); });
    connect(watcher_, &QFileSystemWatcher::fileChanged, reloadTimer_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadTimer_, qOverload<>(&QTimer::start));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Records are looked up while the number is being typed; the Go button repeats the same
    // lookup.
    connect(Edit110, &QLineEdit::textChanged, this, [this] { Button4Click(); });
    // Connected after the tabs were added. The first addTab makes its tab current and emits
    // currentChanged, which would otherwise run TabSetClick in a half-built window.
    connect(TabSet, &QTabBar::currentChanged, this, [this](int i) { TabSetClick(i); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(NameUnnamedBtn, &QPushButton::clicked, this, [this] { NameUnnamedClick(); });
    connect(timelineBtn, &QPushButton::clicked, this, [this] { TimelineClick(); });
    // The page makers create these boxes, and they are found here by object name. A name changed
    // there must be changed here and in NameBoxPage too, or findChild returns null.
    for (const char* name : {"Edit112", "Edit113", "Edit114", "Edit111"}) {
        auto* box = findChild<QLineEdit*>(name);
        connect(box, &QLineEdit::editingFinished, this, [this, box] { ChangeName4(box); });
    }
    connect(findChild<QPushButton*>("Button10"), &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(findChild<QPushButton*>("Button11"), &QPushButton::clicked, this, [this] { Button11Click(); });
    connect(findChild<QPushButton*>("BuildColoniesBtn"), &QPushButton::clicked, this, [this] { BuildColoniesClick(); });
    connect(findChild<QPushButton*>("Button14"), &QPushButton::clicked, this, [this] { Button14Click(); });

    // Pictures come from "pictures" in the current directory, else beside the program, else
    // from the installed shared data.
    picturesDir_ = std::filesystem::current_path() / "pictures";
    // Taking the error code makes is_directory answer false for a path it can't examine instead of
    // throwing out of the constructor.
    std::error_code ec;
    // The first directory that exists wins: once picturesDir_ is a directory, the next round
    // breaks out. If none exists, it stays at "pictures" in the current directory.
    for (const auto& other : {ProgramDirectory() / "pictures", ProgramLocations().picturesDir}) {
        if (std::filesystem::is_directory(picturesDir_, ec)) break;
        if (!other.empty() && std::filesystem::is_directory(other, ec)) picturesDir_ = other;
    }
    // Made last because it is handed this window, whose widgets and pages must exist by then.
    navigation_ = new BrowserNavigation(*this);
}

// Children torn down with the window still send events and signals (a name box losing the focus
// finishes its editing): the navigation filter goes first and the boxes' signals are cut, so none
// of them reaches a half-destroyed window.
BrowserWindow::~BrowserWindow() {
    delete navigation_;
    navigation_ = nullptr;
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->disconnect(this);
}

void BrowserWindow::closeEvent(QCloseEvent* event) {
    // The empire window goes with the main window, which ends the program.
    empire_->close();
    QWidget::closeEvent(event);
}

// Opens the first sector and places the window. It returns false when the chooser is cancelled or
// the sector can't be opened; in the second case OpenSector has already shown the reason.
bool BrowserWindow::FormCreate(const std::optional<std::string>& sector) {
    showPicture(Image6, "browser.jpg");
    std::string base;
    if (sector) {
        // A sector passed in is taken as a base name as it stands, while a file picked in the
        // chooser first loses its extension.
        base = *sector;
    } else if (auto chosen = ui_.chooseOpen("Open file", kSectorFilter, "sun", ui::SectorFolder())) {
        base = chosenBase(chosen->path);
    } else {
        return false;  // no sector chosen: the program ends without a word
    }
    if (!OpenSector(base)) return false;

    // The size defaults repeat the constructor's 786 x 586. The values are written by
    // Button5Click, so closing the window by its frame leaves the stored ones as they were.
    const SettingsFile settings(settingsPath_);
    const int height = settings.readInt(kSettingsSection, "Height", 586);
    const int width = settings.readInt(kSettingsSection, "Width", 786);
    const int left = settings.readInt(kSettingsSection, "Left", 21);
    const int top = settings.readInt(kSettingsSection, "Top", 6);
    resize(width, height);
    MoveOnScreen(*this, left, top);

    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        for (std::string_view g : display::GameSystemNames) ComboBox1->addItem(QString::fromUtf8(g.data(), static_cast<qsizetype>(g.size())));
        ComboBox1->setCurrentIndex(0);
    }
    return true;
}

std::string BrowserWindow::chosenBase(const QString& path) const {
    // The chosen file name less its extension.
    return SectorBaseOf(path.toStdString());
}

// The row number is itself the game system's number, so the order of GameSystemNames matters. No
// selection (-1) or a row at or past kCount gives the standard system.
uint8_t BrowserWindow::gameSystem() const {
    const int i = ComboBox1->currentIndex();
    return static_cast<uint8_t>(i >= 0 && i < game_system::kCount ? i : game_system::kStandard);
}

// Title, tabs and pages change only after LoadSector has accepted the files. An exception and a
// refusal both report the error and return false before that point.
bool BrowserWindow::OpenSector(const std::string& base) {
    LoadResult result = LoadResult::Refused;
    try {
        // Lives only inside the try block, so it is destroyed before an error message opens.
        WaitCursor wait;
        result = session_.LoadSector(base);
    } catch (const std::exception& e) {
        ui_.message("Error", Text(e));
        return false;
    }
    if (result != LoadResult::Accepted) {
        ui_.message("Error", kRefused);
        return false;
    }
    setWindowTitle(QString::fromStdString(session_.caption()));
    {
        // Without the blocker, moving the tab would run TabSetClick and draw a record before the
        // navigation and the chronicle belong to the new sector. That is why the stack is switched
        // by hand just after.
        const QSignalBlocker block(TabSet);
        TabSet->setCurrentIndex(0);
    }
    Notebook->setCurrentIndex(0);
    navigation_->sectorOpened();
    watchSector();
    // Must come before ShowCurrentRecord, which puts the chronicle's lines on the page and asks
    // pastYear_ whether to show an earlier year.
    loadChronicle();
    ShowCurrentRecord();
    // A failed upgrade is only reported: the sector is already open and on show, and the result is
    // still true.
    if (!session_.upgradeError().empty()) {
        ui_.message("Error", "The sector could not be upgraded to the current format: " +
                                 QString::fromStdString(session_.upgradeError()));
    }
    return true;
}

// Replaces the whole watch list, so it can be called again whenever the sector or its set of files
// changes.
void BrowserWindow::watchSector() {
    // The lists are tested first because Qt prints a warning when removePaths gets an empty one.
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    // The directory tells of files replaced by a rename (whole-file rewrites) or created; the
    // files of appends and in-place writes.
    const std::filesystem::path base(session_.base());
    // A base without a directory part is watched through the current directory: "data/alpha"
    // watches "data", and plain "alpha" watches ".".
    QStringList paths{QString::fromStdString(base.has_parent_path() ? base.parent_path().string() : ".")};
    for (const char* e : {ext::Sun, ext::Pln, ext::Mon, ext::Aln, ext::Col, ext::Con, ext::Emp, ext::Nam, ext::Chr}) {
        const QString path = QString::fromStdString(SectorPath(session_.base(), e));
        // A file that doesn't exist yet can't be watched. Its creation shows up as a change of the
        // directory, and the reload that follows calls watchSector again and picks it up.
        if (QFileInfo::exists(path)) paths << path;
    }
    watcher_->addPaths(paths);
}

void BrowserWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming back to the window also checks the files, so a change that gave no watcher event is
    // still noticed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ReloadIfChanged();
}

// Returns true only if the pages were reloaded. When it has to put the reload off, it starts the
// timer again, so the change isn't forgotten.
bool BrowserWindow::ReloadIfChanged() {
    if (!session_.isOpen() || !session_.filesChanged()) return false;
    // A name half typed would be overwritten by the record's stored name.
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()); box && box->isModified()) {
        // Tries again after 400 ms, and keeps doing so for as long as the focused box holds an
        // unsaved edit.
        reloadTimer_->start();
        return false;
    }
    // The lock is asked for with no waiting time. If a writer holds it, SectorBusy sends the check
    // back to the timer, and the window never stalls.
    try {
        // Counted while no writer is at work, so a write is seen whole.
        const SectorLock idle(session_.base(), std::chrono::milliseconds(0));
        session_.recount();
    } catch (const SectorBusy&) {
        reloadTimer_->start();
        return false;
    } catch (const IoError&) {
        session_.recount();  // the star file went away: the counts say what is left
    }
    reload();
    return true;
}

// Reloads without asking whether anything changed. The recount comes first, so the pages are drawn
// with the record counts the files have now.
void BrowserWindow::ReloadClick() {
    if (!session_.isOpen()) return;
    session_.recount();
    reload();
}

// Empties the old chronicle before reading, so a failed read leaves an empty one plus an error
// text, not the events of the sector before. pastYear_ was built from the old chronicle and is
// dropped with it.
void BrowserWindow::loadChronicle() {
    pastYear_.reset();  // the timeline starts again at the present
    chronicle_ = {};
    chronicleError_.clear();
    eventNames_ = display::SectorChronicleNames(session_.base());
    try {
        chronicle_ = ReadChronicle(session_.base());
    } catch (const std::exception& e) {
        chronicleError_ = e.what();  // shown in the History panes; the pages work without it
    }
    // The timeline holds a pointer to the chronicle_ member, whose contents have just been
    // replaced in place, so it must be told to take them up again.
    if (timeline_) timeline_->setChronicle(&chronicle_, eventNames_);
}

void BrowserWindow::TimelineClick() {
    if (!session_.isOpen()) return;
    // The window is made on the first click and kept. Its callbacks are set once and read the
    // members when they are called, so they follow a later change of sector.
    if (!timeline_) {
        timeline_ = new TimelineWindow(this);
        timeline_->open = [this](PageKind page, int32_t index) {
            ShowRecord(page, index);
            activateWindow();
        };
        // The year on show moves the map's colonies; nothing is written.
        timeline_->showTerritory = [this](std::vector<ColonyMark> marks) {
            // The map window may not have been opened, in which case there are no colonies to
            // move.
            if (StarMapView* map = navigation_->mapWindow()) map->setColonies(std::move(marks));
        };
        // And the pages, as they stood in that year.
        timeline_->showTurn = [this](std::optional<int> turn) {
            // No turn means the present. The two tests skip the redraw when the year asked for is
            // already on show: turn 12 asked for twice draws once, and no turn after turn 12 goes
            // back to the present.
            if (!turn && !pastYear_) return;
            if (turn && pastYear_ && pastYear_->turn == *turn) return;
            pastYear_.reset();
            if (turn) pastYear_ = SectorAt(chronicle_, *turn);
            ShowCurrentRecord();
            showEmpire();
        };
        timeline_->setChronicle(&chronicle_, eventNames_);
    }
    timeline_->show();
    timeline_->raise();
}

// The shared tail of both kinds of reload; callers recount the session first. loadChronicle clears
// pastYear_, so a reload always brings the pages and the empire window back to the present.
void BrowserWindow::reload() {
    watchSector();  // files replaced by a rename are new files to watch
    loadChronicle();
    ShowCurrentRecord();
    navigation_->sectorReloaded();
    showEmpire();
}

void BrowserWindow::showEmpire() {
    // Only refreshes a window that is already open. Button10Click is the one that opens it.
    if (!empire_->isVisible()) return;
    const int32_t race = session_.index(PageKind::Aliens);
    const auto view = pastYear_ ? FillEmpireWindowInYear(*pastYear_, race, session_.base())
                                : FillEmpireWindow(race, session_.base());
    if (view) empire_->apply(*view);
}

// All navigation ends here. The record comes back as a variant, and its type picks the function
// that fills the view. The view is applied only once it is complete, so an exception on the way
// never leaves a page half old and half new.
void BrowserWindow::ShowCurrentRecord() {
    if (!session_.isOpen()) return;
    const std::string& base = session_.base();
    const PageKind kind = session_.page();
    const int32_t index = session_.currentIndex();
    PageView view;
    RecordOnShow shown;
    try {
        shown = session_.ShowCurrentRecord();
        if (std::holds_alternative<NoAlienRaces>(shown)) {
            // The session is on the Stars page now; the tab follows and shows it.
            if (TabSet->currentIndex() == PageSlot(PageKind::Stars)) {
                // Setting a tab that is already current emits no signal, so the Stars page is
                // drawn by a direct call. The session is on another page by now, so the call
                // doesn't come back to this branch.
                ShowCurrentRecord();
            } else {
                // The signal runs TabSetClick, which calls this method again for the Stars page.
                // The record is therefore on show before the message opens.
                TabSet->setCurrentIndex(PageSlot(PageKind::Stars));
            }
            ui_.message("Info", "No alien races");
            return;
        }
        if (auto* p = std::get_if<PlanetOnShow>(&shown)) {
            view = FillPlanetPage(p->planet, index, base, p->system, p->star, library_);
            // The planet itself is filled from the present files in any year; only its colony mark
            // follows the year on show.
            if (pastYear_) MarkColonyInYear(view, *pastYear_, index);
        } else if (auto* m = std::get_if<MoonOnShow>(&shown)) {
            view = FillMoonPage(m->moon, index, library_);
        } else if (auto* s = std::get_if<StarOnShow>(&shown)) {
            view = FillStarPage(s->system, index, base);
        } else if (auto* a = std::get_if<AlienOnShow>(&shown)) {
            view = FillAlienPage(a->race, index);
            view.list("MemoForces") = RaceForcesLines(base, index);
        } else if (auto* c = std::get_if<ColonyOnShow>(&shown)) {
            view = pastYear_ ? FillColonyPageInYear(*pastYear_, index, base) : FillColonyPage(c->colony, index, base);
            view.list("MemoGarrison") = GarrisonLines(base, index);
        }
        // A chronicle that can't be read costs only the history pane, which shows the error in
        // place of events. Without event names the pane gets no lines.
        if (!chronicleError_.empty()) {
            view.list(kHistoryMemo) = {"The sector's chronicle could not be read: " + chronicleError_};
        } else if (eventNames_) {
            view.list(kHistoryMemo) = HistoryLines(chronicle_, shown, index, *eventNames_);
        }
    } catch (const std::exception& e) {
        // A record that can't be read blanks its page, and the navigation is told that nothing is
        // shown, so neither keeps the details of the record before.
        pages_[PageSlot(kind)]->apply(PageView{});
        navigation_->recordShown(NoRecords{}, PageView{});
        ui_.message("Error", Text(e));
        return;
    }
    BrowserPage* page = pages_[PageSlot(kind)];
    page->apply(view);
    // The hint and the build button appear only when the sector has no colonies at all, since the
    // page then has nothing to show.
    if (kind == PageKind::Colony) {
        const bool none = session_.count(PageKind::Colony) <= 0;
        page->findChild<QLabel*>("ColonyHint")->setVisible(none);
        page->findChild<QPushButton*>("BuildColoniesBtn")->setVisible(none);
    }
    navigation_->recordShown(shown, view);
    // The search is limited to this page, so Image6 on the button panel is left alone. Each box is
    // cleared first, or the last record's picture would remain when this one names none or
    // graphics are off.
    for (QLabel* image : page->findChildren<QLabel*>(QRegularExpression("^Image[0-9]$"))) {
        image->clear();
        if (!CheckBox2->isChecked()) continue;
        const std::string file = view.picture(image->objectName().toStdString());
        if (!file.empty()) showPicture(image, file);
    }
}

// Pictures are kept in memory by file name, so stepping through records that share one loads it
// once.
void BrowserWindow::showPicture(QLabel* box, const std::string& file) {
    auto it = pictureCache_.find(file);
    if (it == pictureCache_.end()) {
        QPixmap pixmap;
        try {
            pixmap = QPixmap::fromImage(loader_((picturesDir_ / file).string()));
        } catch (const std::exception& e) {
            // Reported once per picture; the box stays empty.
            if (reportedPictures_.insert(file).second) ui_.message("Error", Text(e));
        }
        // A failed load is stored as a null pixmap too, so the file isn't tried again for every
        // record; the box is just cleared.
        it = pictureCache_.emplace(file, pixmap).first;
    }
    if (it->second.isNull()) {
        box->clear();
    } else {
        box->setPixmap(it->second);
    }
}

void BrowserWindow::Button3Click() {
    auto chosen = ui_.chooseOpen("Open file", kSectorFilter, "sun", SectorDirectory());
    if (!chosen) return;
    // A refused sector leaves the open one on show.
    OpenSector(chosenBase(chosen->path));
}

// A failure to store the window's place is reported but doesn't keep the window open.
void BrowserWindow::Button5Click() {
    try {
        SettingsFile settings(settingsPath_);
        settings.write({{kSettingsSection, "Height", height()},
                        {kSettingsSection, "Width", width()},
                        {kSettingsSection, "Left", x()},
                        {kSettingsSection, "Top", y()}});
    } catch (const IoError& e) {
        ui_.message("Error", Text(e));
    }
    close();
}

// This and the next three handlers only move the session's index; the record is read and drawn by
// ShowCurrentRecord.
void BrowserWindow::Button1Click() {
    session_.next();
    ShowCurrentRecord();
}

void BrowserWindow::Button2Click() {
    session_.previous();
    ShowCurrentRecord();
}

void BrowserWindow::Button8Click() {
    session_.first();
    ShowCurrentRecord();
}

void BrowserWindow::Button9Click() {
    session_.last();
    ShowCurrentRecord();
}

void BrowserWindow::Button4Click() {
    // Typing 125 tries 1, 12 and 125 in turn. A text that goTo turns down leaves the current
    // record on show.
    if (session_.goTo(Edit110->text().toStdString())) ShowCurrentRecord();
}

// Switches to the page even when n is out of range, but then leaves that page's index as it was
// and returns false. With 40 records, 39 is the last n that is found.
bool BrowserWindow::ShowRecordAt(PageKind page, int32_t n) {
    const bool found = n >= 0 && n < session_.count(page);
    if (found) session_.setIndex(page, n);
    if (TabSet->currentIndex() == PageSlot(page)) {
        ShowCurrentRecord();
    } else {
        // The change of tab runs TabSetClick, which sets the session's page and draws the record,
        // so the index had to be set before this.
        TabSet->setCurrentIndex(PageSlot(page));
    }
    return found;
}

void BrowserWindow::TabSetClick(int index) {
    // Qt reports -1 when no tab is current, and the cast below must not see it. Tab 2, for
    // instance, becomes the PageKind of value 3.
    if (index < 0 || index >= kPageCount) return;
    Notebook->setCurrentIndex(index);
    session_.setPage(static_cast<PageKind>(index + 1));
    ShowCurrentRecord();
}

// Unlike ShowRecordAt, this doesn't check the index against the count, so the caller has to pass
// one that exists.
void BrowserWindow::ShowRecord(PageKind page, int32_t index) {
    session_.setIndex(page, index);
    if (TabSet->currentIndex() != PageSlot(page)) {
        TabSet->setCurrentIndex(PageSlot(page));  // TabSetClick shows it
    } else {
        session_.setPage(page);
        ShowCurrentRecord();
    }
}

// Switching off only hides the boxes. While it is off, ShowCurrentRecord loads no pictures, so
// switching on has to draw the record again to fill them. Image6 isn't in the list and stays
// visible.
void BrowserWindow::CheckBox2Click() {
    const bool on = CheckBox2->isChecked();
    for (const char* name : {"Image1", "Image2", "Image3", "Image4", "Image5"}) {
        if (auto* image = findChild<QLabel*>(name)) image->setVisible(on);
    }
    if (on) ShowCurrentRecord();
}

// Saves the name to the record that the box's own page points at, not to whichever page is on
// show, since leaving the box may be part of moving to another page.
void BrowserWindow::ChangeName4(QLineEdit* box) {
    const PageKind page = NameBoxPage(box->objectName());
    if (page == PageKind::Colony || !session_.isOpen()) return;
    RenameResult r = RenameResult::NotRenamable;
    try {
        r = RenameRecord(session_.base(), page, session_.index(page), box->text().toStdString());
    } catch (const IoError& e) {
        // The box goes back to the name the file still holds (the file may not even be readable now).
        box->setText(QString::fromStdString(pages_[PageSlot(page)]->shown().box(box->objectName().toStdString())));
        box->setCursorPosition(0);
        ui_.message("Error", Text(e));
        return;
    }
    session_.recount();  // our own write is no reason to reload
    if (r == RenameResult::Unencodable) {
        ui_.message("Error", "The name holds a character that a sector file cannot store.");
        // Drawing the record again puts the stored name back in the box. This is needed only while
        // that page is still the one on show.
        if (session_.page() == page) ShowCurrentRecord();
    }
}

void BrowserWindow::Button6Click() {
    if (!session_.isOpen()) return;
    auto chosen = ui_.chooseSave("Save Log file", kLogFilter, "log", Directory("../log", "log"));
    if (!chosen) return;
    // The format follows from the file type chosen in the dialog, and the same value goes to
    // whichever log is written.
    const LogOutput kind = IsHtmlLog(*chosen, 1) ? LogOutput::Html : LogOutput::Text;
    const std::string file = chosen->path.toStdString();
    try {
        WaitCursor wait;
        // The alien log is written only from the Aliens page with "System info" unchecked. Every
        // other combination writes the log of the current system.
        if (CheckBox1->isChecked() || session_.page() != PageKind::Aliens) {
            library_.main_starlog(session_.base(), file, session_.currentSystem(), gameSystem(), kind);
        } else {
            library_.main_alienlog(session_.base(), static_cast<uint16_t>(session_.index(PageKind::Aliens)),
                                   gameSystem(), kind, file);
        }
    } catch (const std::exception& e) {
        ui_.message("Error", Text(e));
    }
}

void BrowserWindow::Button12Click() {
    if (!session_.isOpen()) return;
    // The title and the sheet are built inside the try block under the wait cursor, and they are
    // kept out here because the print dialog opens after that block has ended.
    std::pair<std::string, std::string> printed;
    try {
        WaitCursor wait;
        printed = library_.print_starlog(session_.base(), session_.currentSystem(), gameSystem());
    } catch (const std::exception& e) {
        ui_.message("Error", Text(e));
        return;
    }
    // A cancelled print dialog printed nothing, so it is not reported as printed.
    if (ui_.printHtml(QString::fromStdString(printed.first), QString::fromStdString(printed.second)))
        ui_.message("Info", "System printed");
}

void BrowserWindow::Button7Click() {
    if (session_.isOpen()) notes_->FormCreate(session_.base());
}

// Counts first, so that the question can say what would be named and a fully named sector gets no
// question.
void BrowserWindow::NameUnnamedClick() {
    if (!session_.isOpen()) return;
    try {
        const names::NamedCounts unnamed = names::CountUnnamed(session_.base());
        if (unnamed.total() == 0) {
            ui_.message("Info", "Every system, planet, moon and race has a name");
            return;
        }
        // Picks the singular for exactly 1, so the question reads "1 planet" but "0 planets" and
        // "3 planets".
        const auto count = [](int64_t n, const char* one, const char* many) {
            return QString("%1 %2").arg(n).arg(n == 1 ? one : many);
        };
        const QString question = QString("Name %1, %2, %3 and %4 that have no name?\nNames already given are kept.")
                                     .arg(count(unnamed.systems, "system", "systems"))
                                     .arg(count(unnamed.planets, "planet", "planets"))
                                     .arg(count(unnamed.moons, "moon", "moons"))
                                     .arg(count(unnamed.races, "race", "races"));
        if (!ui_.ask("Name unnamed", question)) return;
        WaitCursor wait;
        names::NameUnnamed(session_.base());
    } catch (const std::exception& e) {
        ui_.message("Error", Text(e));
    }
    // Reached after an error as well, because some names may have been written before it. The
    // recount keeps these writes from being taken for another program's.
    session_.recount();
    ShowCurrentRecord();
}

// Works on the race selected on the Aliens page, in the year on show if there is one.
void BrowserWindow::Button10Click() {
    const int32_t race = session_.index(PageKind::Aliens);
    const auto view = pastYear_ ? FillEmpireWindowInYear(*pastYear_, race, session_.base())
                                : FillEmpireWindow(race, session_.base());
    if (!view) {
        ui_.message("Info", "No empire infos");
        // Starting Polisium is offered only when the sector has no colonies at all. If others have
        // colonies and just this race has no empire, the message is all there is.
        if (session_.count(PageKind::Colony) <= 0 &&
            ui_.ask("Empire Browser", QString::fromStdString(NoColoniesReason()) + "\nStart Polisium on this sector?")) {
            BuildColoniesClick();
        }
        return;
    }
    empire_->apply(*view);
    empire_->show();
    empire_->raise();
}

// Expects the program beside this one and runs it there with the sector's base name as its only
// argument. It runs detached, so nothing waits for it; the files it writes come back through the
// watcher.
void BrowserWindow::BuildColoniesClick() {
    if (!session_.isOpen()) return;
    const QString directory = QCoreApplication::applicationDirPath();
    const QString program = directory + "/polisium";
    const QStringList args{QString::fromStdString(session_.base())};
    // When startProgram is set, it takes the place of the real start, gets the same three values,
    // and no failure is reported.
    if (startProgram) {
        startProgram(program, args, directory);
    } else if (!QProcess::startDetached(program, args, directory)) {
        ui_.message("Error", "Polisium could not be started: " + program);
    }
}

void BrowserWindow::Button11Click() {
    const auto colony = session_.FindPlanetColony(session_.index(PageKind::Planets));
    if (!colony) return;  // a damaged sector: the flag is set but no colony names the planet
    navigation_->jump(PageKind::Colony, *colony);  // Back returns to the planet
}

void BrowserWindow::Button14Click() {
    if (!session_.isOpen()) return;
    auto chosen = ui_.chooseSave("", "Sun files (*.sun)|*.sun", "sun", SectorDirectory());
    if (!chosen) return;
    const std::string target = chosenBase(chosen->path);
    try {
        WaitCursor wait;
        // Copies the system selected on the Stars page, whichever page is on show.
        CopySystem(session_.base(), session_.index(PageKind::Stars), target);
    } catch (const std::exception& e) {
        ui_.message("Error", Text(e));
    }
    // If the target is the open sector itself, the copy has changed its files, so they are counted
    // again. This also runs after an error, when part of the copy may have been written.
    if (std::filesystem::path(target) == std::filesystem::path(session_.base())) session_.recount();
}
