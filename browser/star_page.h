#pragma once
// The Stars page and the copy of a system into another sector.
#include <cstdint>
#include <string>

#include "browser/page_view.h"
#include "sector/records.h"

// Picture of star `star` (1..3) of the given type; black holes, ion storms and rifts have
// their own picture only as the main star.
std::string StarPicture(int type, int star);

PageView FillStarPage(const SystemRecord& system, int32_t index, const std::string& base);

// Name given to a target sector that the copy creates.
constexpr const char* kNewSectorName = "New sector";

// Appends system `index` of `sourceBase` with its planets, moons and native races to the
// sector at `targetBase` (created when its .sun cannot be opened). The source may be the
// target itself. On failure (IoError, or a source record that cannot be read) the target's
// files are cut back to where they were and the error is rethrown.
void CopySystem(const std::string& sourceBase, int32_t index, const std::string& targetBase);
