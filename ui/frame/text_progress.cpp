/*
 * Draws a one-line bar on standard error and passes on whether the work should go on. Both update
 * and tick report an interrupt even when no bar is shown.
 */
#include "ui/frame/text_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "ui/frame/interrupt.h"

namespace frame {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr int kWidth = 40;

// Progress never stops the work: a closed or full standard error only loses the text.
void Say(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    std::clearerr(stderr);
}

}  // namespace

bool ProgressOptions::shown() const { return shown(::isatty(STDERR_FILENO) != 0); }

std::string ProgressLine(double share, std::string_view tail) {
    share = std::clamp(share, 0.0, 1.0);
    // Truncated, so the bar is full only at 1.0: a share of 0.999 gives 39 of 40 marks and 99%.
    const int filled = static_cast<int>(share * kWidth);
    std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kWidth - filled), ' ') + "] ";
    const std::string percent = std::to_string(static_cast<int>(share * 100));
    // Pads the number to three places, so the line keeps its width from "  0%" to "100%".
    line += std::string(3 - std::min<size_t>(3, percent.size()), ' ') + percent + "%";
    if (!tail.empty()) line += "  " + std::string(tail);
    return line;
}

bool TextProgress::update(double share, std::string_view tail) {
    if (shown_) {
        const auto now = Clock::now();
        // The first draw does not wait for the interval.
        if (!drawn_ || now - last_ >= kRedrawInterval) {
            last_ = now;
            draw(share, tail);
        }
    }
    return Interrupted() == 0;
}

bool TextProgress::tick(int64_t done, int64_t total, std::string_view tail) {
    // Only multiples of 4096 get past the mask, 0 included; a caller whose done skips them never
    // redraws here.
    if ((done & 4095) != 0) return Interrupted() == 0;
    return update(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0, tail);
}

void TextProgress::finish(double share, std::string_view tail) {
    if (!shown_) return;
    draw(share, tail);
    Say("\n");
    drawn_ = false;
}

void TextProgress::breakLine() {
    if (drawn_) Say("\n");
    drawn_ = false;
}

void TextProgress::draw(double share, std::string_view tail) {
    drawn_ = true;
    // The carriage return writes over the previous bar on the same line.
    Say("\r" + ProgressLine(share, tail));
}

}  // namespace frame
