#pragma once
// The sector map as a reusable widget: a canvas that draws every system of a sector (top,
// front, side or freely rotated view, wheel zoom, pan, depth slab) with overlays, and the
// controls around it. Tools set the sector, the system on show, highlighted systems and a
// route, and learn of clicked systems through onSystemClicked.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "starmap/map_model.h"
#include "starmap/projection.h"
#include "starmap/raster.h"

class HexMapCanvas;
class QCheckBox;
class QStackedWidget;
class QTimer;
class QPainter;
class QLabel;
class QPushButton;
class QSlider;

class StarMapCanvas : public QWidget {
public:
    explicit StarMapCanvas(QWidget* parent = nullptr);

    void setMap(const SectorMap* map, std::string base);
    void setView(MapView view);  // fits the sector into the canvas
    MapView view() const { return view_; }
    const Camera& camera() const { return camera_; }
    // The camera to move by code: it then stays where it is put when the canvas is resized.
    Camera& movedCamera() {
        moved_ = true;
        return camera_;
    }
    void setSlab(double fromFraction, double toFraction);  // of the view's depth range
    void setOverlays(bool homes, bool colonies);
    void setLanesShown(bool shown);
    void setCurrentSystem(int32_t system);
    void setHighlighted(std::vector<int32_t> systems);
    void setRoute(std::vector<int32_t> systems);

    // Redraws the cached frame when the view has changed; the benchmark calls it directly.
    const QImage& frame();
    void invalidate();
    // The system under a canvas position, -1 when none.
    int32_t systemAt(QPoint p);
    // Where a system is drawn (for tests and tools), and whether it is inside the slab.
    QPointF screenPosition(int32_t system) const;

    std::function<void(int32_t)> onSystemClicked;
    std::function<void(const QString&)> onHover;  // the hovered system's description, "" when none
    std::function<void(const std::vector<int32_t>&)> onRoute;  // the route changed (the hex view follows)
    std::function<void(int32_t, const std::vector<int32_t>&)> onMarks;  // the system on show, the highlighted

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void rebuildRings();
    void paintLegend(QPainter& painter);
    void paintMarker(QPainter& painter, int32_t system, QColor colour, bool cross);
    void paintLanes(QPainter& painter, const Slab& slab);

    const SectorMap* map_ = nullptr;
    std::string base_;
    MapView view_ = MapView::Top;
    Camera camera_;
    double slabFrom_ = 0, slabTo_ = 1;
    bool homes_ = true, colonies_ = true, lanes_ = true;
    int32_t current_ = -1, hover_ = -1;
    std::vector<int32_t> highlighted_, route_;
    std::vector<RingMark> rings_;
    std::vector<int64_t> typeCounts_;  // systems by primary type, for the legend
    MapRaster raster_;
    QImage image_;
    bool dirty_ = true;
    bool fitted_ = false;
    bool moved_ = false;  // the user has zoomed, panned or turned the view since it was fitted
    QPoint pressAt_, lastAt_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    bool dragged_ = false;
};

// The canvas with its view buttons, overlay switches, depth slab and hover line.
class StarMapView : public QWidget {
public:
    explicit StarMapView(QWidget* parent = nullptr);

    // Loads the sector's points and overlays and shows its top view.
    void openSector(const std::string& base);
    void setMap(SectorMap map, const std::string& base);
    const SectorMap& map() const { return map_; }
    // Replaces the colony overlay (one mark per held system, coloured by race), e.g. the
    // territories of one turn of a history; the view stays where it is.
    void setColonies(std::vector<ColonyMark> colonies);
    // Replaces the trade lanes (none: the Lanes switch hides itself).
    void setLanes(std::vector<MapLane> lanes);
    StarMapCanvas* canvas() const { return canvas_; }
    void setView(MapView view);
    // The flat hex map of the slab on show, instead of the points.
    void showHexMap(bool on);
    HexMapCanvas* hexCanvas() const { return hex_; }
    // The hex map as PNG or SVG (by the extension); false with a message on failure.
    bool saveImage(const std::string& path, std::string& error);

    QPushButton *TopButton, *FrontButton, *SideButton;
    QPushButton *HexButton, *SaveImageButton, *PrintButton;
    QCheckBox *HomesBox, *ColoniesBox, *LanesBox;
    QSlider *SlabFrom, *SlabTo;
    QLabel* SlabLabel;
    QLabel* HoverLabel;

private:
    void slabChanged();
    void loadHexMap();
    void askSaveImage();
    void print();

    SectorMap map_;
    StarMapCanvas* canvas_;
    HexMapCanvas* hex_;
    QStackedWidget* stack_;
    QTimer* hexReload_;
    std::string base_;
    std::vector<int> owners_;  // by system, from the colonies handed in; empty = the sector's own
    QWidget* slabRow_;
};
