/*
 * Joins the filled boxes of a form into one line of query words, and builds the argument list that
 * shows a result row's record. ComposeQuery trims the values first, so a box of blanks counts as
 * empty, then drops empty entries and any place pair with just one half filled in.
 */
#include "locatrix/search/form.h"

#include <algorithm>

namespace locatrix {
namespace {

// A value with blanks is quoted so that it stays one word.
std::string Word(const std::string& key, const std::string& value) {
    const bool blank = std::any_of(value.begin(), value.end(), [](char c) { return c == ' ' || c == '\t'; });
    return key + "=" + (blank ? "\"" + value + "\"" : value);
}

std::string Trim(const std::string& s) {
    // b needs no test of its own: when a is found, b is found too.
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

std::string ComposeQuery(const FormState& form) {
    std::vector<std::string> words = {Word("find", std::string(SubjectName(form.subject)))};
    for (const FormEntry& e : form.entries) {
        const FieldDef& f = Field(e.field);
        const std::string a = Trim(e.first), b = Trim(e.second);
        if (f.kind == ValueKind::Range) {
            if (a.empty() && b.empty()) continue;
            // Equal ends give a single value: 5 and 5 become key=5, 0 and 30 become key=0..30, and
            // a lone upper end of 30 becomes key=..30.
            words.push_back(Word(std::string(f.key), a == b ? a : a + ".." + b));
        } else if (!a.empty()) {
            words.push_back(Word(std::string(f.key), a));
        }
    }
    if (!Trim(form.withinRadius).empty() && !Trim(form.withinPlace).empty())
        words.push_back(Word("within", Trim(form.withinRadius) + ":" + Trim(form.withinPlace)));
    if (!Trim(form.nearestCount).empty() && !Trim(form.nearestPlace).empty())
        words.push_back(Word("nearest", Trim(form.nearestCount) + ":" + Trim(form.nearestPlace)));
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

std::vector<std::string> BrowserArguments(const Row& row, const std::string& base) {
    // Indexed by the numeric value of row.kind, so the order here must follow that enum.
    static constexpr const char* kPages[] = {"stars", "planets", "moons", "aliens"};
    return {"--page", kPages[static_cast<int>(row.kind)], "--record", std::to_string(row.record), base};
}

}  // namespace locatrix
