#pragma once
// The flat hex map in a window: the same drawing as the posters, zoomed with the wheel and
// dragged about, a click opening the system under it. Loaded on demand from the sector (or a
// slab of a cube); owners and a route can be handed in by the tool showing it.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "starmap/chart_render.h"

class HexMapCanvas : public QWidget {
public:
    explicit HexMapCanvas(QWidget* parent = nullptr);

    // Reads the systems of the slab (all of a flat sector) and fits them into the canvas.
    void load(const std::string& base, chart::Slab slab);
    bool loaded() const { return chart_ != nullptr; }
    void clear();
    // Owners by .sun record (a year of a history); -1 none.
    void setOwners(const std::vector<int>& ownerBySystem);
    void setRoute(const std::vector<int32_t>& systems);
    // Trade lanes between systems (.sun records), drawn dashed.
    void setTradeLanes(const std::vector<std::pair<int32_t, int32_t>>& lanes);
    void setGrid(chart::Grid grid);
    // The system on show (a red cross) and highlighted systems (yellow rings), .sun records.
    void setMarks(int32_t current, const std::vector<int32_t>& highlighted);
    const chart::ChartData& data() const { return data_; }
    const chart::PreparedChart* chart() const { return chart_.get(); }
    // The .sun record of the system drawn at a canvas position, -1 none.
    int32_t systemAt(QPoint p) const;
    QPointF screenPosition(int32_t system) const;

    std::function<void(int32_t)> onSystemClicked;
    std::function<void(const QString&)> onHover;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    void prepare();
    void rebuildLanes();
    void fit();
    chart::PointMm toMap(QPointF p) const;

    chart::ChartData data_;
    std::vector<int32_t> route_;
    std::vector<std::pair<int32_t, int32_t>> trade_;
    std::unordered_map<int32_t, size_t> index_;  // .sun record -> chart system
    int32_t current_ = -1;
    std::vector<int32_t> highlighted_;
    chart::ChartStyle style_;
    std::unique_ptr<chart::PreparedChart> chart_;
    double scale_ = 4;  // pixels per mm
    QPointF offset_;    // where the map's top left corner is drawn
    QPoint pressAt_, lastAt_;
    bool dragging_ = false, fitted_ = false;
};
