#pragma once
// Whether a generated name can be said at a game table: no word of it starts or ends with a
// word of names/blocked_words.txt, no letter comes three times in a row and no five consonants
// come together ("Millleyford", "Harntthorpe"), whatever the case and accents.
#include <string_view>

namespace names {

// name: Windows-1252 bytes, as the records hold them.
bool IsSayable(std::string_view name);

}  // namespace names
