#pragma once
// The search form's contents as plain values, turned into query words: the window only
// copies its boxes into a FormState, so what a form asks is testable without a window.
#include <string>
#include <string_view>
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

// Whether the form offers a field as one choice from a list (a drop-down); the others are typed.
bool IsChoiceField(const FieldDef& f);
// The choices of such a field: "" first, then yes/no or the names of its codes, each once.
std::vector<std::string> ChoicesOf(const FieldDef& f);

// The form for a typed query, so that the form shows what the query asks. `unshown` holds the
// words the form has no place for (a "!" word, several codes in a one-choice field, a field
// twice); the query must read (ParseQuery).
struct FormFill {
    FormState form;
    std::vector<std::string> unshown;
};
FormFill FormFromQuery(std::string_view text);

// The browser's arguments to show a result row's record: --page P --record N SECTOR.
std::vector<std::string> BrowserArguments(const Row& row, const std::string& base);

}  // namespace locatrix
