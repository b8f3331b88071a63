/*
 * Builds the entries of the window's lists and turns the indices picked from them back into a
 * Choice. Entries and lookup both go by the order of ChoosableStarTypes with Random put in front,
 * so entry n is type n - 1 of that list. ReadForm returns at the first bad text field and
 * otherwise takes its error from ChoiceProblem, so look at error before using the choice.
 */
#include "sysforge/forge/form.h"

#include <charconv>

namespace forge {
namespace {

std::optional<StarPick> PickOf(int typeEntry, int subclassEntry) {
    const std::vector<uint8_t> types = ChoosableStarTypes();
    if (typeEntry <= 0 || typeEntry > static_cast<int>(types.size())) return std::nullopt;
    StarPick pick{types[static_cast<size_t>(typeEntry - 1)], std::nullopt};
    // Entry 1 is digit 0 and entry 10 is digit 9; Random, entry 0, leaves the subclass empty.
    if (subclassEntry > 0 && subclassEntry <= 10) pick.subclass = static_cast<uint8_t>(subclassEntry - 1);
    return pick;
}

}  // namespace

std::vector<std::string> StarTypeEntries() {
    std::vector<std::string> entries{"Random"};
    for (uint8_t type : ChoosableStarTypes()) entries.push_back(StarTypeLabel(type));
    return entries;
}

std::vector<std::string> SubclassEntries() {
    std::vector<std::string> entries{"Random"};
    for (int digit = 0; digit <= 9; ++digit) entries.push_back(std::to_string(digit));
    return entries;
}

FormReading ReadForm(const FormState& form) {
    FormReading r;
    r.choice.primary = PickOf(form.primaryType, form.primarySubclass);
    if (form.companions > 0) {
        std::vector<CompanionPick> companions;
        // None, entry 1, runs no pass and leaves an empty list, a single star; Two, entry 3, runs
        // two. Random, entry 0, skips the block, so no list is set.
        for (int i = 0; i < form.companions - 1 && i < 2; ++i) {
            const CompanionForm& c = form.companion[static_cast<size_t>(i)];
            CompanionPick pick;
            pick.star = PickOf(c.type, c.subclass);
            if (!c.distance.empty()) {
                pick.distance = ParseDistanceAu(c.distance);
                if (!pick.distance) {
                    r.error = "The distance of companion " + std::to_string(i + 1) +
                              " is not a number of A.U. between 0.1 and 3276: " + c.distance;
                    return r;
                }
            }
            companions.push_back(pick);
        }
        r.choice.companions = companions;
    }
    r.choice.at = form.at;
    r.choice.wishes = form.wishes;
    if (!form.seed.empty()) {
        uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(form.seed.data(), form.seed.data() + form.seed.size(), seed);
        // The seed is not trimmed, so a blank around it is refused.
        if (ec != std::errc{} || end != form.seed.data() + form.seed.size()) {
            r.error = "The seed is not a whole number: " + form.seed;
            return r;
        }
        r.seed = seed;
    }
    r.error = ChoiceProblem(r.choice);
    return r;
}

}  // namespace forge
