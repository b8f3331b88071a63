#pragma once
// How a criterion tests a value, shared by the field table (fields.cpp) and the search.
#include <string>

#include "locatrix/search/query.h"
#include "locatrix/search/search.h"

namespace locatrix {

bool InRange(const Criterion& c, double v);
bool InCodes(const Criterion& c, int v);
// Whether a UTF-8 name holds a part folded by display::FoldName, whatever its case and accents.
bool NameHas(const std::string& utf8Name, const std::string& foldedPart);
// "G2 V, M5 VI": the stars present.
std::string StarsText(const SystemValues& s);

}  // namespace locatrix
