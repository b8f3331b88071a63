#pragma once
// Saved window positions meet changed desktops: a monitor unplugged, a smaller resolution. A
// window restored where no screen is would open out of reach.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of `size` saved at `saved` opens, given the screens' available areas. It stays
// where it was while a grip of its title bar is on a screen; otherwise it moves onto the
// screen nearest to where it was, as far inside as its size allows.
QPoint PlaceOnScreens(QPoint saved, QSize size, const QList<QRect>& screens);

// Moves a top-level window to its saved position, corrected with PlaceOnScreens against the
// screens present now.
void MoveOnScreen(QWidget& window, int left, int top);

namespace ui {

// The size a window opens at: what it was designed for, no larger than the screen's free area
// (less room for the window's frame).
QSize FittedSize(QSize designed, const QRect& available);
// FittedSize on the primary screen.
QSize FittedToScreen(QSize designed);
// Resizes the window to FittedSize on its screen and shows it.
void ShowFitted(QWidget& window, QSize designed);
// ShowFitted, then the event loop.
int ShowAndRun(QWidget& window, QSize designed);

}  // namespace ui
