#pragma once
// How long work tells its caller how far it has come and asks whether to go on: the same shape
// for the sweep's gauge, the exporter, the history build, the search and the batch progress bars.
#include <functional>

// Called with the share of the work done (0..1); false asks the work to stop at its next whole
// step.
using Progress = std::function<bool(double share)>;
