/*
 * Shows a prepared chart in a widget and turns mouse input into panning, zooming, hover text and
 * system clicks. load() fills data_ and index_, rebuildLanes() merges the trade lanes and the
 * route into data_.lanes, and prepare() turns data_ and style_ into chart_, which painting and hit
 * tests read. A change to data_ or style_ therefore shows only after prepare() has run again,
 * while marks, offset_ and scale_ need just a repaint. Callers name systems by record number;
 * index_ translates that to a position in data_.systems.
 */
#include "starmap/hex_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <unordered_map>

#include "starmap/regions.h"

namespace {
constexpr int kClickSlack = 4;  // a press that moves less than this is a click, not a drag
}

HexMapCanvas::HexMapCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName("HexCanvas");
    // Without tracking, Qt sends moves only while a button is held, and the hover text would not
    // follow the pointer.
    setMouseTracking(true);
    setMinimumSize(320, 240);
    // Qt no longer clears the background, so paintEvent() has to fill the whole widget before it
    // draws.
    setAttribute(Qt::WA_OpaquePaintEvent);
    style_.jump = 0;
}

void HexMapCanvas::load(const std::string& base, chart::Slab slab) {
    data_ = chart::LoadChart(base, slab);
    index_.clear();
    for (size_t i = 0; i < data_.systems.size(); ++i) index_[data_.systems[i].record] = i;
    fitted_ = false;
    // With chart_ empty, rebuildLanes() only collects the lanes, and the chart is prepared once,
    // by the call below.
    chart_.reset();
    rebuildLanes();
    prepare();
}

// The route, trade lanes and marks are kept, so the next load() applies them again to the records
// it finds.
void HexMapCanvas::clear() {
    chart_.reset();
    data_ = {};
    index_.clear();
    update();
}

// load() replaces data_, so owners have to be handed in after it, not before.
void HexMapCanvas::setOwners(const std::vector<int>& ownerBySystem) {
    chart::ApplyOwners(data_, ownerBySystem);
    if (chart_) prepare();
}

void HexMapCanvas::setRoute(const std::vector<int32_t>& systems) {
    route_ = systems;
    rebuildLanes();
}

void HexMapCanvas::setTradeLanes(const std::vector<std::pair<int32_t, int32_t>>& lanes) {
    trade_ = lanes;
    rebuildLanes();
}

// Lanes with an end outside the loaded slab are dropped, which also keeps at() from throwing. A
// route 5, 9, 12 with 9 outside gives no segment at all, not one from 5 to 12.
void HexMapCanvas::rebuildLanes() {
    auto at = [&](int32_t record) { return static_cast<int32_t>(index_.at(record)); };
    data_.lanes.clear();
    for (const auto& [a, b] : trade_)
        if (index_.count(a) && index_.count(b)) data_.lanes.push_back({at(a), at(b), 2});
    for (size_t i = 1; i < route_.size(); ++i)
        if (index_.count(route_[i - 1]) && index_.count(route_[i])) data_.lanes.push_back({at(route_[i - 1]), at(route_[i]), 1});
    if (chart_) prepare();
}

void HexMapCanvas::setMarks(int32_t current, const std::vector<int32_t>& highlighted) {
    current_ = current;
    highlighted_ = highlighted;
    update();
}

void HexMapCanvas::setGrid(chart::Grid grid) {
    style_.grid = grid;
    fitted_ = false;
    if (chart_) prepare();
}

void HexMapCanvas::prepare() {
    chart_ = std::make_unique<chart::PreparedChart>(chart::PrepareChart(data_, style_, this));
    if (!fitted_) fit();
    update();
}

void HexMapCanvas::fit() {
    // fitted_ stays false on this way out, so the next prepare() or resize tries again.
    if (!chart_ || width() <= 0) return;
    const double w = chart::WindowWidth(*chart_, {}), h = chart::WindowHeight(*chart_, {});
    // A small sector fills the canvas; a big one opens legible at its top left corner.
    const double fill = std::min(width() / w, height() / h);
    // A map of 100 x 100 mm on 800 x 600 pixels has a fill of 6 and is centred with 100 pixels
    // free on either side. One 400 mm wide has a fill of at most 2, so it opens at 4 and runs off
    // the canvas.
    scale_ = std::max(fill, 4.0);
    offset_ = fill >= 4.0 ? QPointF((width() - w * scale_) / 2, (height() - h * scale_) / 2) : QPointF(0, 0);
    fitted_ = true;
}

chart::PointMm HexMapCanvas::toMap(QPointF p) const { return {(p.x() - offset_.x()) / scale_, (p.y() - offset_.y()) / scale_}; }

int32_t HexMapCanvas::systemAt(QPoint p) const {
    if (!chart_) return -1;
    const auto cell = chart::CellAtPoint(*chart_, toMap(p));
    if (!cell) return -1;
    const int i = chart_->cellSystem[static_cast<size_t>(chart_->cellIndex(*cell))];
    return i < 0 ? -1 : data_.systems[static_cast<size_t>(i)].record;
}

// A system that is not on the chart gives the null point, which paintEvent() takes as nothing to
// mark.
QPointF HexMapCanvas::screenPosition(int32_t system) const {
    const auto it = index_.find(system);
    if (!chart_ || it == index_.end()) return {};
    const chart::PointMm m = chart_->grid.centre(chart::CellOf(data_, data_.systems[it->second]));
    return {offset_.x() + m.x * scale_, offset_.y() + m.y * scale_};
}

void HexMapCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(236, 238, 244));
    if (!chart_) return;
    p.translate(offset_);
    p.scale(scale_, scale_);
    // The canvas in millimetres, so that only the cells in view are drawn: at 4 pixels per mm, 800
    // x 600 pixels cover 200 x 150 mm.
    const chart::PointMm topLeft = toMap(QPointF(0, 0));
    const chart::RectMm visible{topLeft.x, topLeft.y, width() / scale_, height() / scale_};
    if (const auto part = chart::VisibleCells(*chart_, {}, visible)) {
        p.save();
        p.translate(part->x, part->y);
        chart::DrawMap(p, *chart_, part->cells);
        p.restore();
    }
    // Marks over the map, in screen pixels so they stay visible at any zoom.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing);
    const double r = std::max(6.0, chart_->grid.size * scale_ * 0.45);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 180, 0), 2.5));
    for (int32_t s : highlighted_)
        if (const QPointF at = screenPosition(s); !at.isNull()) p.drawEllipse(at, r, r);
    if (current_ >= 0) {
        const QPointF at = screenPosition(current_);
        if (!at.isNull()) {
            p.setPen(QPen(QColor(220, 30, 30), 2.5));
            p.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
            p.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
        }
    }
}

void HexMapCanvas::resizeEvent(QResizeEvent*) {
    // Once the map has been fitted, a resize keeps the zoom and position the user chose.
    if (!fitted_) fit();
}

void HexMapCanvas::mousePressEvent(QMouseEvent* e) {
    pressAt_ = lastAt_ = e->pos();
    dragging_ = true;
}

void HexMapCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_ && (e->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        offset_ += e->pos() - lastAt_;
        lastAt_ = e->pos();
        update();
        return;
    }
    if (!onHover) return;
    const int32_t s = systemAt(e->pos());
    QString text;
    if (s >= 0) {
        for (const auto& sys : data_.systems)
            if (sys.record == s) {
                const auto cell = chart::CellOf(data_, sys);
                text = QStringLiteral("%1  %2  %3  %4")
                           .arg(QString::fromStdString(chart::HexName(cell, chart::HexDigits(chart_->grid.cols, chart_->grid.rows))),
                                QString::fromStdString(sys.label()), QString::fromStdString(sys.star),
                                QString::fromStdString(sys.main ? display::ProfileLine(*sys.main) : std::string()));
            }
    }
    // Over an empty cell the text is empty, which tells the receiver that no system is under the
    // pointer.
    onHover(text);
}

void HexMapCanvas::mouseReleaseEvent(QMouseEvent* e) {
    dragging_ = false;
    // Horizontal and vertical travel are added: 3 right and 1 down still make a click, 3 and 2 do
    // not.
    if ((e->pos() - pressAt_).manhattanLength() > kClickSlack || e->button() != Qt::LeftButton) return;
    const int32_t s = systemAt(e->pos());
    if (s >= 0 && onSystemClicked) onSystemClicked(s);
}

void HexMapCanvas::wheelEvent(QWheelEvent* e) {
    const double factor = e->angleDelta().y() > 0 ? 1.25 : 0.8;
    const double next = std::clamp(scale_ * factor, 0.2, 40.0);
    const QPointF at = e->position();
    // Keeps the map point under the pointer in place. With the pointer at 100, offset 20 and a
    // scale going from 4 to 5, the new offset is 100 - 80 * 1.25 = 0, and the pointer is at 20 mm
    // before and after. The clamped ratio is used, not factor, so the map does not creep at the
    // zoom limits; scale_ must still hold the old value here.
    offset_ = at - (at - offset_) * (next / scale_);
    scale_ = next;
    update();
}
