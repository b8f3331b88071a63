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
    setMouseTracking(true);
    setMinimumSize(320, 240);
    setAttribute(Qt::WA_OpaquePaintEvent);
    style_.jump = 0;
}

void HexMapCanvas::load(const std::string& base, chart::Slab slab) {
    data_ = chart::LoadChart(base, slab);
    fitted_ = false;
    chart_.reset();
    rebuildLanes();
    prepare();
}

void HexMapCanvas::clear() {
    chart_.reset();
    data_ = {};
    update();
}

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

void HexMapCanvas::rebuildLanes() {
    std::unordered_map<int32_t, int32_t> index;  // .sun record -> chart index
    for (size_t i = 0; i < data_.systems.size(); ++i) index[data_.systems[i].record] = static_cast<int32_t>(i);
    data_.lanes.clear();
    for (const auto& [a, b] : trade_)
        if (index.count(a) && index.count(b)) data_.lanes.push_back({index[a], index[b], 2});
    for (size_t i = 1; i < route_.size(); ++i)
        if (index.count(route_[i - 1]) && index.count(route_[i])) data_.lanes.push_back({index[route_[i - 1]], index[route_[i]], 1});
    if (chart_) prepare();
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
    if (!chart_ || width() <= 0) return;
    const double w = chart::WindowWidth(*chart_, {}), h = chart::WindowHeight(*chart_, {});
    // A small sector fills the canvas; a big one opens legible at its top left corner.
    const double fill = std::min(width() / w, height() / h);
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

QPointF HexMapCanvas::screenPosition(int32_t system) const {
    if (!chart_) return {};
    for (const auto& s : data_.systems)
        if (s.record == system) {
            const chart::PointMm m = chart_->grid.centre(chart::CellOf(data_, s));
            return {offset_.x() + m.x * scale_, offset_.y() + m.y * scale_};
        }
    return {};
}

void HexMapCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(236, 238, 244));
    if (!chart_) return;
    p.translate(offset_);
    p.scale(scale_, scale_);
    const chart::PointMm topLeft = toMap(QPointF(0, 0));
    const chart::RectMm visible{topLeft.x, topLeft.y, width() / scale_, height() / scale_};
    if (const auto part = chart::VisibleCells(*chart_, {}, visible)) {
        p.translate(part->x, part->y);
        chart::DrawMap(p, *chart_, part->cells);
    }
}

void HexMapCanvas::resizeEvent(QResizeEvent*) {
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
    onHover(text);
}

void HexMapCanvas::mouseReleaseEvent(QMouseEvent* e) {
    dragging_ = false;
    if ((e->pos() - pressAt_).manhattanLength() > kClickSlack || e->button() != Qt::LeftButton) return;
    const int32_t s = systemAt(e->pos());
    if (s >= 0 && onSystemClicked) onSystemClicked(s);
}

void HexMapCanvas::wheelEvent(QWheelEvent* e) {
    const double factor = e->angleDelta().y() > 0 ? 1.25 : 0.8;
    const double next = std::clamp(scale_ * factor, 0.2, 40.0);
    const QPointF at = e->position();
    offset_ = at - (at - offset_) * (next / scale_);
    scale_ = next;
    update();
}
