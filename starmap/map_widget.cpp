/*
 * Draws a sector's systems as points on a canvas and wraps that canvas in a window with view
 * buttons, overlay switches, a depth slab and an alternative hex map. The canvas setters change
 * state, then either mark the cached image dirty or just ask for a repaint; the image is rendered
 * later, when painting or picking needs it. The window owns the map and the canvas only points at
 * it, so changed contents must be announced to the canvas. The hex map is read from the sector
 * when first needed and is handed owners, lanes, marks and route from here.
 */
#include "starmap/map_widget.h"
#include "ui/window_place.h"

#include "starmap/chart_output.h"
#include "starmap/hex_view.h"
#include "ui/ui_services.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr ChartColour kHomeColour{0x7f, 0xff, 0x7f};
// Cyan: no star class is drawn in it, so a found system never reads as a G star.
constexpr ChartColour kHighlightColour{0x00, 0xe5, 0xff};
constexpr int kPickRadius = 5;
// Manhattan distance in pixels from the press at which a drag begins: moving by (2, 1) makes 3 and
// is still a click, (2, 2) makes 4 and drags.
constexpr int kClickSlack = 4;
// Pixels that setView tries to keep free at the left edge, where paintLegend puts its box.
constexpr double kLegendWidth = 170;  // a press that moves less than this is a click, not a drag

QColor Colour(ChartColour c) { return QColor(c.r, c.g, c.b); }

constexpr const char* kPointsHint = "Drag: rotate   Shift/right drag: pan   Wheel: zoom   Click: open";
constexpr const char* kHexHint = "Drag: pan   Wheel: zoom   Click: open";

}  // namespace

StarMapCanvas::StarMapCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("MapCanvas");
    // Without tracking, Qt reports moves only while a button is held, and hovering over a system
    // would show nothing.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    // paintEvent covers the whole canvas with the cached frame, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

// Keeps the pointer, not a copy: the map must stay alive while the canvas uses it, and null draws
// an empty sector. Record numbers of the previous sector mean nothing in the new one, so marks,
// hover and route are dropped before the rings are rebuilt.
void StarMapCanvas::setMap(const SectorMap* map, std::string base) {
    map_ = map;
    base_ = std::move(base);
    current_ = hover_ = -1;
    highlighted_.clear();
    route_.clear();
    fitted_ = false;
    typeCounts_.assign(kChartStarTypes + 1, 0);
    if (map_) {
        // Slot 0 collects type 0 and anything above kChartStarTypes, which the legend lists as
        // unknown; this also keeps a damaged type from indexing past the vector.
        for (const MapSystem& s : map_->systems) ++typeCounts_[s.type <= kChartStarTypes ? s.type : 0];
    }
    rebuildRings();
    setView(MapView::Top);
}

// Clears moved_, so later resizes fit the sector again until the camera is next moved by hand or
// by code.
void StarMapCanvas::setView(MapView view) {
    view_ = view;
    if (map_) {
        camera_ = FitView(*map_, view, width(), height());
        // Where the frame has room on the right, the sector moves clear of the legend.
        double left = width(), right = 0;
        // These four corners of the bounding box hold both extremes of X, Y and Z, enough to find
        // the left and right edges in the views along an axis.
        for (const MapSystem& s : {MapSystem{map_->minX, map_->minY, map_->minZ}, MapSystem{map_->maxX, map_->maxY, map_->maxZ},
                                   MapSystem{map_->minX, map_->maxY, map_->minZ}, MapSystem{map_->maxX, map_->minY, map_->maxZ}}) {
            const double x = Project(camera_, Cell(s)).x;
            left = std::min(left, x), right = std::max(right, x);
        }
        // The smaller of the shift wanted and the room at the right, less a margin of 8. With the
        // sector from 100 to 700 on a canvas 1000 wide that is min(70, 292) = 70; with its right
        // edge at 980 only 12 is left, and the legend still overlaps a little.
        const double shift = std::min(kLegendWidth - left, width() - 8 - right);
        if (shift > 0) Pan(camera_, shift, 0);
    }
    fitted_ = true;
    moved_ = false;
    invalidate();
}

// The two ends may come in either order, since the sliders can pass each other; they are stored
// sorted and held within 0..1.
void StarMapCanvas::setSlab(double fromFraction, double toFraction) {
    slabFrom_ = std::clamp(std::min(fromFraction, toFraction), 0.0, 1.0);
    slabTo_ = std::clamp(std::max(fromFraction, toFraction), 0.0, 1.0);
    invalidate();
}

void StarMapCanvas::setOverlays(bool homes, bool colonies) {
    homes_ = homes, colonies_ = colonies;
    rebuildRings();
    invalidate();
}

// The marker is painted over the cached frame, so a repaint is enough and the points are not
// rendered again.
void StarMapCanvas::setCurrentSystem(int32_t system) {
    current_ = system;
    if (onMarks) onMarks(current_, highlighted_);
    update();
}

// Search rings are part of the cached frame, unlike the marker of the current system, so the list
// is rebuilt and the frame rendered again.
void StarMapCanvas::setHighlighted(std::vector<int32_t> systems) {
    highlighted_ = std::move(systems);
    if (onMarks) onMarks(current_, highlighted_);
    rebuildRings();
    invalidate();
}

void StarMapCanvas::setLanesShown(bool shown) {
    lanes_ = shown;
    invalidate();
}

void StarMapCanvas::setRoute(std::vector<int32_t> systems) {
    route_ = std::move(systems);
    if (onRoute) onRoute(route_);
    update();
}

// Copies the marks out of the map, so it must run again whenever the colonies, homes, switches or
// search results change. It does not mark the frame dirty; its callers do.
void StarMapCanvas::rebuildRings() {
    rings_.clear();
    if (!map_) return;
    if (colonies_) {
        for (const ColonyMark& c : map_->colonies) rings_.push_back({c.system, RaceColour(c.race)});
    }
    // Homes and search results are drawn last, so they stay visible over colonies.
    if (homes_) {
        for (int32_t s : map_->homes) rings_.push_back({s, kHomeColour});
    }
    for (int32_t s : highlighted_) rings_.push_back({s, kHighlightColour});
}

// For changes that alter the cached image itself. What paintEvent adds on top (route, markers,
// legend) needs only update().
void StarMapCanvas::invalidate() {
    dirty_ = true;
    update();
}

const QImage& StarMapCanvas::frame() {
    // A canvas not yet laid out can have no width or height; at least one pixel each way keeps the
    // image from being null.
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_RGB32);
        dirty_ = true;
    }
    if (!dirty_) return image_;
    camera_.width = size.width(), camera_.height = size.height();
    static const SectorMap kEmpty;
    const SectorMap& map = map_ ? *map_ : kEmpty;
    Slab slab;
    // A flat sector, or sliders at both ends, leaves the slab at its default. Otherwise the
    // fractions become depths, widened by half a parsec so that a layer lying exactly on a limit
    // stays in: a depth range of 0..10 with fractions 0.2 and 0.5 gives 1.5..5.5, which keeps
    // layers 2 to 5.
    if (map.isCube() && (slabFrom_ > 0 || slabTo_ < 1)) {
        const DepthRange r = SectorDepth(map, camera_);
        slab.lo = r.lo + slabFrom_ * (r.hi - r.lo) - 0.5;
        slab.hi = r.lo + slabTo_ * (r.hi - r.lo) + 0.5;
    }
    // The raster takes its row length in pixels; RGB32 has four bytes to each, hence the division.
    raster_.render(map, camera_, slab, rings_, reinterpret_cast<uint32_t*>(image_.bits()),
                   static_cast<int>(image_.bytesPerLine() / 4));
    if (lanes_ && !map.lanes.empty()) {
        QPainter painter(&image_);
        paintLanes(painter, slab);
    }
    dirty_ = false;
    return image_;
}

int32_t StarMapCanvas::systemAt(QPoint p) {
    // Picking asks the raster about its last rendering, so pending changes of camera or slab must
    // be rendered first or the answer would belong to the old view.
    frame();
    return raster_.pick(p.x(), p.y(), kPickRadius);
}

// Gives (-1, -1) for a record outside the map or when no map is set. The slab is not considered: a
// system outside it still has a position.
QPointF StarMapCanvas::screenPosition(int32_t system) const {
    if (!map_ || system < 0 || static_cast<size_t>(system) >= map_->systems.size()) return {-1, -1};
    const ScreenPoint s = Project(camera_, Cell(map_->systems[static_cast<size_t>(system)]));
    return {s.x, s.y};
}

void StarMapCanvas::resizeEvent(QResizeEvent*) {
    // Until the user zooms, pans or turns the view, every new size fits the sector afresh: the
    // canvas is often sized only after the sector is set, at first or when its window is laid out.
    if (!fitted_ || !moved_ || camera_.width <= 1) {
        setView(view_);
    } else {
        // A camera the user has moved keeps its place and scale; only the frame size follows the
        // canvas.
        camera_.width = width(), camera_.height = height();
        invalidate();
    }
}

// Lanes by class: minor thin and blue, major orange, main broad and gold; the busier drawn last.
void StarMapCanvas::paintLanes(QPainter& painter, const Slab& slab) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pens[] = {QPen(QColor(110, 170, 255, 190), 1.2), QPen(QColor(255, 150, 40, 210), 1.8),
                         QPen(QColor(255, 225, 70), 3.0)};
    const size_t n = map_->systems.size();
    // One pass for each class, so that main lanes end up on top whatever their order in the list;
    // a lane of any other kind is not drawn.
    for (uint8_t kind = 1; kind <= 3; ++kind) {
        painter.setPen(pens[kind - 1]);
        for (const MapLane& l : map_->lanes) {
            // A link to a record outside the sector is skipped before it can index the systems.
            if (l.kind != kind || l.from < 0 || l.to < 0 || static_cast<size_t>(l.from) >= n || static_cast<size_t>(l.to) >= n)
                continue;
            const ScreenPoint a = Project(camera_, Cell(map_->systems[static_cast<size_t>(l.from)]));
            const ScreenPoint b = Project(camera_, Cell(map_->systems[static_cast<size_t>(l.to)]));
            // A lane goes only when both its ends lie outside the slab. With a slab of 1.5..5.5,
            // ends at depths 3 and 9 are drawn in full, while 7 and 9 are left out, and so are 0
            // and 9 although that lane passes through.
            if ((a.depth < slab.lo || a.depth > slab.hi) && (b.depth < slab.lo || b.depth > slab.hi)) continue;
            painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
        }
    }
}

void StarMapCanvas::paintMarker(QPainter& painter, int32_t system, QColor colour, bool cross) {
    if (!map_ || system < 0 || static_cast<size_t>(system) >= map_->systems.size()) return;
    const QPointF p = screenPosition(system);
    // The ring keeps 6 pixels clear of the point, however large zoom and star count make it. The
    // ticks of the cross straddle the ring, from 2 pixels inside to 6 outside: at r = 8 they run
    // from 6 to 14 pixels off the centre.
    const double r = MapRaster::PointRadius(camera_.scale, map_->systems[static_cast<size_t>(system)].stars) + 6;
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(p, r, r);
    if (cross) {
        painter.drawLine(p + QPointF(-r - 6, 0), p + QPointF(-r + 2, 0));
        painter.drawLine(p + QPointF(r - 2, 0), p + QPointF(r + 6, 0));
        painter.drawLine(p + QPointF(0, -r - 6), p + QPointF(0, -r + 2));
        painter.drawLine(p + QPointF(0, r - 2), p + QPointF(0, r + 6));
    }
}

void StarMapCanvas::paintLegend(QPainter& painter) {
    if (!map_) return;
    // Counted once in setMap, since the legend is painted on every repaint, hover changes
    // included.
    const std::vector<int64_t>& counts = typeCounts_;
    struct Row {
        QColor colour;
        QString text;
        bool ring;
    };
    std::vector<Row> rows;
    for (int t = 1; t <= kChartStarTypes; ++t) {
        // Only star types that occur in this sector get a row, and the overlays likewise appear
        // only when they are switched on and have something to show.
        if (counts[static_cast<size_t>(t)]) rows.push_back({Colour(StarTypeColour(t)), QString::fromStdString(StarTypeLegendName(t)), false});
    }
    if (counts[0]) rows.push_back({Colour(StarTypeColour(0)), "unknown", false});
    if (homes_ && !map_->homes.empty()) rows.push_back({Colour(kHomeColour), "native race", true});
    if (colonies_ && !map_->colonies.empty()) rows.push_back({QColor(200, 200, 200), "colony (race colour)", true});
    if (!highlighted_.empty()) rows.push_back({Colour(kHighlightColour), "found", true});
    if (lanes_ && !map_->lanes.empty()) {
        rows.push_back({QColor(255, 225, 70), "main lane", false});
        rows.push_back({QColor(255, 150, 40), "major lane", false});
        rows.push_back({QColor(90, 150, 255), "minor lane", false});
    }
    const QFontMetrics fm = painter.fontMetrics();
    const int line = fm.height() + 1;
    int widest = 0;
    for (const Row& r : rows) widest = std::max(widest, fm.horizontalAdvance(r.text));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    // The box fits its rows: text starts at 24 and the box ends at widest + 32, which leaves a
    // small margin. Five rows of 16 pixels make it 5 * 16 + 8 = 88 high.
    painter.drawRect(4, 4, widest + 28, line * static_cast<int>(rows.size()) + 8);
    int y = 8;
    for (const Row& r : rows) {
        const QPointF dot(14, y + line / 2.0);
        if (r.ring) {
            painter.setPen(QPen(r.colour, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot, 4.5, 4.5);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(r.colour);
            painter.drawEllipse(dot, 3.5, 3.5);
        }
        painter.setPen(QColor(220, 220, 220));
        painter.drawText(QRect(24, y, widest + 4, line), Qt::AlignVCenter | Qt::AlignLeft, r.text);
        y += line;
    }
}

// Layers from the bottom up: cached frame, route, markers, legend. The upper ones are cheap and
// change often, which is why they stay out of the cache.
void StarMapCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, frame());
    painter.setRenderHint(QPainter::Antialiasing);
    if (map_ && route_.size() >= 2) {
        QPolygonF line;
        for (int32_t s : route_) line << screenPosition(s);
        painter.setPen(QPen(QColor(255, 200, 60), 1.5));
        painter.drawPolyline(line);
    }
    paintMarker(painter, current_, Qt::white, true);
    // The system on show already has its own marker; a second ring of the same size would only
    // blur it.
    if (hover_ != current_) paintMarker(painter, hover_, QColor(255, 255, 255, 160), false);
    paintLegend(painter);
}

void StarMapCanvas::mousePressEvent(QMouseEvent* e) {
    pressAt_ = lastAt_ = e->position().toPoint();
    // The button pressed last decides the drag, even if another one is still down.
    dragButton_ = e->button();
    dragged_ = false;
}

void StarMapCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (dragButton_ != Qt::NoButton) {
        // Once set, this lasts until the next press, so a drag that returns to its starting point
        // does not end as a click.
        if ((at - pressAt_).manhattanLength() >= kClickSlack) dragged_ = true;
        if (dragged_) {
            // lastAt_ stays at the press until the drag begins, so the first step includes the
            // slack: pressed at x = 100, with moves to 102 and then 105, the view moves by 5 and
            // stays under the cursor.
            const QPoint d = at - lastAt_;
            const bool pan = dragButton_ != Qt::LeftButton || (e->modifiers() & Qt::ShiftModifier);
            moved_ = true;
            if (pan) {
                Pan(camera_, d.x(), d.y());
            } else {
                Rotate(camera_, d.x(), d.y());
                // A turned view no longer matches a named one; panning leaves the name as it is.
                view_ = MapView::Free;
            }
            lastAt_ = at;
            invalidate();
        }
        return;
    }
    const int32_t s = systemAt(at);
    // The description is read from the sector's files, so it is fetched only when the cursor
    // reaches another system, not on each move.
    if (s == hover_) return;
    hover_ = s;
    const QString text = s >= 0 ? QString::fromStdString(DescribeSystem(base_, s)) : QString();
    if (onHover) onHover(text);
    setToolTip(text);
    update();
}

void StarMapCanvas::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = !dragged_ && dragButton_ == Qt::LeftButton;
    // Cleared before anything else can return or call out; otherwise later moves would still count
    // as a drag.
    dragButton_ = Qt::NoButton;
    if (!click) return;
    const int32_t s = systemAt(e->position().toPoint());
    if (s >= 0 && onSystemClicked) onSystemClicked(s);
}

void StarMapCanvas::wheelEvent(QWheelEvent* e) {
    // Qt counts 120 for one notch of a usual wheel; finer devices send fractions. One notch in
    // scales by 1.25, two by 1.5625 and one out by 0.8. A purely sideways scroll gives 0 and is
    // ignored.
    const double steps = e->angleDelta().y() / 120.0;
    if (steps == 0) return;
    moved_ = true;
    ZoomAt(camera_, std::pow(1.25, steps), e->position().x(), e->position().y());
    invalidate();
}

void StarMapCanvas::leaveEvent(QEvent*) {
    if (hover_ < 0) return;
    hover_ = -1;
    if (onHover) onHover(QString());
    update();
}

StarMapView::StarMapView(QWidget* parent) : QWidget(parent) {
    setObjectName("StarMap");
    setWindowTitle("Sector map");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    auto* bar = new QHBoxLayout;
    // The object names are also lookup keys: showHexMap finds the hint label by its name.
    auto button = [this, bar](const char* name, const char* text, const char* tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        bar->addWidget(b);
        return b;
    };
    TopButton = button("TopButton", "Top", "Looking down the Z axis (X across, Y up)");
    FrontButton = button("FrontButton", "Front", "X across, Z up");
    SideButton = button("SideButton", "Side", "Y across, Z up");
    bar->addSpacing(12);
    HexButton = button("HexButton", "Hex map", "The flat hex map of the slab on show: names, symbols, borders");
    HexButton->setCheckable(true);
    SaveImageButton = button("SaveImageButton", "Save image...", "The hex map as a PNG or SVG picture");
    PrintButton = button("PrintButton", "Print...", "The hex map as a poster on the printer's paper");
    bar->addSpacing(12);
    HomesBox = new QCheckBox("Native races", this);
    HomesBox->setObjectName("HomesBox");
    HomesBox->setChecked(true);
    ColoniesBox = new QCheckBox("Colonies", this);
    ColoniesBox->setObjectName("ColoniesBox");
    ColoniesBox->setChecked(true);
    LanesBox = new QCheckBox("Trade lanes", this);
    LanesBox->setObjectName("LanesBox");
    LanesBox->setChecked(true);
    // Shown only once a sector with lanes is set; see setMap and setLanes.
    LanesBox->setVisible(false);
    bar->addWidget(HomesBox);
    bar->addWidget(ColoniesBox);
    bar->addWidget(LanesBox);
    bar->addStretch(1);
    layout->addLayout(bar);
    // On a line of its own, wrapped: beside the controls it made a narrow map pane cut them off.
    auto* hint = new QLabel(kPointsHint, this);
    hint->setObjectName("MapHint");
    hint->setWordWrap(true);
    layout->addWidget(hint);

    canvas_ = new StarMapCanvas(this);
    hex_ = new HexMapCanvas(this);
    stack_ = new QStackedWidget(this);
    // The first page added to a stack is the current one, so the window opens with the points.
    stack_->addWidget(canvas_);
    stack_->addWidget(hex_);
    layout->addWidget(stack_, 1);

    slabRow_ = new QWidget(this);
    auto* slab = new QHBoxLayout(slabRow_);
    slab->setContentsMargins(0, 0, 0, 0);
    auto slider = [this, slab](const char* name, int value) {
        auto* s = new QSlider(Qt::Horizontal, slabRow_);
        s->setObjectName(name);
        // Thousandths of the depth range; loadHexMap and slabChanged divide by 1000 to get
        // fractions.
        s->setRange(0, 1000);
        s->setValue(value);
        slab->addWidget(s, 1);
        return s;
    };
    slab->addWidget(new QLabel("Depth slab:", slabRow_));
    SlabFrom = slider("SlabFrom", 0);
    SlabTo = slider("SlabTo", 1000);
    SlabLabel = new QLabel(slabRow_);
    SlabLabel->setObjectName("SlabLabel");
    SlabLabel->setMinimumWidth(150);
    slab->addWidget(SlabLabel);
    layout->addWidget(slabRow_);

    HoverLabel = new QLabel(" ", this);
    HoverLabel->setObjectName("HoverLabel");
    HoverLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(HoverLabel);

    connect(TopButton, &QPushButton::clicked, this, [this] { setView(MapView::Top); });
    connect(FrontButton, &QPushButton::clicked, this, [this] { setView(MapView::Front); });
    connect(SideButton, &QPushButton::clicked, this, [this] { setView(MapView::Side); });
    auto overlays = [this] { canvas_->setOverlays(HomesBox->isChecked(), ColoniesBox->isChecked()); };
    connect(HomesBox, &QCheckBox::toggled, this, overlays);
    connect(ColoniesBox, &QCheckBox::toggled, this, overlays);
    connect(LanesBox, &QCheckBox::toggled, this, [this](bool on) { canvas_->setLanesShown(on); });
    connect(SlabFrom, &QSlider::valueChanged, this, [this] { slabChanged(); });
    connect(SlabTo, &QSlider::valueChanged, this, [this] { slabChanged(); });
    canvas_->onHover = [this](const QString& text) { HoverLabel->setText(text.isEmpty() ? " " : text); };
    // Copies the function as it is now, so this must follow the assignment above, and a handler
    // put on the canvas later does not reach the hex map.
    hex_->onHover = canvas_->onHover;
    hex_->onSystemClicked = [this](int32_t s) {
        // Looked up at the time of the click, so a tool sets its handler on the canvas alone, even
        // after construction, and serves both maps.
        if (canvas_->onSystemClicked) canvas_->onSystemClicked(s);
    };
    canvas_->onRoute = [this](const std::vector<int32_t>& route) {
        if (hex_->loaded()) hex_->setRoute(route);
    };
    canvas_->onMarks = [this](int32_t current, const std::vector<int32_t>& highlighted) { hex_->setMarks(current, highlighted); };
    // Each start() begins the wait anew, so dragging a slider causes one reading of the hex map,
    // 250 ms after the last change, instead of one per step.
    hexReload_ = new QTimer(this);
    hexReload_->setSingleShot(true);
    hexReload_->setInterval(250);
    connect(hexReload_, &QTimer::timeout, this, [this] { loadHexMap(); });
    connect(HexButton, &QPushButton::toggled, this, [this](bool on) { showHexMap(on); });
    connect(SaveImageButton, &QPushButton::clicked, this, [this] { askSaveImage(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { print(); });
    resize(ui::FittedToScreen(QSize(1000, 860)));
}

void StarMapView::openSector(const std::string& base) { setMap(LoadSectorMap(base), base); }

void StarMapView::setMap(SectorMap map, const std::string& base) {
    map_ = std::move(map);
    base_ = base;
    // Owners handed in belonged to the previous sector; left empty, they let the hex map keep
    // those it loads itself.
    owners_.clear();
    canvas_->setMap(&map_, base);
    slabRow_->setVisible(map_.isCube());
    LanesBox->setVisible(!map_.lanes.empty());
    SlabFrom->setValue(0);
    SlabTo->setValue(1000);
    // Called outright because sliders already at these values send no signal, and the label must
    // still show the new sector's range.
    slabChanged();
}

void StarMapView::setColonies(std::vector<ColonyMark> colonies) {
    map_.colonies = std::move(colonies);
    // The switches have not changed, but this call rebuilds the rings from the new marks and
    // redraws; the camera is left alone.
    canvas_->setOverlays(HomesBox->isChecked(), ColoniesBox->isChecked());
    // The hex map's regions follow the same holdings.
    owners_.assign(map_.systems.size(), -1);
    for (const auto& c : map_.colonies)
        if (c.system >= 0 && static_cast<size_t>(c.system) < owners_.size()) owners_[static_cast<size_t>(c.system)] = c.race;
    if (hex_->loaded()) hex_->setOwners(owners_);
}

void StarMapView::loadHexMap() {
    if (base_.empty()) return;
    chart::Slab slab;
    if (map_.isCube()) {  // the depth slab of the top view, as layers of Z
        const double from = std::min(SlabFrom->value(), SlabTo->value()) / 1000.0;
        const double to = std::max(SlabFrom->value(), SlabTo->value()) / 1000.0;
        // Rounded outwards, so a layer partly within the slab counts. With Z from -10 to 10 and
        // sliders at 330 and 610, the limits -3.4 and 2.2 become layers -4 to 3.
        slab.zLo = static_cast<int>(std::floor(map_.minZ + from * (map_.maxZ - map_.minZ)));
        slab.zHi = static_cast<int>(std::ceil(map_.minZ + to * (map_.maxZ - map_.minZ)));
    }
    WaitCursor wait;
    hex_->load(base_, slab);
    // After the load, so that holdings set through setColonies replace the ones read from the
    // sector.
    if (!owners_.empty()) hex_->setOwners(owners_);
    std::vector<std::pair<int32_t, int32_t>> trade;
    for (const auto& lane : map_.lanes) trade.push_back({lane.from, lane.to});
    hex_->setTradeLanes(trade);
}

void StarMapView::showHexMap(bool on) {
    // Keeps the button in step when called from code. Changing it sends toggled, which runs this
    // method a second time from within; the rest then merely repeats with the same result.
    if (HexButton->isChecked() != on) HexButton->setChecked(on);
    // Read at the first showing, and again after slabChanged has cleared it while hidden.
    if (on && !hex_->loaded()) loadHexMap();
    stack_->setCurrentWidget(on ? static_cast<QWidget*>(hex_) : canvas_);
    if (auto* hint = findChild<QLabel*>("MapHint"))
        hint->setText(on ? kHexHint : kPointsHint);
    HomesBox->setEnabled(!on);
    ColoniesBox->setEnabled(!on);
}

// Works without the hex map ever having been shown, loading it if needed. Exceptions from the
// writers end here as a message in error.
bool StarMapView::saveImage(const std::string& path, std::string& error) {
    try {
        if (!hex_->loaded()) loadHexMap();
        if (!hex_->chart()) {
            error = "No sector is open.";
            return false;
        }
        // The last four characters decide, in either case: "map.SVG" is written as SVG, any other
        // name as PNG.
        const bool svg = path.size() >= 4 && QString::fromStdString(path.substr(path.size() - 4)).toLower() == ".svg";
        if (svg) chart::WriteSvg(path, *hex_->chart());
        else chart::WritePng(path, *hex_->chart());
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void StarMapView::askSaveImage() {
    QString filter;
    const QString path = QFileDialog::getSaveFileName(this, "Save image", "map.png", "PNG picture (*.png);;SVG picture (*.svg)", &filter);
    if (path.isEmpty()) return;
    QString file = path;
    // A name without a known ending gets that of the chosen filter: "map" under the SVG filter
    // becomes "map.svg", and "map.jpg" under PNG becomes "map.jpg.png".
    if (!file.endsWith(".png", Qt::CaseInsensitive) && !file.endsWith(".svg", Qt::CaseInsensitive))
        file += filter.contains("svg") ? ".svg" : ".png";
    std::string error;
    if (!saveImage(file.toStdString(), error)) QMessageBox::warning(this, "Error", QString::fromStdString(error));
}

void StarMapView::print() {
    if (!hex_->loaded()) loadHexMap();
    if (!hex_->chart()) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The poster on one sheet of the printer's paper.
    const chart::PreparedChart chart = chart::PrepareChart(hex_->data(), hex_->chart()->style, &printer);
    QPainter p(&printer);
    const QRectF page = printer.pageRect(QPrinter::Millimeter);
    // Dots per millimetre, 25.4 mm to the inch: about 23.6 at 600 dpi. After this scaling the
    // painter counts in millimetres, like the page rectangle.
    const double perMm = printer.resolution() / 25.4;
    p.scale(perMm, perMm);
    const chart::PageSize size = chart::PictureSize(chart, {});
    // The tighter direction sets the scale, so the picture keeps its proportions. A 400 by 500
    // picture on a 200 by 280 page gives min(0.5, 0.56) = 0.5, and the move below centres it with
    // 15 mm above and below. That move comes before the scaling so its margins stay in
    // millimetres.
    const double scale = std::min(page.width() / size.width, page.height() / size.height);
    p.translate((page.width() - size.width * scale) / 2, (page.height() - size.height * scale) / 2);
    p.scale(scale, scale);
    chart::DrawPicture(p, chart, {});
}

void StarMapView::setLanes(std::vector<MapLane> lanes) {
    map_.lanes = std::move(lanes);
    LanesBox->setVisible(!map_.lanes.empty());
    // A hex map not yet loaded needs nothing here, as loadHexMap passes on the lanes kept in map_.
    if (hex_->loaded()) {
        std::vector<std::pair<int32_t, int32_t>> trade;
        for (const auto& lane : map_.lanes) trade.push_back({lane.from, lane.to});
        hex_->setTradeLanes(trade);
    }
    canvas_->invalidate();
}

void StarMapView::setView(MapView view) {
    canvas_->setView(view);
    // The depth axis differs from view to view, so the same slider positions now mean other
    // limits, and the label must be written again.
    slabChanged();
}

void StarMapView::slabChanged() {
    if (hex_->loaded() && map_.isCube()) {
        // Read again once the slider rests (shown), or when next shown (hidden).
        if (stack_->currentWidget() == hex_) hexReload_->start();
        else hex_->clear();
    }
    const double from = SlabFrom->value() / 1000.0, to = SlabTo->value() / 1000.0;
    canvas_->setSlab(from, to);
    const DepthRange r = SectorDepth(map_, canvas_->camera());
    // The sliders may have passed each other, so the ends are sorted: a depth range of -10..10
    // with sliders at 600 and 250 reads "-5 .. 2 pc". The half parsec added in frame() is not
    // shown.
    const double lo = r.lo + std::min(from, to) * (r.hi - r.lo), hi = r.lo + std::max(from, to) * (r.hi - r.lo);
    const char* axis = canvas_->view() == MapView::Top ? "Z" : "depth";
    SlabLabel->setText(QString("%1 %2 .. %3 pc").arg(axis).arg(lo, 0, 'f', 0).arg(hi, 0, 'f', 0));
}
