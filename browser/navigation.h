#pragma once
// Travelling through a sector from the browser window: links between records with Back and
// Forward, the keyboard, "record n of N", Find and the sector map. It only drives the
// window's own operations; the window tells it each time a record is shown.
#include <QObject>
#include <string>
#include <vector>

#include "browser/navigation_links.h"
#include "browser/session.h"

class BrowserWindow;
class FindDialog;
class QLabel;
class QPushButton;
class QWidget;
class StarMapView;

class BrowserNavigation : public QObject {
public:
    explicit BrowserNavigation(BrowserWindow& window);

    // Called by the window after every show (shown is NoRecords after a failed read).
    void recordShown(const RecordOnShow& shown, const PageView& view);
    void sectorOpened();
    // The open sector's files were read again: the map, when shown, follows.
    void sectorReloaded();

    // A move that Back retraces.
    void jump(PageKind page, int32_t index);
    void back();
    void forward();
    // Follows the link of a page control (line -1 for a box); false when it has none.
    bool follow(const QString& control, int line);
    const std::vector<RecordLink>& links() const { return links_; }

    void showFind();
    void showMap();
    FindDialog* findDialog() const { return find_; }
    StarMapView* mapWindow() const { return map_; }

    QPushButton *BackButton, *ForwardButton, *FindButton, *MapButton;
    QLabel* RecordLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Place {
        PageKind page;
        int32_t index;
    };
    Place here() const;
    void go(Place place);
    void decorateLinks();
    void addShortcuts();
    void syncRecordBox();
    const RecordLink* linkAt(const QString& control, int line) const;

    BrowserWindow& window_;
    std::vector<Place> back_, forward_;
    std::vector<RecordLink> links_;
    std::vector<QWidget*> decorated_;
    FindDialog* find_ = nullptr;
    StarMapView* map_ = nullptr;
    std::string mapBase_;
};
