#pragma once
// Writing a history into the sector: the whole-file replacements and the colony marks of the
// worlds, as one step that a failure undoes.
#include <string>

#include "tharnex/history.h"

namespace tharnex {

// Replaces col_file and con_file (and emp_file unless empty) with the history's present, the
// sector's chronicle (.chr) with the history's events, and sets
// the colony marks of .pln and .mon. New files are written beside the old ones first; the
// marks are then written in place with their old bytes kept, so that a failure puts them
// back; the new files are renamed over the old ones last. With marksCurrent (the caller has
// held the sector's lock since the history was built) the marks the history noted are those on
// disk, and only the worlds whose marks change are read.
void WriteColoniesAndMarks(const std::string& base, const History& history, const std::string& col_file,
                           const std::string& con_file, const std::string& emp_file, bool marksCurrent = false);

}  // namespace tharnex
