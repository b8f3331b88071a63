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
