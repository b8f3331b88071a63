#pragma once
// Long work on the window's own thread keeps the window alive: a bar shows how far it has come
// and the window handles its events (a Cancel click, repaints) at most every kPumpInterval.
// Handling them on every step would cost more than many steps do.
#include <QElapsedTimer>
#include <chrono>
#include <future>

#include "common/progress.h"

class QProgressBar;

namespace ui {

inline constexpr std::chrono::milliseconds kPumpInterval{20};

class ProgressPump {
public:
    // cancel, when given, is the flag a Cancel button sets.
    explicit ProgressPump(QProgressBar* bar, const bool* cancel = nullptr);
    // Shows share (0..1) of the bar's range; false once cancel is set.
    bool operator()(double share);
    Progress callback() {
        return [this](double share) { return (*this)(share); };
    }

private:
    QProgressBar* bar_;
    const bool* cancel_;
    QElapsedTimer clock_;
};

// Repaints (clicks and keys wait) until the work on another thread is done.
void RepaintWhileWaiting(const std::function<bool()>& ready);
template <typename T>
void RepaintUntilReady(const std::future<T>& work) {
    RepaintWhileWaiting([&] { return work.wait_for(kPumpInterval) == std::future_status::ready; });
}

}  // namespace ui
