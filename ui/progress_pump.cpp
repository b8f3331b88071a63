/*
 * Lets work on the window's thread, or a wait for another thread, keep the event loop turning.
 */
#include "ui/progress_pump.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace ui {

ProgressPump::ProgressPump(QProgressBar* bar, const bool* cancel) : bar_(bar), cancel_(cancel) { clock_.start(); }

bool ProgressPump::operator()(double share) {
    if (clock_.elapsed() >= kPumpInterval.count()) {
        if (bar_) {
            // Widened to double first, so a wide range cannot overflow int.
            const double span = static_cast<double>(bar_->maximum()) - bar_->minimum();
            bar_->setValue(bar_->minimum() + static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * span)));
        }
        QCoreApplication::processEvents();
        clock_.restart();
    }
    // Read after processEvents, so a Cancel click handled in this call already counts.
    return !(cancel_ && *cancel_);
}

void RepaintWhileWaiting(const std::function<bool()>& ready) {
    while (!ready()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ui
