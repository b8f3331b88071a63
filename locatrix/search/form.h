#pragma once
// The search form's contents as plain values, turned into query words: the window only
// copies its boxes into a FormState, so what a form asks is testable without a window.
#include <string>
#include <vector>

#include "locatrix/search/query.h"
#include "locatrix/search/search.h"

namespace locatrix {

struct FormEntry {
    FieldId field;
    std::string first;   // a range's low end, or the value
    std::string second;  // a range's high end
};

struct FormState {
    Subject subject = Subject::Planets;
    std::vector<FormEntry> entries;  // empty values are left out
    std::string withinRadius, withinPlace;   // place: "system:N" or "X,Y,Z"
    std::string nearestCount, nearestPlace;
};

std::string ComposeQuery(const FormState& form);

// The browser's arguments to show a result row's record: --page P --record N SECTOR.
std::vector<std::string> BrowserArguments(const Row& row, const std::string& base);

}  // namespace locatrix
