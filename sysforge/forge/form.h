#pragma once
// The window's choices as plain values, turned into a Choice: the widgets only copy their
// states in and show what comes back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sysforge/forge/choices.h"

namespace forge {

// Entries of the star type lists: "Random" first, then the choosable types.
std::vector<std::string> StarTypeEntries();
// Entries of the subclass lists: "Random", "0" .. "9".
std::vector<std::string> SubclassEntries();
// Entries of the companions list, in FormState::companions order.
inline const std::array<const char*, 4> kCompanionEntries = {"Random", "None", "One", "Two"};

struct CompanionForm {
    int type = 0;          // index into StarTypeEntries
    int subclass = 0;      // index into SubclassEntries
    std::string distance;  // A.U.; empty: rolled
};

struct FormState {
    int primaryType = 0;  // index into StarTypeEntries
    int primarySubclass = 0;
    int companions = 0;   // index into kCompanionEntries
    std::array<CompanionForm, 2> companion;
    Coordinates at;
    Wishes wishes;
    std::string seed;     // empty: the clock's
};

struct FormReading {
    Choice choice;
    std::optional<uint64_t> seed;
    std::string error;  // "" when the form reads
};
FormReading ReadForm(const FormState& form);

}  // namespace forge
