/*
 * Keeps the last SIGINT or SIGTERM in one flag that callers poll; the handler makes a single
 * assignment, which is async-signal-safe.
 */
#include "ui/frame/interrupt.h"

#include <csignal>

#include "ui/frame/program.h"

namespace frame {
namespace {
volatile std::sig_atomic_t gSignal = 0;
extern "C" void OnInterrupt(int signal) { gSignal = signal; }
}  // namespace

void CatchInterrupts() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

int Interrupted() { return gSignal; }

int InterruptedStatus() { return kInterruptedBase + gSignal; }

}  // namespace frame
