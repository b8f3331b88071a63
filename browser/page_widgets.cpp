/*
 * Builds the record pages as grids of named Qt widgets and fills them from a PageView. The
 * Make...Page functions lay out a BrowserPage with its add methods, then widen boxes and lists to
 * sample texts. The control's object name is the only tie between layout and data: apply looks up
 * each box and list in the view by that name, so a renamed control silently stays empty. Names
 * need to be unique only within a page, since each page searches its own children. EmpireWindow
 * wraps one such page in a window of its own and adds a race line below it.
 */
#include "browser/page_widgets.h"

#include "browser/history_pane.h"
#include "browser/society_pages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

#include "sector/text.h"

namespace {

// Least width of a box in pixels; Fit can raise it and setFixedWidth replaces it.
constexpr int kEditWidth = 74;

QString Joined(const std::vector<std::string>& lines) {
    QStringList list;
    // Entry k becomes text line k, the line number that PageLinks puts into a link. This holds as
    // long as no entry contains a line break itself.
    for (const auto& l : lines) list << QString::fromStdString(l);
    return list.join('\n');
}

// What happened to the race, the colony's world or the system on show (history_pane.h).
void AddHistoryPane(BrowserPage* p, int row, int columns, int rows = 6) {
    QPlainTextEdit* memo = p->addMemo(kHistoryMemo, "History", row, 0, rows, columns);
    // Undoes the NoWrap of addMemo: events are sentences to read, and wrapping spares a sideways
    // scroll.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The label sits in row itself, so row + 1 is where the list begins and where spare height
    // should go.
    p->grid()->setRowStretch(row + 1, 1);
}

}  // namespace

BrowserPage::BrowserPage(const QString& objectName, const QString& title, QWidget* parent) : QWidget(parent) {
    // The plain name goes to the group box below, so the page itself needs a different one for
    // lookups by name to stay unambiguous.
    setObjectName(objectName + "Page");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    group_ = new QGroupBox(title, this);
    group_->setObjectName(objectName);
    // Shown while the timeline's slider shows another year than the present.
    yearNote_ = new QLabel(this);
    yearNote_->setObjectName("YearNote");
    yearNote_->setWordWrap(true);
    yearNote_->setStyleSheet("QLabel { background: #fff3c4; color: #5a4500; padding: 2px; }");
    yearNote_->hide();
    outer->addWidget(yearNote_);
    outer->addWidget(group_);
    grid_ = new QGridLayout(group_);
    // Thin margins: the pages hold many boxes and every box must show its whole text.
    grid_->setContentsMargins(4, 2, 4, 2);
    grid_->setHorizontalSpacing(3);
    grid_->setVerticalSpacing(2);
}

// Boxes and lists are driven by the widgets: one that the view doesn't mention gets an empty text,
// so nothing of the previous record stays behind. Labels and buttons are driven by the view
// instead, and one it leaves out keeps its last state. The view's pictures are not loaded here.
void BrowserPage::apply(const PageView& view) {
    shown_ = view;
    // Only changed texts are set: every set costs a relayout and a repaint.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const QString text = QString::fromStdString(view.box(e->objectName().toStdString()));
        if (e->text() == text) continue;
        e->setText(text);
        e->setCursorPosition(0);  // long texts show their beginning
    }
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>()) {
        const QString text = Joined(view.lines(m->objectName().toStdString()));
        // setPlainText also moves the cursor and the scroll position back to the top, so an
        // unchanged list keeps its place.
        if (m->toPlainText() != text) m->setPlainText(text);
    }
    for (const auto& [name, text] : view.boxes) {
        // Most keys belong to edit boxes, for which this search finds no label and does nothing.
        // An image is a QLabel too, so its name must not be a key of boxes, or the text would
        // replace the picture.
        if (auto* label = findChild<QLabel*>(QString::fromStdString(name))) label->setText(QString::fromStdString(text));
    }
    for (const auto& [name, on] : view.enabled) {
        if (auto* button = findChild<QPushButton*>(QString::fromStdString(name))) button->setEnabled(on);
    }
    // Handled apart from the other labels because a view without a note must clear and hide the
    // last one, which the loop over present boxes can't do.
    const std::string note = view.box("YearNote");
    yearNote_->setText(QString::fromStdString(note));
    yearNote_->setVisible(!note.empty());
}

// Creates the pair without placing it; the caller must put both into a grid. The buddy tie is the
// way back from a box to its label, used by the planet and alien pages, since the label gets no
// name of its own.
QLineEdit* BrowserPage::makeEdit(const char* name, const char* label, bool editable, QLabel** labelOut) {
    auto* l = new QLabel(QString::fromUtf8(label), group_);
    auto* e = new QLineEdit(group_);
    e->setObjectName(name);
    e->setReadOnly(!editable);
    // QLineEdit cuts even texts set by code to its maximum length, so the limit is kept off
    // read-only boxes, whose texts may be longer.
    if (editable) e->setMaxLength(static_cast<int>(kRenameLength));
    e->setMinimumWidth(kEditWidth);
    l->setBuddy(e);
    *labelOut = l;
    return e;
}

// A page column is two grid columns, label then box: col 2 means grid columns 4 and 5. Only the
// box column stretches, so labels keep their natural width.
QLineEdit* BrowserPage::addEdit(const char* name, const char* label, int row, int col, bool editable) {
    QLabel* l = nullptr;
    QLineEdit* e = makeEdit(name, label, editable, &l);
    grid_->addWidget(l, row, col * 2);
    grid_->addWidget(e, row, col * 2 + 1);
    grid_->setColumnStretch(col * 2 + 1, 1);
    return e;
}

// Unlike the colSpan of addMemo, boxSpan counts grid columns. On the planet page col 1 with a span
// of 3 covers grid columns 3, 4 and 5, up to the right edge of page column 2.
QLineEdit* BrowserPage::addWideEdit(const char* name, const char* label, int row, int col, int boxSpan) {
    QLabel* l = nullptr;
    QLineEdit* e = makeEdit(name, label, false, &l);
    grid_->addWidget(l, row, col * 2);
    grid_->addWidget(e, row, col * 2 + 1, 1, boxSpan);
    return e;
}

// For a block with a grid of its own. The widgets still belong to the group box, so apply finds
// them like the others.
QLineEdit* BrowserPage::addEditIn(QGridLayout* into, const char* name, const char* label, int row, int col) {
    QLabel* l = nullptr;
    QLineEdit* e = makeEdit(name, label, false, &l);
    into->addWidget(l, row, col * 2);
    into->addWidget(e, row, col * 2 + 1);
    return e;
}

// A label takes the first of the rowSpan rows: "Unusual Charac." at row 9 with 5 rows puts the
// label in 9 and the list in 10 to 13. A labelled memo therefore needs at least 2 rows, while an
// empty label leaves them all to the list.
QPlainTextEdit* BrowserPage::addMemo(const char* name, const char* label, int row, int col, int rowSpan, int colSpan) {
    int first = row;
    if (label && *label) {
        grid_->addWidget(new QLabel(QString::fromUtf8(label), group_), row, col * 2, 1, colSpan * 2);
        ++first;
        --rowSpan;
    }
    auto* m = new QPlainTextEdit(group_);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setMinimumSize(120, 40);
    // Lists take the room the boxes leave, not their own large default width.
    m->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    grid_->addWidget(m, first, col * 2, rowSpan, colSpan * 2);
    return m;
}

QLabel* BrowserPage::addImage(const char* name, int row, int col, int rowSpan, int colSpan, QSize size) {
    auto* image = new QLabel(group_);
    image->setObjectName(name);
    image->setFixedSize(size);
    // Any picture is stretched to the fixed size, without regard to its proportions, so the layout
    // doesn't move when the picture changes.
    image->setScaledContents(true);
    image->setFrameShape(QFrame::NoFrame);
    grid_->addWidget(image, row, col * 2, rowSpan, colSpan * 2, Qt::AlignCenter);
    return image;
}

QPushButton* BrowserPage::addButton(const char* name, const char* text, int row, int col) {
    auto* b = new QPushButton(QString::fromUtf8(text), group_);
    b->setObjectName(name);
    grid_->addWidget(b, row, col * 2, 1, 2);
    return b;
}

QLabel* BrowserPage::addHeading(const char* text, int row, int col) {
    auto* l = new QLabel(QString::fromUtf8(text), group_);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    grid_->addWidget(l, row, col * 2, 1, 2);
    return l;
}

namespace {

struct EditRow {
    const char* name;
    const char* label;
};

// A column of labelled boxes; a column of short numbers gets narrow fixed-width boxes.
void AddColumn(BrowserPage* page, int col, int firstRow, std::initializer_list<EditRow> rows, int fixedWidth = 0) {
    int r = firstRow;
    for (const EditRow& e : rows) {
        QLineEdit* box = page->addEdit(e.name, e.label, r++, col);
        if (fixedWidth > 0) box->setFixedWidth(fixedWidth);
    }
    // addEdit gave the box column a stretch of 1; without this reset the column would still claim
    // spare width that its fixed boxes can't use.
    if (fixedWidth > 0) page->grid()->setColumnStretch(col * 2 + 1, 0);
}

// Makes a box wide enough for sample, the widest text it is expected to show.
void Fit(BrowserPage* page, const char* box, const char* sample) {
    // The box must already exist, since a name that isn't found is skipped without a message. The
    // sample is measured in the font the box has now; a later font change needs another call.
    auto* e = page->findChild<QLineEdit*>(box);
    if (!e) return;
    const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    // Two pixels of inner margin on each side, one spare for rounding.
    const int width = e->fontMetrics().horizontalAdvance(QString::fromUtf8(sample)) + 2 * frame + 5;
    // Only ever widens, so a short sample leaves the kEditWidth minimum alone. With a frame of 2
    // pixels, a sample 100 pixels wide asks for 100 + 4 + 5 = 109.
    e->setMinimumWidth(std::max(width, e->minimumWidth()));
}

// The same for a list, leaving room for its scroll bar.
void FitList(BrowserPage* page, const char* memo, const char* sample) {
    auto* m = page->findChild<QPlainTextEdit*>(memo);
    if (!m) return;
    const int margin = static_cast<int>(2 * m->document()->documentMargin()) + 2 * m->frameWidth();
    // The scroll bar's width is counted even while the bar is hidden, so that the longest line
    // still fits once the list grows and the bar appears.
    const int width = m->fontMetrics().horizontalAdvance(QString::fromUtf8(sample)) + margin +
                      m->verticalScrollBar()->sizeHint().width() + 1;
    m->setMinimumWidth(std::max(width, m->minimumWidth()));
}

// A name of the full 20 characters, as wide as the generator's longest names run, and a race
// box's text for it with the largest race number.
constexpr const char* kLongName = "Droudreivaid Capusat";
constexpr const char* kLongRaceLabel = "Droudreivaid Capusat [65535]";

// Boxes made by AddColumn are read-only. This turns one into a name box afterwards, with the same
// length limit that makeEdit gives an editable box.
void MakeEditable(BrowserPage* page, const char* box) {
    if (auto* e = page->findChild<QLineEdit*>(box)) {
        e->setReadOnly(false);
        e->setMaxLength(static_cast<int>(kRenameLength));
    }
}

}  // namespace

// Row numbers are fixed by hand and depend on the length of each list: the 15 boxes of the first
// column fill rows 0 to 14, the heading takes 15 and the resources 16 to 20. Adding a box means
// moving everything below it in that column, or two widgets share a cell.
BrowserPage* MakePlanetPage(QWidget* parent) {
    auto* p = new BrowserPage("Planet", "Planet", parent);
    // Left: the body and, under it, its resources.
    AddColumn(p, 0, 0,
              {{"Edit1", "Planet"}, {"Edit118", "System Id"}, {"Edit2", "Type"}, {"Edit5", "Diameter"},
               {"Edit3", "Orbit Radius"}, {"Edit23", "Orbital Period"}, {"Edit24", "Rotation"}, {"Edit4", "Density"},
               {"Edit6", "Gravity"}, {"Edit7", "Mass"}, {"Edit8", "Esc Vel"}, {"Edit25", "Inclination"},
               {"Edit26", "Eccentricity"}, {"Edit27", "Axial Tilt"}, {"Edit37", "Magnetic Field"}});
    // The diameter's label turns into the width's label for belts and rings.
    if (auto* buddy = p->findChild<QLineEdit*>("Edit5")) {
        for (QLabel* l : p->findChildren<QLabel*>()) {
            // With this name the label can be reached by apply, which writes the view's "Label5"
            // text into it.
            if (l->buddy() == buddy) l->setObjectName("Label5");
        }
    }
    p->addHeading("Mine. Ress.:", 15, 0);
    AddColumn(p, 0, 16, {{"Edit13", "Metal"}, {"Edit14", "Radioactive"}, {"Edit15", "Precious"}, {"Edit16", "Crystal"},
                         {"Edit17", "Gems"}});
    // Middle: the atmosphere, whose two long texts run on under the picture, then the temperatures.
    AddColumn(p, 1, 0,
              {{"Edit9", "Atmosphere"}, {"Edit10", "Pressure"}, {"Edit11", "Oxygen Pressure"}, {"Edit22", "Albedo"},
               {"Edit19", "%Water"}, {"Edit20", "%Ice"}, {"Edit21", "%Clouds"}});
    p->addWideEdit("Edit12", "Atmos Comp", 7, 1, 3);
    p->addWideEdit("Edit18", "Water", 8, 1, 3);
    AddColumn(p, 1, 9,
              {{"Edit28", "Avg Temperature"}, {"Edit29", "Ecc. Effects"}, {"Edit30", "Summer"}, {"Edit31", "Winter"},
               {"Edit32", "Day"}, {"Edit33", "Night"}, {"Edit34", "Equator"}, {"Edit35", "Polar"},
               {"Edit36", "Boiling Point"}, {"Edit38", "Satellites"}});
    // Right: name, picture, characteristics and the moons beside the satellite count.
    p->addEdit("Edit112", "Name", 0, 2, true);
    // Takes back the stretch that addEdit gave the name box, so spare width goes to the other box
    // columns and not beside the picture.
    p->grid()->setColumnStretch(5, 0);
    p->addImage("Image1", 1, 2, 6, 1, QSize(120, 120));
    p->addMemo("Memo2", "Unusual Charac.", 9, 2, 5);
    p->addButton("Button11", "Go to Colony", 14, 2);
    p->addMemo("Memo1", "", 15, 2, 3);
    p->addMemo("TradeMemo", "Trade", 18, 2, 3);

    // The Fit calls come last because they look the boxes up by name.
    Fit(p, "Edit112", kLongName);
    Fit(p, "Edit2", "Carbonaceous  ");
    Fit(p, "Edit5", "10.000 A.U. width");
    Fit(p, "Edit3", "-3276.8 A.U.");
    Fit(p, "Edit23", "9999999 days");
    Fit(p, "Edit24", "32767 hours");
    Fit(p, "Edit8", "999.99 km/s");
    Fit(p, "Edit37", "9999.999 gauss");
    Fit(p, "Edit10", "899.999 atm");
    // The literal is split because C is a hex digit: written together, it would be read as part of
    // the \xB0 escape. The two bytes are the UTF-8 degree sign.
    Fit(p, "Edit32", "+32767 \xC2\xB0" "C");
    Fit(p, "Edit18", "Ice Sheets of atmosphere related chemical mix");
    Fit(p, "Edit12", "Hydrogen Peroxyde/Hydrogen Sulfide");
    FitList(p, "Memo2", "Corrosive Atmosphere");
    FitList(p, "Memo1", "Carbonaceous [99999]");
    return p;
}

BrowserPage* MakeMoonPage(QWidget* parent) {
    auto* p = new BrowserPage("Moon", "Moon", parent);
    AddColumn(p, 0, 0,
              {{"Edit39", "Moon"}, {"Edit113", "Name"}, {"Edit117", "Planet Id"}, {"Edit40", "Type"},
               {"Edit41", "Orbit Radius"}, {"Edit42", "Density"}, {"Edit43", "Diameter"}, {"Edit44", "Gravity"},
               {"Edit45", "Mass"}, {"Edit46", "Esc Vel"}});
    MakeEditable(p, "Edit113");
    Fit(p, "Edit113", kLongName);
    p->addHeading("Mine. Ress.:", 10, 0);
    AddColumn(p, 0, 11, {{"Edit51", "Metal"}, {"Edit52", "Radioactive"}, {"Edit53", "Precious"}, {"Edit54", "Crystal"},
                         {"Edit55", "Gems"}});
    // The picture heads the atmosphere column, so that its long compositions have the page's width.
    p->addImage("Image2", 0, 1, 7, 1, QSize(150, 150));
    AddColumn(p, 1, 7,
              {{"Edit47", "Atmosphere"}, {"Edit48", "Pressure"}, {"Edit49", "Oxygen Pressure"}, {"Edit50", "Atmos Comp"},
               {"Edit60", "Albedo"}, {"Edit56", "Water"}, {"Edit57", "%Water"}, {"Edit58", "%Ice"},
               {"Edit59", "%Clouds"}, {"Edit61", "Avg Temperature"}});
    // The boxes end at row 16, so the empty row 17 takes the spare height and keeps them together
    // at the top.
    p->grid()->setRowStretch(17, 1);
    Fit(p, "Edit41", "999999 thousands kms");
    Fit(p, "Edit56", "Ice Sheets of atmosphere related chemical mix");
    Fit(p, "Edit50", "Hydrogen Peroxyde/Hydrogen Sulfide");
    return p;
}

BrowserPage* MakeStarPage(QWidget* parent) {
    auto* p = new BrowserPage("Star", "Star", parent);
    AddColumn(p, 0, 0, {{"Edit62", "System"}, {"Edit114", "Name"}});
    MakeEditable(p, "Edit114");
    Fit(p, "Edit114", kLongName);
    AddColumn(p, 1, 0, {{"Edit63", "X"}, {"Edit66", "Y"}});
    AddColumn(p, 2, 0, {{"Edit64", "Z"}, {"Edit69", "Age"}});
    struct StarColumn {
        const char* heading;
        const char* type;
        const char* luminosity;
        const char* mass;
        const char* distance;
        const char* planets;
        const char* memo;
        const char* image;
    };
    // The memo names matter beyond this page: PageLinks reads Memo3, Memo4 and Memo5 to link their
    // lines to planets.
    const StarColumn columns[] = {
        {"Main Star:", "Edit65", "Edit67", "Edit68", nullptr, "Edit78", "Memo3", "Image3"},
        {"Companion 1:", "Edit70", "Edit71", "Edit72", "Edit73", "Edit79", "Memo4", "Image4"},
        {"Companion 2:", "Edit74", "Edit75", "Edit76", "Edit77", "Edit80", "Memo5", "Image5"},
    };
    // Each star uses the same rows 3 to 15 of its own page column, so the three can be compared
    // across.
    for (int c = 0; c < 3; ++c) {
        const StarColumn& s = columns[c];
        p->addHeading(s.heading, 3, c);
        p->addImage(s.image, 4, c, 1, 1, QSize(80, 80));
        p->addEdit(s.type, "Type", 5, c);
        p->addEdit(s.luminosity, "Luminosity", 6, c);
        p->addEdit(s.mass, "Mass", 7, c);
        // The main star has no distance box. Its row 8 stays empty, which keeps the rows below
        // level with the companions.
        if (s.distance) p->addEdit(s.distance, "Distance", 8, c);
        p->addEdit(s.planets, "Planets present", 9, c);
        p->addMemo(s.memo, "", 10, c, 6);
    }
    // The ampersand makes S the button's keyboard mnemonic.
    p->addButton("Button14", "&Save", 16, 0);
    AddHistoryPane(p, 17, 3);
    Fit(p, "Edit69", "25.5 billions years");
    return p;
}

BrowserPage* MakeAlienPage(QWidget* parent) {
    auto* p = new BrowserPage("AlienRace", "Alien Race", parent);
    AddColumn(p, 0, 0,
              {{"Edit81", "Id"}, {"Edit82", "Planet Id"}, {"Edit111", "Name"}, {"Edit91", "Appearance"},
               {"Edit84", "Biology"}, {"Edit83", "Environment"}, {"Edit87", "Reproduction"},
               {"Edit88", "Reproduction method"}, {"Edit90", "Body cover"}, {"Edit86", "Diet"}, {"Edit92", "Mass"},
               {"Edit93", "Size"}, {"Edit100", "Lifespan"}, {"Edit89", "Government"}, {"Edit119", "Faith"},
               {"Edit99", "Psi power"}});
    MakeEditable(p, "Edit111");
    Fit(p, "Edit111", kLongName);
    // The one long label wraps, so that the boxes of its column keep their width.
    if (auto* method = p->findChild<QLineEdit*>("Edit88")) {
        for (QLabel* l : p->findChildren<QLabel*>()) {
            // The label is found through its buddy, as makeEdit gives it no object name.
            if (l->buddy() == method) l->setWordWrap(true);
        }
    }
    // Looks and senses in two columns; the character scores in a block of their own under them.
    p->addEdit("Edit109", "Body color", 0, 1);
    p->addEdit("Edit94", "Pattern", 1, 1);
    p->addMemo("Memo8", "", 2, 1, 3);
    p->addMemo("Memo12", "Body char.", 5, 1, 3);
    p->addEdit("Edit95", "Hair", 8, 1);
    p->addMemo("Memo9", "", 9, 1, 2);
    p->addMemo("Memo11", "Eyes", 11, 1, 3);
    p->addEdit("Edit85", "Pair Limbs", 0, 2);
    p->addMemo("Memo6", "", 1, 2, 4);
    p->addMemo("Memo7", "Abilities", 5, 2, 6);
    p->addMemo("Memo10", "", 11, 2, 3);

    // A separate grid, so that the narrow score boxes don't set the column widths of the whole
    // page. It has no parent until addLayout hands it to the page's grid.
    auto* scores = new QGridLayout;
    scores->setHorizontalSpacing(3);
    scores->setVerticalSpacing(2);
    const EditRow columns[2][7] = {
        {{"Edit98", "Tech Level"}, {"Edit116", "Spatial Age"}, {"Edit97", "Militancy"}, {"Edit107", "Determination"},
         {"Edit106", "Racial tolerance"}, {"Edit105", "Progressivness"}, {"Edit108", "Loyalty"}},
        {{"Edit104", "Social cohesion"}, {"Edit96", "Art"}, {"Edit115", "Individualism"}, {"Edit103", "Body"},
         {"Edit102", "Mind"}, {"Edit101", "Speed"}, {nullptr, nullptr}},
    };
    for (int c = 0; c < 2; ++c) {
        // The null name ends the shorter second column after six scores. The fixed width of 36
        // also overrides the larger minimum set by makeEdit.
        for (int r = 0; r < 7 && columns[c][r].name; ++r) {
            p->addEditIn(scores, columns[c][r].name, columns[c][r].label, r, c)->setFixedWidth(36);
        }
    }
    auto* empire = new QPushButton("Empire Infos", p->group());
    empire->setObjectName("Button10");
    // Fills the cell left free by the shorter column: row 6, grid columns 2 and 3, which are label
    // and box of the second score column.
    scores->addWidget(empire, 6, 2, 1, 2);
    scores->setColumnStretch(4, 1);
    // The race's forces in the room right of the scores.
    auto* forces = new QPlainTextEdit(p->group());
    forces->setObjectName("MemoForces");
    forces->setReadOnly(true);
    forces->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both directions ignored the list takes the height of the seven score rows and the width
    // left over, and never pushes the scores apart.
    forces->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    forces->setToolTip("Forces (raised by Marchant)");
    scores->addWidget(forces, 0, 4, 7, 1);
    // These are grid columns, not page columns: 2 to 5 are the second and third page columns. The
    // seven rows 14 to 20 end level with the history pane.
    p->grid()->addLayout(scores, 14, 2, 7, 4);
    // Under the first column, beside the character scores.
    AddHistoryPane(p, 16, 1, 5);

    Fit(p, "Edit91", "Totally alien");
    Fit(p, "Edit84", "Silicon non-crystalline");
    Fit(p, "Edit88", "External budding");
    Fit(p, "Edit90", "Cellulose-skinned");
    Fit(p, "Edit89", "Computer Oligarchy");
    Fit(p, "Edit119", "Philosophical atheism (H)");
    Fit(p, "Edit94", "Randomly motted");
    FitList(p, "Memo7", "Ultrasonic communication");
    FitList(p, "Memo6", "1 -Dual-purpose arm/legs");
    return p;
}

BrowserPage* MakeColonyPage(QWidget* parent) {
    auto* p = new BrowserPage("Colony", "Colony", parent);
    AddColumn(p, 0, 0,
              {{"Edit120", "Colony Id"}, {"Edit121", "World Id"}, {"Edit122", "World type"},
               {"Edit123", "Colony class"}, {"Edit124", "Colonists race"}, {"Edit125", "Allegiance"},
               {"Edit134", "Government"}, {"Edit127", "Population"}, {"Edit135", "Natives Pop"},
               {"Edit126", "Colony Age"}});
    AddColumn(p, 1, 0,
              {{"Edit128", "Starport"}, {"Edit130", "GWP"}, {"Edit129", "Military power"},
               {"Edit136", "Major Export"}, {"Edit137", "Major Import"}, {"Edit131", "Law"}, {"Edit132", "Stability"},
               {"Edit133", "Crime"}});
    // The facilities list runs on under the second column, so that the race boxes have the
    // width of a long name and its race number.
    p->addMemo("Memo13", "Facilities", 8, 1, 3);
    // The ten boxes at the left end at row 9 and the eight at the right at row 7, so the lists
    // start at different rows. This one and the trade list both end at row 14, above the hint.
    p->addMemo("MemoGarrison", "Garrison and defences", 10, 0, 5);
    p->addMemo("TradeMemo", "Trade", 11, 1, 4);
    Fit(p, "Edit124", kLongRaceLabel);
    Fit(p, "Edit125", kLongRaceLabel);
    // Shown only for a sector without colonies: why, and the way to build them.
    auto* hint = new QLabel(QString::fromStdString(NoColoniesReason()), p->group());
    hint->setObjectName("ColonyHint");
    hint->setWordWrap(true);
    // The hint and the button start hidden, and a grid gives hidden widgets no room, so a sector
    // with colonies shows no gap at rows 15 and 16.
    hint->hide();
    p->grid()->addWidget(hint, 15, 0, 1, 6);
    p->addButton("BuildColoniesBtn", "Build civilisations with Polisium", 16, 0)->hide();
    AddHistoryPane(p, 17, 2);
    Fit(p, "Edit136", "Exotic natural resource");
    Fit(p, "Edit137", "Exotic natural resource");
    FitList(p, "Memo13", "Military Academy");
    return p;
}

// The window flag makes this a window of its own even with a parent, which still owns and deletes
// it.
EmpireWindow::EmpireWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("TForm1");
    setWindowTitle("Empire Browser");
    QFont f = font();
    f.setBold(false);
    f.setPointSize(8);
    setFont(f);
    resize(440, 363);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new BrowserPage("Empire", "", this);
    layout->addWidget(page_);
    // A child of the window and not of the page, so BrowserPage::apply doesn't reach it and
    // EmpireWindow::apply has to fill it.
    RaceName = new QLabel(this);
    RaceName->setObjectName("RaceName");
    RaceName->setContentsMargins(8, 0, 8, 6);
    layout->addWidget(RaceName);
    AddColumn(page_, 0, 0,
              {{"Edit1", "Race"}, {"Edit2", "Military power"}, {"Edit3", "Economic power"}, {"Edit11", "Trade bonus"},
               {"Edit4", "Planets"}, {"Edit5", "Captive planets"}, {"Edit6", "Moons"},
               {"Edit7", "Subjugated planets"}, {"Edit12", "Indep. colonies"}});
    AddColumn(page_, 1, 0,
              {{"Edit8", "Native population"}, {"Edit9", "Captive population"}, {"Edit10", "Subjects population"},
               {"Edit13", "Indep. population"}});
    // Starts below the four population boxes; the label takes row 4 and the list rows 5 to 8,
    // level with the ninth box at the left.
    page_->addMemo("Memo1", "Relations", 4, 1, 5);
}

void EmpireWindow::apply(const PageView& view) {
    page_->apply(view);
    const std::string name = view.box("RaceName");
    // Without a name the whole line is cleared, so no bare "Race: " is left standing.
    RaceName->setText(name.empty() ? QString() : "Race: " + QString::fromStdString(name));
}
