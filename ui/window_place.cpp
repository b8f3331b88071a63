#include "ui/window_place.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// A strip of the title bar this big must be visible to drag the window back.
constexpr int kGripWidth = 60;
constexpr int kGripHeight = 20;

int64_t DistanceSquared(QPoint p, const QRect& r) {
    const int64_t dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const int64_t dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}

// The outer max wins when the window exceeds the span, keeping its left or top edge on screen: at
// 1900 with span 1920 from 0, length 800 gives 1120, length 2000 gives 0.
int Inside(int at, int length, int lo, int span) { return std::max(lo, std::min(at, lo + span - length)); }

}  // namespace

QPoint PlaceOnScreens(QPoint saved, QSize size, const QList<QRect>& screens) {
    if (screens.isEmpty()) return saved;
    const QRect titleBar(saved, QSize(std::max(size.width(), 1), kGripHeight));
    for (const QRect& s : screens) {
        const QRect seen = s.intersected(titleBar);
        // Windows narrower than the grip need their whole width visible; the strip's full height
        // must lie on this one screen.
        if (seen.width() >= std::min(kGripWidth, titleBar.width()) && seen.height() >= kGripHeight) return saved;
    }
    const QRect* nearest = &screens.front();
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const QRect& s : screens) {
        const int64_t d = DistanceSquared(saved, s);
        // On a tie the earlier screen stays.
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    return QPoint(Inside(saved.x(), size.width(), nearest->left(), nearest->width()),
                  Inside(saved.y(), size.height(), nearest->top(), nearest->height()));
}

void MoveOnScreen(QWidget& window, int left, int top) {
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens()) screens.push_back(s->availableGeometry());
    // move() positions the frame's corner, so the size includes the frame.
    window.move(PlaceOnScreens(QPoint(left, top), window.frameGeometry().size(), screens));
}

namespace ui {
namespace {
// Room for the title bar and the borders the window manager adds around a window.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
}  // namespace

QSize FittedSize(QSize designed, const QRect& available) {
    if (available.isEmpty()) return designed;
    return QSize(std::max(1, std::min(designed.width(), available.width() - kFrameWidth)),
                 std::max(1, std::min(designed.height(), available.height() - kFrameHeight)));
}

QSize FittedToScreen(QSize designed) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return FittedSize(designed, screen ? screen->availableGeometry() : QRect());
}

void ShowFitted(QWidget& window, QSize designed) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    window.resize(FittedSize(designed, available));
    window.show();
    // A layout whose least size is larger than asked keeps its size: then at least its top left
    // corner, where the title bar is, stays on the screen.
    if (!available.isEmpty() && !available.contains(window.frameGeometry().topLeft())) window.move(available.topLeft());
}

int ShowAndRun(QWidget& window, QSize designed) {
    ShowFitted(window, designed);
    return QApplication::exec();
}

}  // namespace ui
