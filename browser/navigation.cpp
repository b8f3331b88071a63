/*
 * Adds travel between records to the browser window: back and forward, shortcuts, the Find and map
 * windows, and links from boxes and list lines. Links, found names and clicked systems all go
 * through jump, which stacks the present place before the window shows the new one. recordShown
 * rebuilds links_ for the record on show; eventFilter turns double-clicks and Enter into a lookup
 * there through follow. The links and the two stacks must therefore match the displayed record and
 * the open sector.
 */
#include "browser/navigation.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "browser/browser_window.h"
#include "browser/find_dialog.h"
#include "browser/page_widgets.h"
#include "starmap/map_widget.h"
#include "ui/ui_services.h"

namespace {

// Keys the window keeps for itself even while a box or list has the focus.
bool NavigationKey(const QKeyEvent* e) {
    // Keys on the numeric keypad carry an extra modifier; without removing it they would not match
    // below.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return mods == Qt::NoModifier;
    case Qt::Key_Home:
    // Home and End count only with Ctrl, so the plain keys still move the cursor inside a box.
    case Qt::Key_End: return mods == Qt::ControlModifier;
    default: return false;
    }
}

bool EnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

QPushButton* SmallButton(QWidget* parent, const char* name, const char* text, const QString& tip) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

}  // namespace

// The window's panel, its layout with Label127, and its pages must exist by now, because all of
// them are used here.
BrowserNavigation::BrowserNavigation(BrowserWindow& window) : QObject(&window), window_(window) {
    QWidget* panel = window.ButtonPanel;
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    // Under the Go box: where am I, then the travelling buttons.
    RecordLabel = new QLabel(" ", panel);
    RecordLabel->setObjectName("RecordLabel");
    RecordLabel->setAlignment(Qt::AlignCenter);
    // Room for two lines at all times, so the buttons below never move.
    RecordLabel->setMinimumHeight(2 * RecordLabel->fontMetrics().lineSpacing() + 2);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    BackButton = SmallButton(panel, "BackButton", "<", "Back (Alt+Left)");
    ForwardButton = SmallButton(panel, "ForwardButton", ">", "Forward (Alt+Right)");
    FindButton = SmallButton(panel, "FindButton", "Find", "Find by name (Ctrl+F)");
    MapButton = SmallButton(panel, "MapButton", "Map", "Sector map (Ctrl+M)");
    for (QPushButton* b : {BackButton, ForwardButton}) b->setFixedWidth(20);
    for (QPushButton* b : {BackButton, ForwardButton, FindButton, MapButton}) row->addWidget(b);
    const int go = layout->indexOf(window.Label127);
    layout->insertWidget(go, RecordLabel);
    // With Label127 at position 4, the record label takes 4, this row takes 5 and Label127 moves
    // to 6. The layout also takes ownership of the row, which was made without a parent.
    layout->insertLayout(go + 1, row);
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);

    window.Button8->setToolTip("First record (Ctrl+Home)");
    window.Button2->setToolTip("Previous record (Page Up)");
    window.Button1->setToolTip("Next record (Page Down)");
    window.Button9->setToolTip("Last record (Ctrl+End)");
    window.Edit110->setToolTip("Record number (Ctrl+G)");

    // Read-only boxes and lists leave the Tab chain; a click still selects for copying.
    for (int i = 0; i < kPageCount; ++i) {
        // PageKind values start at 1 while tabs count from 0.
        BrowserPage* page = window.page(static_cast<PageKind>(i + 1));
        for (QLineEdit* e : page->findChildren<QLineEdit*>()) {
            if (e->isReadOnly()) e->setFocusPolicy(Qt::ClickFocus);
            e->installEventFilter(this);
        }
        for (QPlainTextEdit* m : page->findChildren<QPlainTextEdit*>()) {
            m->setFocusPolicy(Qt::ClickFocus);
            m->installEventFilter(this);
            // The list itself receives the keys and its viewport the mouse, so both need the
            // filter.
            m->viewport()->installEventFilter(this);
            // Without tracking, moves arrive only while a button is held, and the pointing hand
            // would not appear on hovering.
            m->viewport()->setMouseTracking(true);
        }
    }
    window.Edit110->installEventFilter(this);

    connect(BackButton, &QPushButton::clicked, this, [this] { back(); });
    connect(ForwardButton, &QPushButton::clicked, this, [this] { forward(); });
    connect(FindButton, &QPushButton::clicked, this, [this] { showFind(); });
    connect(MapButton, &QPushButton::clicked, this, [this] { showMap(); });
    addShortcuts();
}

void BrowserNavigation::addShortcuts() {
    BrowserWindow& w = window_;
    auto key = [this](QKeySequence sequence, auto action) {
        // The window owns the shortcut, while `this` as context ends the connection if the
        // navigation goes first.
        connect(new QShortcut(sequence, &window_), &QShortcut::activated, this, action);
    };
    // Stepping and tab changes call the window's own handlers rather than jump.
    key(QKeySequence(Qt::Key_PageDown), [&w] { w.Button1Click(); });
    key(QKeySequence(Qt::Key_PageUp), [&w] { w.Button2Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [&w] { w.Button8Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [&w] { w.Button9Click(); });
    for (int i = 0; i < kPageCount; ++i) {
        // For i = 2 this binds Ctrl+3 to the tab with index 2.
        key(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), [&w, i] { w.TabSet->setCurrentIndex(i); });
    }
    key(QKeySequence(Qt::CTRL | Qt::Key_G), [&w] {
        w.Edit110->setFocus();
        w.Edit110->selectAll();
    });
    key(QKeySequence::Open, [&w] { w.Button3Click(); });
    key(QKeySequence::Print, [&w] { w.Button12Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_L), [&w] { w.Button6Click(); });
    key(QKeySequence::Quit, [&w] { w.Button5Click(); });
    key(QKeySequence::Find, [this] { showFind(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_M), [this] { showMap(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { back(); });
    key(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { forward(); });
}

BrowserNavigation::Place BrowserNavigation::here() const {
    const BrowserSession& s = window_.session();
    return {s.page(), s.currentIndex()};
}

// Shows a place without touching the stacks, which lets back and forward arrange them themselves.
void BrowserNavigation::go(Place place) { window_.ShowRecord(place.page, place.index); }

void BrowserNavigation::jump(PageKind page, int32_t index) {
    if (!window_.session().isOpen()) return;
    // here() must be read before go changes the record on show. A new jump also drops the forward
    // places, as they belong to a path that was left.
    back_.push_back(here());
    forward_.clear();
    go({page, index});
}

void BrowserNavigation::back() {
    if (back_.empty()) return;
    // With A, B stacked and C on show, C goes to forward_, A stays in back_ and B is shown. Both
    // stacks are settled before go, since recordShown sets the buttons from them.
    forward_.push_back(here());
    const Place p = back_.back();
    back_.pop_back();
    go(p);
}

void BrowserNavigation::forward() {
    if (forward_.empty()) return;
    back_.push_back(here());
    const Place p = forward_.back();
    forward_.pop_back();
    go(p);
}

void BrowserNavigation::sectorOpened() {
    // Stacked places are bare page and record numbers, which would point at unrelated records in
    // another sector.
    back_.clear();
    forward_.clear();
    if (find_) find_->clear();
    if (map_ && map_->isVisible()) showMap();
}

void BrowserNavigation::sectorReloaded() {
    // The base name is unchanged after a reload, so showMap could not tell that the data is new.
    // Clearing it makes a hidden map load again when next shown; a visible one is reloaded right
    // here.
    mapBase_.clear();
    if (!map_ || !map_->isVisible()) return;
    WaitCursor wait;
    map_->openSector(window_.session().base());
    mapBase_ = window_.session().base();
    map_->canvas()->setCurrentSystem(window_.session().currentSystem());
}

// Line -1 means a box, 0 and up a line of a list. The pointer goes into links_ and is good only
// until recordShown replaces them.
const RecordLink* BrowserNavigation::linkAt(const QString& control, int line) const {
    const std::string name = control.toStdString();
    for (const RecordLink& l : links_) {
        if (l.control == name && l.line == line) return &l;
    }
    return nullptr;
}

// Returns false when nothing is linked, so the event filter can let the widget handle the event as
// usual.
bool BrowserNavigation::follow(const QString& control, int line) {
    const RecordLink* link = linkAt(control, line);
    if (!link) return false;
    const RecordLink target = *link;  // the jump replaces the links
    jump(target.page, target.index);
    return true;
}

void BrowserNavigation::recordShown(const RecordOnShow& shown, const PageView& view) {
    const BrowserSession& s = window_.session();
    // Comes before decorateLinks, which marks widgets from links_.
    links_ = PageLinks(shown, view, s);
    decorateLinks();
    syncRecordBox();
    const int32_t count = s.count(s.page());
    // The label counts from 1 and the Go box from 0: index 11 of 240 reads "record 12 of 240"
    // beside a box showing 11.
    QString where = count > 0 ? QString("record %1 of %2").arg(s.currentIndex() + 1).arg(count) : QString("no record");
    // Set before the text may be broken in two, so the tooltip keeps it on one line.
    RecordLabel->setToolTip(where);
    // The panel is narrow: a long count goes on a second line rather than lose its ends.
    const QMargins m = window_.ButtonPanel->layout()->contentsMargins();
    if (RecordLabel->fontMetrics().horizontalAdvance(where) > window_.ButtonPanel->width() - m.left() - m.right())
        where.replace(" of ", "\nof ");
    RecordLabel->setText(where);
    BackButton->setEnabled(!back_.empty());
    ForwardButton->setEnabled(!forward_.empty());
    if (map_) map_->canvas()->setCurrentSystem(s.currentSystem());
}

void BrowserNavigation::syncRecordBox() {
    QLineEdit* box = window_.Edit110;
    const QString index = QString::number(window_.session().currentIndex());
    if (box->text() == index) return;
    // While the user types a number that is shown already ("07"), the typing stays.
    bool ok = false;
    // toInt gives 0 for text that is no number, which would pass for record 0; testing ok
    // afterwards makes an emptied box get its "0" back.
    if (box->hasFocus() && box->text().trimmed().toInt(&ok) == window_.session().currentIndex() && ok) return;
    // Keeps listeners from taking this setText for a number typed by the user.
    const QSignalBlocker block(box);
    box->setText(index);
}

void BrowserNavigation::decorateLinks() {
    // Undoes the marks of the previous record first, whose widgets may sit on another page. The
    // viewport is reset as well because the mouse handling sets a cursor there.
    for (QWidget* w : decorated_) {
        w->setToolTip(QString());
        w->unsetCursor();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->viewport()->unsetCursor();
    }
    decorated_.clear();
    BrowserPage* page = window_.page(window_.session().page());
    for (const RecordLink& l : links_) {
        auto* w = page->findChild<QWidget*>(QString::fromStdString(l.control));
        if (!w) continue;
        // A box is one link as a whole and gets the hand at once; in a list the hand depends on
        // the line under the mouse, so only the tip is set.
        if (l.line < 0) {
            w->setToolTip(QString::fromStdString(l.tip));
            w->setCursor(Qt::PointingHandCursor);
        } else {
            w->setToolTip("Double-click or Enter on a line: open it");
        }
        // A list with three linked lines is entered three times, which merely repeats its reset.
        decorated_.push_back(w);
    }
}

// Runs for the boxes, the lists and the lists' viewports. Returning true swallows the event, false
// passes it on to the widget.
bool BrowserNavigation::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // Leaving the event unaccepted lets the window's shortcut run.
        if (NavigationKey(static_cast<QKeyEvent*>(event))) return true;
        return false;
    }
    // The Go box is filtered only for the navigation keys above; its Enter and double-click are
    // not link actions.
    if (watched == window_.Edit110) return false;
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        const bool dbl = type == QEvent::MouseButtonDblClick;
        const bool enter = type == QEvent::KeyPress && EnterKey(static_cast<QKeyEvent*>(event));
        if ((dbl || enter) && follow(box->objectName(), -1)) return true;
        return false;
    }
    // A list, or its viewport (which gets the mouse).
    QPlainTextEdit* memo = qobject_cast<QPlainTextEdit*>(watched);
    // A viewport is no QPlainTextEdit itself, but its parent is the list it belongs to.
    if (!memo && watched->parent()) memo = qobject_cast<QPlainTextEdit*>(watched->parent());
    if (!memo) return false;
    if (type == QEvent::KeyPress && watched == memo && EnterKey(static_cast<QKeyEvent*>(event))) {
        // Block numbers count lines of text from 0, so a line wrapped over two rows is still one,
        // matching RecordLink::line.
        return follow(memo->objectName(), memo->textCursor().blockNumber());
    }
    if (watched != memo->viewport()) return false;
    if (type == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return follow(memo->objectName(), memo->cursorForPosition(at).blockNumber());
    }
    if (type == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTextCursor end = memo->cursorForPosition(at);
        const QTextBlock block = end.block();
        // Below the last line cursorForPosition still answers with the nearest text. Comparing the
        // mouse with the bottom of the block's end tells that empty space apart, and covers
        // wrapped lines too.
        end.movePosition(QTextCursor::EndOfBlock);
        // Only lines that lead somewhere get the pointing hand, and only over their text.
        const bool overText = at.y() <= memo->cursorRect(end).bottom();
        if (overText && linkAt(memo->objectName(), block.blockNumber())) {
            memo->viewport()->setCursor(Qt::PointingHandCursor);
        } else {
            memo->viewport()->setCursor(Qt::IBeamCursor);
        }
    }
    return false;
}

void BrowserNavigation::showFind() {
    if (!window_.session().isOpen()) return;
    if (!find_) {
        // Made on first use and then kept, so the last text and results are there when the window
        // is shown again.
        find_ = new FindDialog(&window_);
        // Asks for the base at each search rather than storing it, since the dialog outlives a
        // change of sector.
        find_->sectorBase = [this] { return window_.session().base(); };
        find_->onOpen = [this](PageKind page, int32_t index) { jump(page, index); };
    }
    find_->show();
    find_->raise();
    find_->activateWindow();
    find_->FindText->setFocus();
    find_->FindText->selectAll();
}

void BrowserNavigation::showMap() {
    if (!window_.session().isOpen()) return;
    if (!map_) {
        map_ = new StarMapView(&window_);
        // Gives the map a window of its own; with a parent alone it would be drawn inside the
        // browser window.
        map_->setWindowFlag(Qt::Window);
        map_->canvas()->onSystemClicked = [this](int32_t system) { jump(PageKind::Stars, system); };
    }
    // Loads only when the sector differs from the one on the map, so showing the map again is
    // quick.
    if (mapBase_ != window_.session().base()) {
        WaitCursor wait;
        map_->openSector(window_.session().base());
        mapBase_ = window_.session().base();
    }
    // Follows openSector so that the marked system belongs to the sector now loaded.
    map_->canvas()->setCurrentSystem(window_.session().currentSystem());
    map_->show();
    map_->raise();
}
