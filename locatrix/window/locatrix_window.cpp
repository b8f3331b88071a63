/*
 * Builds the sector search window and carries data between its widgets and the search code. Edits
 * in the form go through composeQuery into one line of query text; runQuery parses that text, runs
 * it on the open index and hands the rows to ResultModel, which the export, the map and the
 * double-click read back. openSector loads the index in two stages: a first part at once, the rest
 * on another thread, which ensureParts waits for when a query needs it. The model holds a bare
 * pointer to the index, so it must be emptied before the index is replaced. queryTyped_ decides
 * whether form or typed text has the say.
 */
#include "locatrix/window/locatrix_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <fstream>
#include <sstream>

#include "common/atomic_file.h"
#include "common/errors.h"
#include "display/texts.h"
#include "locatrix/search/tables_out.h"
#include "sector/block_reader.h"
#include "sector/codes.h"
#include "sector/sector_base.h"
#include "starmap/map_widget.h"
#include "ui/progress_pump.h"
#include "ui/sector_chooser.h"
#include "ui/ui_services.h"

using namespace locatrix;

namespace {

// Both directions go through UTF-8, the encoding fromStdString and toStdString use, so names with
// accents survive the trip between the widgets and the search code.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The map's points straight from the index: the sector is read once.
SectorMap MapOf(const SectorIndex& ix) {
    SectorMap map;
    const auto n = static_cast<size_t>(ix.systemCount());
    map.systems.resize(n);
    for (size_t s = 0; s < n; ++s) {
        // Systems keep their index positions here, so a system number from a search row or a route
        // hop can be used directly as an index into map.systems, as Focus does.
        MapSystem& m = map.systems[s];
        m.x = ix.x[s], m.y = ix.y[s], m.z = ix.z[s];
        m.type = ix.starType[s][0];
        // A system recorded with 0 stars is drawn as having 1; larger counts pass unchanged.
        m.stars = std::max<uint8_t>(1, ix.starCount[s]);
    }
    // A negative system number means the race has no system to mark, so it gets no home on the
    // map.
    for (int32_t s : ix.raceSystem)
        if (s >= 0) map.homes.push_back(s);
    // The moons may not be read yet: a colony's moon is looked up in its file.
    BlockReader<MoonRecord> moons(ix.base + MoonRecord::kExtension, 1);
    // Gives the system of a moon, or -1 if its record cannot be had. With the moons held in memory
    // the index answers; otherwise the one record is read and its planet leads to the system.
    // openSector draws the map before the moons are adopted, so it takes the second way.
    auto systemOfMoon = [&](int32_t m) {
        if (ix.held.moons) return ix.systemOfMoon(m);
        const auto moon = moons.at(m);
        return moon ? ix.systemOfPlanet(moon->planet_id) : -1;
    };
    // A colony's world_id counts moons or planets depending on world_kind, so the kind must be
    // checked before the number is looked up. Colonies whose system comes out negative are left
    // off the map.
    for (const ColonyRecord& c : ix.colonies) {
        const int32_t s = c.world_kind == world_kind::kMoon ? systemOfMoon(c.world_id) : ix.systemOfPlanet(c.world_id);
        if (s >= 0) map.colonies.push_back({s, c.race_id});
    }
    // minmax_element on an empty range returns the end iterator, which must not be dereferenced; a
    // sector without systems keeps the map's initial bounds.
    if (n > 0) {
        auto [x0, x1] = std::minmax_element(ix.x.begin(), ix.x.end());
        auto [y0, y1] = std::minmax_element(ix.y.begin(), ix.y.end());
        auto [z0, z1] = std::minmax_element(ix.z.begin(), ix.z.end());
        map.minX = *x0, map.maxX = *x1, map.minY = *y0, map.maxY = *y1, map.minZ = *z0, map.maxZ = *z1;
    }
    return map;
}

// Centres the map on the systems and zooms so that they fill it, whatever the view's angle.
void Focus(StarMapCanvas& canvas, const SectorMap& map, const std::vector<int32_t>& systems) {
    // With nothing to show, the camera stays where it is; going on would compute a centre and span
    // from the untouched starting limits below.
    if (systems.empty()) return;
    // The limits start inside out, so the first system replaces both of them on each axis.
    Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (int32_t s : systems) {
        const Vec3 c = ::Cell(map.systems[static_cast<size_t>(s)]);
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    Camera& camera = canvas.movedCamera();
    camera.centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    // The diagonal of the bounding box is the longest distance between any two points in it, so
    // the systems fit at every rotation. Example: extents of 3, 4 and 0 pc give 5, plus 8 makes
    // 13, and a view whose smaller side is 650 gets a scale of 50. The margin also keeps the span
    // at 8 for a single system, where the division would otherwise be by zero.
    const double span = std::hypot(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z) + 8;  // a margin of 4 pc
    camera.scale = std::min(camera.width, camera.height) / span;
    canvas.invalidate();
}

// The position in this array is also the index in SubjectCombo: buildForm adds the labels in this
// order and composeQuery uses the combo's index to pick the subject. Reordering the entries also
// changes which one buildForm preselects, as it does so by number.
const std::array<std::pair<const char*, Subject>, 5> kSubjectChoices{{
    {"Systems", Subject::Systems},
    {"Planets and belts", Subject::Planets},
    {"Moons", Subject::Moons},
    {"Planets and moons", Subject::Worlds},
    {"Races", Subject::Races},
}};

// A drop-down of the long, scrolled form: the mouse wheel changes it only once it has been
// clicked or tabbed into, so scrolling the form never changes a choice under the pointer.
class FormCombo : public QComboBox {
public:
    // StrongFocus takes focus by click and Tab but not by wheel. Under a policy that includes the
    // wheel, turning it would give the box focus first and defeat the test in wheelEvent.
    FormCombo() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* e) override {
        if (!hasFocus()) {
            e->ignore();  // the form scrolls instead
            return;
        }
        QComboBox::wheelEvent(e);
    }
};

// Turns a field's key into a widget name: a key "a.b" gives "Field_a_b". buildForm appends "_from"
// and "_to" for the two boxes of a range.
QString ObjectName(const FieldDef& f) {
    QString name = Q(std::string(f.key));
    name.replace('.', '_');
    return "Field_" + name;
}

}  // namespace

// Swaps the whole content inside one model reset, so views drop their old indexes before they ask
// for new cells. ix is borrowed, not owned: it must stay alive until the next call. Passing
// nullptr with an empty query and result empties the table, as openSector does before it frees the
// old index.
void ResultModel::set(const SectorIndex* ix, Query query, SearchResult result) {
    beginResetModel();
    ix_ = ix;
    query_ = std::move(query);
    result_ = std::move(result);
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent gets 0. The row count is capped because
    // Qt counts rows in an int, while the result may hold more.
    return parent.isValid() ? 0 : static_cast<int>(std::min<size_t>(result_.rows.size(), INT32_MAX));
}
int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(result_.columns.size());
}

// Cell texts are computed on each request and not stored, so large results cost little until they
// are scrolled into view. With no index set there is nothing to compute from, and each role gets
// an empty value.
QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!ix_ || !index.isValid()) return {};
    const Row& row = result_.rows[static_cast<size_t>(index.row())];
    const Column& column = result_.columns[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole) return Q(CellOf(*ix_, query_, row, column).text);
    if (role == Qt::TextAlignmentRole) {
        // Numeric cells are aligned right; a NaN number marks a cell that is text. The Kind column
        // stays left-aligned even when its cells carry a number.
        const bool number = !std::isnan(CellOf(*ix_, query_, row, column).number) && column.kind != ColumnKind::Kind;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Row labels are the place in the current order, starting at 1, so after a sort they number
    // the rows anew and do not follow them.
    if (orientation == Qt::Vertical) return section + 1;
    return Q(result_.columns[static_cast<size_t>(section)].header);
}

// Reorders result_.rows itself, with no proxy model between, so a view row is the same number in
// result(). openRow and exportCsv rely on this. The test for a negative column matters: the window
// resets the sort indicator to -1 to mean unsorted, and the view passes that on as a sort request.
void ResultModel::sort(int column, Qt::SortOrder order) {
    if (!ix_ || column < 0 || column >= columnCount()) return;
    beginResetModel();
    SortRows(*ix_, query_, result_.columns[static_cast<size_t>(column)], order == Qt::DescendingOrder, result_.rows);
    endResetModel();
}

LocatrixWindow::LocatrixWindow(UiServices& ui, QWidget* parent)
    : QMainWindow(parent), ui_(ui), model_(new ResultModel(this)) {
    setObjectName("LocatrixWindow");
    setWindowTitle("Locatrix");
    // Kept as a replaceable function so that a caller can put another way of starting programs in
    // its place; the default starts the program detached, so it outlives this window.
    startProgram = [](const QString& program, const QStringList& args, const QString& dir) {
        QProcess::startDetached(program, args, dir);
    };
    auto* central = new QWidget;
    auto* root = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Sector:"));
    SectorEdit = new QLineEdit;
    SectorEdit->setObjectName("SectorEdit");
    SectorEdit->setReadOnly(true);
    top->addWidget(SectorEdit, 1);
    OpenButton = new QPushButton("Open...");
    OpenButton->setObjectName("OpenButton");
    top->addWidget(OpenButton);
    root->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal);
    auto* scroll = new QScrollArea;
    scroll->setWidget(buildForm());
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(430);
    split->addWidget(scroll);

    auto* middle = new QWidget;
    auto* ml = new QVBoxLayout(middle);
    ml->setContentsMargins(0, 0, 0, 0);
    auto* queryRow = new QHBoxLayout;
    queryRow->addWidget(new QLabel("Query:"));
    QueryEdit = new QLineEdit;
    QueryEdit->setObjectName("QueryEdit");
    queryRow->addWidget(QueryEdit, 1);
    SearchButton = new QPushButton("Search");
    SearchButton->setObjectName("SearchButton");
    SearchButton->setDefault(true);
    queryRow->addWidget(SearchButton);
    ClearButton = new QPushButton("Clear");
    ClearButton->setObjectName("ClearButton");
    queryRow->addWidget(ClearButton);
    ml->addLayout(queryRow);
    FormNote = new QLabel;
    FormNote->setObjectName("FormNote");
    FormNote->setWordWrap(true);
    FormNote->hide();
    ml->addWidget(FormNote);

    ResultTable = new QTableView;
    ResultTable->setObjectName("ResultTable");
    ResultTable->setModel(model_);
    // Enabling sorting asks the model for a sort at once. No index is set yet, so
    // ResultModel::sort returns without doing anything.
    ResultTable->setSortingEnabled(true);
    ResultTable->horizontalHeader()->setSortIndicatorShown(true);
    ResultTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ResultTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ResultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ml->addWidget(ResultTable, 3);

    auto* resultRow = new QHBoxLayout;
    CountLabel = new QLabel("No search yet");
    CountLabel->setObjectName("CountLabel");
    resultRow->addWidget(CountLabel, 1);
    MapButton = new QPushButton("Show on map");
    MapButton->setObjectName("MapButton");
    resultRow->addWidget(MapButton);
    ExportButton = new QPushButton("Export CSV...");
    ExportButton->setObjectName("ExportButton");
    resultRow->addWidget(ExportButton);
    ml->addLayout(resultRow);
    ml->addWidget(buildRouteBox(), 2);
    split->addWidget(middle);

    Map = new StarMapView;
    Map->setObjectName("Map");
    Map->setMinimumWidth(440);
    split->addWidget(Map);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 2);
    root->addWidget(split, 1);
    setCentralWidget(central);

    connect(OpenButton, &QPushButton::clicked, this, [this] { chooseSector(); });
    connect(SearchButton, &QPushButton::clicked, this, [this] { runQuery(); });
    connect(QueryEdit, &QLineEdit::returnPressed, this, [this] { runQuery(); });
    // textEdited fires for the user's typing but not for setText, so the text composeQuery writes
    // here does not count as typed. With textChanged the form would lock itself out after its
    // first edit.
    connect(QueryEdit, &QLineEdit::textEdited, this, [this] {
        queryTyped_ = true;
        FormNote->setText("The query is typed by hand: the form leaves it alone until Search fills the form from it.");
        FormNote->show();
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] { clearForm(); });
    connect(ExportButton, &QPushButton::clicked, this, [this] { exportCsv(); });
    connect(MapButton, &QPushButton::clicked, this, [this] { showOnMap(); });
    connect(RouteButton, &QPushButton::clicked, this, [this] { findRoute(); });
    connect(ResultTable, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { openRow(i.row()); });
    // The first click on a system fills From if it is empty; later clicks go to To, each replacing
    // the one before. Negative numbers are ignored.
    Map->canvas()->onSystemClicked = [this](int32_t s) {
        if (s >= 0) (FromEdit->text().isEmpty() ? FromEdit : ToEdit)->setText(QString::number(s));
    };
    // Comes last because it reads the form's boxes and writes QueryEdit, and all of them must
    // exist by now. It gives the query line the text for the form's initial state.
    composeQuery();
}

LocatrixWindow::~LocatrixWindow() { stopReadingRest(); }

// Ends the background read before its future and flag are replaced or destroyed. The flag goes up
// first, since it asks the reader to stop, and then the wait begins. wait() is used and not get(),
// so an error from a read that nobody needs any more is not thrown here. Calling it with no read
// under way does nothing harmful: both members are tested first.
void LocatrixWindow::stopReadingRest() {
    if (cancelRest_) cancelRest_->store(true);
    if (rest_.valid()) rest_.wait();
    rest_ = {};
    cancelRest_.reset();
}

void LocatrixWindow::chooseSector() {
    if (const auto chosen = ui::ChooseSector(ui_, ui::SectorTitle("search"))) openSector(*chosen);
}

// Returns true at once if the index already covers the need, or if no sector is open, which
// callers check for themselves. Otherwise rest_ tells the state: valid means the rest is still
// being read or waits to be adopted; not valid, with parts lacking, means an earlier attempt
// failed and used the future up.
bool LocatrixWindow::ensureParts(const IndexParts& need) {
    if (!index_ || index_->held.covers(need)) return true;
    if (!rest_.valid()) {
        ui_.message("Error", "The moons of this sector could not be read: open it again.");
        return false;
    }
    // A wait of zero seconds only asks whether the result is there, so the cursor and the count
    // label change just when there is something to wait for. The label's text is put back
    // afterwards.
    if (rest_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        WaitCursor wait;
        const QString shown = CountLabel->text();
        CountLabel->setText("Reading the moons and working out the verdicts...");
        ui::RepaintUntilReady(rest_);
        CountLabel->setText(shown);
    }
    try {
        // get() rethrows an IoError from the reading thread here, on the window's thread, where a
        // message can be shown. It empties the future in either case, so the rest is adopted at
        // most once and a later call after a failure ends in the message above.
        AdoptRest(*index_, rest_.get());
    } catch (const IoError& e) {
        ui_.message("Error", QString::fromUtf8(e.what()));
        return false;
    }
    cancelRest_.reset();
    return true;
}

// Lays out one row per entry of Fields() and records each input in fieldBoxes. A range adds two
// neighbouring entries with the same id, "from" before "to"; composeQuery and fillForm step over
// them as a pair, so nothing may be put between them.
QWidget* LocatrixWindow::buildForm() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    int row = 0;
    grid->addWidget(new QLabel("Find:"), row, 0);
    SubjectCombo = new FormCombo;
    SubjectCombo->setObjectName("SubjectCombo");
    for (const auto& [label, subject] : kSubjectChoices) SubjectCombo->addItem(label);
    SubjectCombo->setCurrentIndex(1);
    grid->addWidget(SubjectCombo, row++, 1, 1, 2);
    // Connected after the items and the initial choice are set, because both change the index.
    // composeQuery would otherwise run while most of the boxes it reads, and QueryEdit, have not
    // been created.
    connect(SubjectCombo, &QComboBox::currentIndexChanged, this, [this] { composeQuery(); });

    // Boxes made here rewrite the query as the user types. Since textEdited ignores setText and
    // clear, fillForm and clearForm can change them without setting off composeQuery.
    auto lineEdit = [this](const QString& name, const QString& hint) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setPlaceholderText(hint);
        connect(e, &QLineEdit::textEdited, this, [this] { composeQuery(); });
        return e;
    };
    std::optional<Scope> lastScope;
    for (const FieldDef& f : Fields()) {
        // A heading is added whenever the scope differs from the previous field's, so fields of
        // one scope must stand together in Fields() or their heading appears twice. The scope's
        // numeric value indexes kHeads, which therefore has to follow the enum's order.
        if (lastScope != f.scope) {
            static constexpr const char* kHeads[] = {"System", "World", "Native race"};
            auto* head = new QLabel(QString("<b>%1</b>").arg(kHeads[static_cast<int>(f.scope)]));
            grid->addWidget(head, row++, 0, 1, 3);
            lastScope = f.scope;
        }
        grid->addWidget(new QLabel(QString::fromUtf8(f.label.data(), static_cast<int>(f.label.size())) + ":"), row, 0);
        const QString name = ObjectName(f);
        switch (f.kind) {
            case ValueKind::Range: {
                auto* from = lineEdit(name + "_from", "from");
                auto* to = lineEdit(name + "_to", "to");
                grid->addWidget(from, row, 1);
                grid->addWidget(to, row, 2);
                fieldBoxes.emplace_back(f.id, from);
                fieldBoxes.emplace_back(f.id, to);
                break;
            }
            case ValueKind::Flag:
            case ValueKind::Codes: {
                // Flag and code fields with a fixed set of choices get a drop-down; the others get
                // a text box whose hint shows the form of the list expected.
                if (!IsChoiceField(f)) {
                    auto* e = lineEdit(name, f.id == FieldId::ColonyOwner ? "race numbers, commas between"
                                       : f.id == FieldId::StarClass  ? "V, III, Ia…"
                                                                     : "names, commas between");
                    grid->addWidget(e, row, 1, 1, 2);
                    fieldBoxes.emplace_back(f.id, e);
                    break;
                }
                auto* c = new FormCombo;
                c->setObjectName(name);
                for (const std::string& choice : ChoicesOf(f)) c->addItem(Q(choice));
                // As with the subject, the connection follows the items: adding the first one
                // moves the index from -1 to 0 and would signal a change.
                connect(c, &QComboBox::currentIndexChanged, this, [this] { composeQuery(); });
                grid->addWidget(c, row, 1, 1, 2);
                fieldBoxes.emplace_back(f.id, c);
                break;
            }
            case ValueKind::Text: {
                auto* e = lineEdit(name, "part of the name");
                grid->addWidget(e, row, 1, 1, 2);
                fieldBoxes.emplace_back(f.id, e);
                break;
            }
        }
        ++row;
    }
    grid->addWidget(new QLabel("<b>Distance</b>"), row++, 0, 1, 3);
    grid->addWidget(new QLabel("Within (pc):"), row, 0);
    WithinRadiusEdit = lineEdit("WithinRadiusEdit", "R");
    WithinPlaceEdit = lineEdit("WithinPlaceEdit", "system:N or X,Y,Z");
    grid->addWidget(WithinRadiusEdit, row, 1);
    grid->addWidget(WithinPlaceEdit, row++, 2);
    grid->addWidget(new QLabel("Nearest:"), row, 0);
    NearestCountEdit = lineEdit("NearestCountEdit", "N");
    NearestPlaceEdit = lineEdit("NearestPlaceEdit", "system:N or X,Y,Z");
    grid->addWidget(NearestCountEdit, row, 1);
    grid->addWidget(NearestPlaceEdit, row++, 2);
    // The empty row after the last one takes all spare height, which keeps the rows above packed
    // at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* LocatrixWindow::buildRouteBox() {
    auto* group = new QGroupBox("Route");
    auto* l = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    // Unlike the form's boxes, these are not connected to composeQuery: the route's ends and jump
    // are no part of the query, and Clear leaves them as they are.
    auto edit = [](const QString& name, const QString& hint) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setPlaceholderText(hint);
        return e;
    };
    row->addWidget(new QLabel("From:"));
    row->addWidget(FromEdit = edit("FromEdit", "system"));
    row->addWidget(new QLabel("To:"));
    row->addWidget(ToEdit = edit("ToEdit", "system"));
    row->addWidget(new QLabel("Jump (pc):"));
    row->addWidget(JumpEdit = edit("JumpEdit", "J"));
    JumpEdit->setText("3");
    // Room for a record number of seven digits or a short name.
    for (QLineEdit* e : {FromEdit, ToEdit}) e->setMinimumWidth(fontMetrics().horizontalAdvance("00000000") + 16);
    JumpEdit->setMaximumWidth(90);
    RouteButton = new QPushButton("Find route");
    RouteButton->setObjectName("RouteButton");
    row->addWidget(RouteButton);
    row->addStretch(1);
    l->addLayout(row);
    // On a line of its own, so that the route box fits a narrow window whole.
    ThroughBox = new QCheckBox("Only through systems matching the query");
    ThroughBox->setObjectName("ThroughBox");
    LanesBox = new QCheckBox("Prefer trade lanes");
    LanesBox->setObjectName("LanesBox");
    LanesBox->setToolTip("Jumps along the sector's trade lanes count for less, main lanes least");
    auto* choices = new QHBoxLayout;
    choices->addWidget(ThroughBox);
    choices->addWidget(LanesBox);
    choices->addStretch(1);
    l->addLayout(choices);
    RouteLabel = new QLabel;
    RouteLabel->setObjectName("RouteLabel");
    l->addWidget(RouteLabel);
    RouteTable = new QTableWidget;
    RouteTable->setObjectName("RouteTable");
    RouteTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RouteTable->verticalHeader()->hide();
    RouteTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    l->addWidget(RouteTable, 1);
    return group;
}

// Drops the typed state first, since composeQuery returns early while it is set. The drop-downs
// may call composeQuery during the loop with the form half cleared; the call at the end writes the
// final text. The chosen subject is kept, as SubjectCombo is not in fieldBoxes.
void LocatrixWindow::clearForm() {
    queryTyped_ = false;
    FormNote->hide();
    for (auto& [id, w] : fieldBoxes) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(0);
    }
    for (QLineEdit* e : {WithinRadiusEdit, WithinPlaceEdit, NearestCountEdit, NearestPlaceEdit}) e->clear();
    composeQuery();
}

void LocatrixWindow::fillForm(const QString& query) {
    const FormFill fill = FormFromQuery(S(query));
    {
        // setCurrentIndex signals a change even when called from code, so the drop-downs are muted
        // while they are filled; otherwise composeQuery could overwrite the query from a
        // half-filled form. The blockers release them at the end of this block.
        std::vector<QSignalBlocker> quiet;
        for (QObject* o : findChildren<QComboBox*>()) quiet.emplace_back(o);
        for (size_t i = 0; i < kSubjectChoices.size(); ++i)
            if (kSubjectChoices[i].second == fill.form.subject) SubjectCombo->setCurrentIndex(static_cast<int>(i));
        // Visits every field, not just those in the query, so that a box left over from an earlier
        // query is emptied. If a field has several entries, the last one is shown.
        for (size_t i = 0; i < fieldBoxes.size(); ++i) {
            const auto& [id, w] = fieldBoxes[i];
            const FormEntry* entry = nullptr;
            for (const FormEntry& e : fill.form.entries)
                if (e.field == id) entry = &e;
            const std::string first = entry ? entry->first : "", second = entry ? entry->second : "";
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                // findText gives -1 for a text that is not among the choices, and for a field
                // without an entry unless a choice is empty; both then show the first choice.
                c->setCurrentIndex(std::max(0, c->findText(Q(first))));
            } else {
                static_cast<QLineEdit*>(w)->setText(Q(first));
                // Advancing i here fills the "to" box and also keeps the loop from treating it as
                // a field of its own.
                if (Field(id).kind == ValueKind::Range) static_cast<QLineEdit*>(fieldBoxes[++i].second)->setText(Q(second));
            }
        }
        WithinRadiusEdit->setText(Q(fill.form.withinRadius));
        WithinPlaceEdit->setText(Q(fill.form.withinPlace));
        NearestCountEdit->setText(Q(fill.form.nearestCount));
        NearestPlaceEdit->setText(Q(fill.form.nearestPlace));
    }
    // The form now holds the whole query, so it may take over again: the next edit in it rewrites
    // the query line. Until then the typed text stays as it was.
    if (fill.unshown.empty()) {
        queryTyped_ = false;
        FormNote->hide();
        return;
    }
    // The form would lose these words: it leaves the typed query alone until Clear.
    QString words;
    for (const std::string& w : fill.unshown) words += (words.isEmpty() ? "" : " ") + Q(w);
    FormNote->setText("The form has no place for " + words + ": it shows the rest of the query and leaves the "
                      "typed query alone until Clear.");
    FormNote->show();
}

void LocatrixWindow::composeQuery() {
    if (queryTyped_) return;  // the typed query stays; FormNote says so
    FormState form;
    // An index of -1, a drop-down with nothing selected, is read as the first subject.
    form.subject = kSubjectChoices[static_cast<size_t>(std::max(0, SubjectCombo->currentIndex()))].second;
    for (size_t i = 0; i < fieldBoxes.size(); ++i) {
        const auto& [id, w] = fieldBoxes[i];
        auto text = [](QWidget* box) {
            if (auto* e = qobject_cast<QLineEdit*>(box)) return S(e->text());
            return S(static_cast<QComboBox*>(box)->currentText());
        };
        if (Field(id).kind == ValueKind::Range) {
            // Reads the "to" box from the next entry, then skips it. An entry is added for each
            // field even when its boxes are empty; leaving out what is blank is up to
            // ComposeQuery.
            form.entries.push_back({id, text(w), text(fieldBoxes[i + 1].second)});
            ++i;
        } else {
            form.entries.push_back({id, text(w), ""});
        }
    }
    form.withinRadius = S(WithinRadiusEdit->text()), form.withinPlace = S(WithinPlaceEdit->text());
    form.nearestCount = S(NearestCountEdit->text()), form.nearestPlace = S(NearestPlaceEdit->text());
    QueryEdit->setText(Q(ComposeQuery(form)));
}

bool LocatrixWindow::openSector(const QString& path) {
    const std::string base = SectorBaseOf(S(path));
    try {
        WaitCursor wait;
        // What the first view shows comes first; the moons and the verdicts follow on another
        // thread, and a query that needs them waits for them.
        const IndexParts first{false, false};
        // Read into a local first: if this throws, the sector already open, its results and its
        // background read are untouched.
        auto ix = std::make_unique<SectorIndex>(OpenSectorIndex(base, first));
        // The order of these steps matters. The old reader is stopped before its future and flag
        // are overwritten, and the model lets go of the old index before the assignment to index_
        // destroys it.
        stopReadingRest();
        model_->set(nullptr, {}, {});
        index_ = std::move(ix);
        cancelRest_ = std::make_shared<std::atomic<bool>>(false);
        // The thread gets copies of all it uses, including the planet count, and does not touch
        // index_, which the window goes on using. Its own share in the flag keeps that alive after
        // cancelRest_ is reset.
        rest_ = std::async(std::launch::async, [base, first, planets = index_->planets.size(), cancel = cancelRest_] {
            return ReadIndexRest(base, first, planets, cancel.get());
        });
        Map->setMap(MapOf(*index_), base);
    } catch (const IoError& e) {
        ui_.message("Error", QString::fromUtf8(e.what()));
        return false;
    }
    SectorEdit->setText(Q(base));
    // The moon count comes from moonRecords, since the moons themselves have not been adopted yet.
    CountLabel->setText(QString("%1 systems, %2 planets, %3 moons, %4 races")
                            .arg(index_->systemCount())
                            .arg(index_->planets.size())
                            .arg(index_->moonRecords)
                            .arg(index_->races.size()));
    // The listed route belongs to the sector before, whose system numbers mean nothing in this
    // one.
    RouteTable->clear();
    RouteTable->setRowCount(0);
    RouteLabel->clear();
    return true;
}

bool LocatrixWindow::runQuery() {
    if (!index_) {
        ui_.message("Error", "Open a sector first.");
        return false;
    }
    // Everything that can fail comes before the model is touched, so after an error the table
    // still shows the previous results.
    Parsed parsed = ParseQuery(S(QueryEdit->text()));
    if (parsed.error) {
        ui_.message("Error", Q(parsed.error->message()));
        return false;
    }
    if (queryTyped_) fillForm(QueryEdit->text());  // the form says what the table shows
    // Asked for after parsing, because only the parsed query tells which parts it needs. A query
    // on systems alone may thus run while the moons are still being read.
    if (!ensureParts(PartsFor(*parsed.query))) return false;
    SearchResult result;
    {
        WaitCursor wait;
        result = RunQuery(*index_, *parsed.query);
    }
    if (!result.error.empty()) {
        ui_.message("Error", Q(result.error));
        return false;
    }
    // Taken now because result is moved into the model on the next line.
    const size_t n = result.rows.size();
    model_->set(index_.get(), std::move(*parsed.query), std::move(result));
    // The rows arrive in the search's own order, so the arrow from an earlier sort is removed; -1
    // stands for no column.
    ResultTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ResultTable->resizeColumnsToContents();
    CountLabel->setText(n == 1 ? QString("1 result") : QString("%1 results").arg(n));
    return true;
}

void LocatrixWindow::exportCsv() {
    // Tests the columns and not the rows: a search that found nothing still has a result to export
    // if it has columns.
    if (!index_ || model_->result().columns.empty()) {
        ui_.message("Error", "Search first: there are no results to export.");
        return;
    }
    auto chosen = ui_.chooseSave("Export results", "CSV files (*.csv)|*.csv", "csv", "../log", "results.csv");
    if (!chosen) return;
    std::ostringstream csv;
    // Takes the query and rows from the model, not from the query line, so the file matches the
    // table, with its current sorting, even if the text has been edited since.
    WriteResultCsv(csv, *index_, model_->query(), model_->result());
    try {
        WriteFileAtomically(S(chosen->path), csv.str());
    } catch (const IoError& e) {
        ui_.message("Error", QString::fromUtf8(e.what()));
    }
}

void LocatrixWindow::showOnMap() {
    if (!index_) return;
    std::vector<int32_t> systems;
    for (const Row& row : model_->result().rows)
        if (const int32_t s = SystemOfRow(*index_, row); s >= 0) systems.push_back(s);
    // Several rows can lie in one system, for instance planets of the same star. unique removes
    // only neighbouring repeats, so the list is sorted first: 7, 3, 7 becomes 3, 7, 7 and then 3,
    // 7.
    std::sort(systems.begin(), systems.end());
    systems.erase(std::unique(systems.begin(), systems.end()), systems.end());
    // Focus reads the list, so it has to come before the move that gives the list away.
    Focus(*Map->canvas(), Map->map(), systems);
    Map->canvas()->setHighlighted(std::move(systems));
}

bool LocatrixWindow::findRoute() {
    if (!index_) {
        ui_.message("Error", "Open a sector first.");
        return false;
    }
    bool okJump = false;
    // A record number, or a name whatever its case and accents.
    const SystemChoice fromChoice = ChooseSystem(*index_, S(FromEdit->text().trimmed()));
    const SystemChoice toChoice = ChooseSystem(*index_, S(ToEdit->text().trimmed()));
    const double jump = JumpEdit->text().trimmed().toDouble(&okJump);
    for (const SystemChoice* end : {&fromChoice, &toChoice}) {
        if (end->system < 0) {
            ui_.message("Error", Q("From and To are systems by record number or name: " + end->error + "."));
            return false;
        }
    }
    const int from = fromChoice.system, to = toChoice.system;
    // Written as !(jump > 0) so that NaN is refused too; a test for jump <= 0 would let it
    // through.
    if (!okJump || !(jump > 0)) {
        ui_.message("Error", "The jump must be more than 0 parsecs.");
        return false;
    }
    std::optional<Query> through;
    if (ThroughBox->isChecked()) {
        // Uses the query line as it stands now, which may differ from the search the table shows.
        Parsed parsed = ParseQuery(S(QueryEdit->text()));
        if (parsed.error) {
            ui_.message("Error", Q(parsed.error->message()));
            return false;
        }
        through = std::move(parsed.query);
        if (!ensureParts(PartsFor(*through, true))) return false;
    }
    std::optional<Lanes> lanes;
    std::string lanesNote;
    // Without trade worlds lanes stays empty, FindRoute gets a null pointer, and the note tells
    // the user why the preference had no effect.
    if (LanesBox->isChecked()) {
        if (index_->tradeWorlds.empty())
            lanesNote = "; the sector has no current trade (polisium computes it), so the route is the shortest";
        else
            lanes = LanesOf(index_->tradeLanes);
    }
    Route route;
    {
        WaitCursor wait;
        route = FindRoute(*index_, from, to, jump, through ? &*through : nullptr, lanes ? &*lanes : nullptr);
    }
    // The old route goes only once the inputs have passed their checks; a mistyped system or jump
    // leaves it on view. clear() also removes the header labels, which is why they are set again
    // below.
    RouteTable->clear();
    RouteTable->setRowCount(0);
    if (!route.error.empty()) {
        RouteLabel->setText(Q(route.error));
        Map->canvas()->setRoute({});
        return false;
    }
    const auto headers = RouteHeaders();
    const auto rows = RouteRows(*index_, route);
    RouteTable->setColumnCount(static_cast<int>(headers.size()));
    QStringList labels;
    for (const auto& h : headers) labels << Q(h);
    RouteTable->setHorizontalHeaderLabels(labels);
    RouteTable->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            RouteTable->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(Q(rows[r][c])));
    RouteTable->resizeColumnsToContents();
    if (lanes) {
        const auto along = std::count_if(route.hops.begin(), route.hops.end(), [](const Hop& h) { return h.lane > 0; });
        lanesNote = ", " + std::to_string(along) + " along trade lanes";
    }
    // The hops include the starting system, so there is one jump fewer than hops: four systems
    // make 3 jumps. The last hop's running total is the length of the route. Both need at least
    // one hop, which a route without an error must have.
    RouteLabel->setText(QString("%1 jumps, %2 parsecs%3")
                            .arg(route.hops.size() - 1)
                            .arg(Q(display::Fixed(route.hops.back().total, 2)))
                            .arg(Q(lanesNote)));
    // Kept in order of travel, unlike the sorted list in showOnMap, because the route is drawn
    // from it.
    std::vector<int32_t> systems;
    for (const Hop& h : route.hops) systems.push_back(h.system);
    Focus(*Map->canvas(), Map->map(), systems);
    Map->canvas()->setRoute(std::move(systems));
    return true;
}

void LocatrixWindow::openRow(int row) {
    // The row comes from the view, but callers may pass any number, so it is checked against the
    // model before it is used as an index.
    if (!index_ || row < 0 || row >= model_->rowCount()) return;
    QStringList args;
    for (const std::string& a : BrowserArguments(model_->result().rows[static_cast<size_t>(row)], index_->base)) args << Q(a);
    const QString dir = QCoreApplication::applicationDirPath();
    startProgram(dir + "/browser", args, dir);
}
