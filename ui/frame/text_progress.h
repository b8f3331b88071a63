#pragma once
// A progress bar on standard error for long batch work: drawn only on a terminal (or when asked
// with --progress), never with --quiet, redrawn at most five times a second.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace frame {

struct ProgressOptions {
    bool quiet = false;     // --quiet
    bool progress = false;  // --progress
    // Whether a bar is drawn, given whether standard error is a terminal.
    bool shown(bool terminal) const { return !quiet && (progress || terminal); }
    bool shown() const;
};

class TextProgress {
public:
    explicit TextProgress(bool shown) : shown_(shown) {}
    explicit TextProgress(const ProgressOptions& options) : TextProgress(options.shown()) {}
    // share is 0..1 of the work; tail follows the bar ("1204 systems"). False once Ctrl+C or
    // SIGTERM came (see CatchInterrupts), so the work can stop at a whole step.
    bool update(double share, std::string_view tail = {});
    // Called on every step of tight loops: looks at the clock only every 4096 calls.
    bool tick(int64_t done, int64_t total, std::string_view tail = {});
    // The last state drawn whole, and the line ended.
    void finish(double share, std::string_view tail = {});
    // Ends the bar's line so that a message starts on a line of its own.
    void breakLine();

private:
    void draw(double share, std::string_view tail);
    using Clock = std::chrono::steady_clock;
    bool shown_;
    bool drawn_ = false;
    Clock::time_point last_{};
};

// The bar's text: "[####      ]  40%  1204 systems".
std::string ProgressLine(double share, std::string_view tail);

}  // namespace frame
