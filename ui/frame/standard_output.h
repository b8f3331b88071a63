#pragma once
// Standard output is where a batch program hands over its results; a full disk or a closed
// pipe must not look like success.
#include "ui/frame/program.h"

namespace frame {

// Flushes standard output and returns the status to exit with: status, or kFailed with a message
// on standard error when anything written to standard output was lost. Every program ends
// through it.
int FinishStandardOutput(const Identity& program, int status);

}  // namespace frame
