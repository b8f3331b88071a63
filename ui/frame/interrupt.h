#pragma once
// Ctrl+C and SIGTERM during long batch work: the work stops at its next whole step instead of
// the process dying in the middle of a write.
namespace frame {

// From now on SIGINT and SIGTERM only set a flag.
void CatchInterrupts();
// The signal that came, or 0.
int Interrupted();
// The exit status of a run stopped by Interrupted(): 128 + the signal.
int InterruptedStatus();

}  // namespace frame
