/*
 * Turns the search form's plain values into query text and back, and a result row into browser
 * arguments. ComposeQuery joins the filled boxes into words of the kind ParseQuery reads.
 * FormFromQuery goes the other way: it parses the whole text first, then takes it word by word and
 * puts each into a box or into `unshown`. ChoiceFor picks from the list ChoicesOf builds, so a
 * drop-down is given an entry it offers. No state is kept between calls.
 */
#include "locatrix/search/form.h"

#include <algorithm>

#include "display/texts.h"

namespace locatrix {
namespace {

// A value with blanks is quoted so that it stays one word.
std::string Word(const std::string& key, const std::string& value) {
    const bool blank = std::any_of(value.begin(), value.end(), [](char c) { return c == ' ' || c == '\t'; });
    return key + "=" + (blank ? "\"" + value + "\"" : value);
}

std::string Trim(const std::string& s) {
    // Both searches fail together on an empty or blank-only text, so testing `a` alone covers the
    // case where `b` would be meaningless.
    const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

// A box left blank adds no word, so the empty form gives just the find word. Entries keep their
// order, followed by within and nearest.
std::string ComposeQuery(const FormState& form) {
    std::vector<std::string> words = {Word("find", std::string(SubjectName(form.subject)))};
    for (const FormEntry& e : form.entries) {
        const FieldDef& f = Field(e.field);
        const std::string a = Trim(e.first), b = Trim(e.second);
        if (f.kind == ValueKind::Range) {
            if (a.empty() && b.empty()) continue;
            // An open end stays empty around the dots: "7" and "" give 7.., "" and "30" give ..30.
            // Equal ends shrink to one value, and the test is on the text, so "5" and "5.0" become
            // 5..5.0, which still reads as the same range.
            words.push_back(Word(std::string(f.key), a == b ? a : a + ".." + b));
        } else if (!a.empty()) {
            words.push_back(Word(std::string(f.key), a));
        }
    }
    // Radius and place only mean something together; a half-filled pair is left out, not an error.
    if (!Trim(form.withinRadius).empty() && !Trim(form.withinPlace).empty())
        words.push_back(Word("within", Trim(form.withinRadius) + ":" + Trim(form.withinPlace)));
    if (!Trim(form.nearestCount).empty() && !Trim(form.nearestPlace).empty())
        words.push_back(Word("nearest", Trim(form.nearestCount) + ":" + Trim(form.nearestPlace)));
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

bool IsChoiceField(const FieldDef& f) {
    if (f.kind == ValueKind::Flag) return true;
    if (f.kind != ValueKind::Codes) return false;
    return f.id != FieldId::CharAny && f.id != FieldId::CharAll && f.id != FieldId::CharNone &&
           f.id != FieldId::ColonyOwner && f.id != FieldId::StarClass;
}

std::vector<std::string> ChoicesOf(const FieldDef& f) {
    std::vector<std::string> out{""};
    if (f.kind == ValueKind::Flag) {
        out.insert(out.end(), {"yes", "no"});
        return out;
    }
    // A field with neither flag nor name table offers just the blank entry. ChoiceFor relies on
    // this: it skips the blank and so never reaches a null `names`.
    if (!f.names) return out;
    // Names as the tables hold them; a name two codes share (star letters) once.
    for (int code = f.names->base; code <= LastCode(*f.names); ++code) {
        const std::string n = display::Trimmed(NameOf(*f.names, code));
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

namespace {

// The choice whose codes are exactly the criterion's, or "" when none is.
std::string ChoiceFor(const FieldDef& f, const Criterion& c) {
    if (f.kind == ValueKind::Flag) return c.flag ? "yes" : "no";
    for (const std::string& name : ChoicesOf(f)) {
        if (name.empty()) continue;
        std::vector<int> codes;
        for (int code = f.names->base; code <= LastCode(*f.names); ++code)
            if (display::Trimmed(NameOf(*f.names, code)) == name) codes.push_back(code);
        // Comparing the lists in order works because ReadValue sorts the criterion's codes and
        // drops duplicates, and this loop collects them ascending. If codes 2 and 5 share a name,
        // a query for 2 alone matches no choice.
        if (codes == c.codes) return name;
    }
    return "";
}

}  // namespace

FormFill FormFromQuery(std::string_view text) {
    FormFill fill;
    const Parsed whole = ParseQuery(text);
    if (!whole.query) return fill;
    // Taken from the whole text because a single word can decide it: moon.type=3 without a find
    // word asks for moons.
    fill.form.subject = whole.query->subject;
    std::vector<FieldId> seen;
    for (const std::string& word : SplitWords(text)) {
        const size_t eq = word.find('=');
        const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (key == "find") continue;
        if (key == "within" || key == "nearest") {
            const size_t colon = value.find(':');
            std::string& amount = key == "within" ? fill.form.withinRadius : fill.form.nearestCount;
            std::string& place = key == "within" ? fill.form.withinPlace : fill.form.nearestPlace;
            // The whole text has parsed, so the colon is there. Cutting at the first one turns
            // 5:system:12 into "5" and "system:12". A repeated word overwrites the earlier one, as
            // it does in ParseQuery.
            amount = value.substr(0, colon);
            place = value.substr(colon + 1);
            continue;
        }
        const Parsed one = ParseQuery(word);
        if (!one.query || one.query->criteria.size() != 1) {
            fill.unshown.push_back(word);
            continue;
        }
        const Criterion& c = one.query->criteria.front();
        const FieldDef& f = *c.field;
        if (c.negated || std::find(seen.begin(), seen.end(), f.id) != seen.end()) {
            fill.unshown.push_back(word);
            continue;
        }
        FormEntry e{f.id, value, ""};
        if (f.kind == ValueKind::Range) {
            const size_t dots = value.find("..");
            // A single value fills both boxes, which ComposeQuery folds back into one; 7.. leaves
            // the second box empty.
            e.first = dots == std::string::npos ? value : value.substr(0, dots);
            e.second = dots == std::string::npos ? value : value.substr(dots + 2);
        } else if (IsChoiceField(f)) {
            e.first = ChoiceFor(f, c);
            if (e.first.empty()) {
                fill.unshown.push_back(word);
                continue;
            }
        }
        // Marked only once the word has found a box, so a refused word does not block a later one
        // for the same field.
        seen.push_back(f.id);
        fill.form.entries.push_back(std::move(e));
    }
    return fill;
}

std::vector<std::string> BrowserArguments(const Row& row, const std::string& base) {
    // Indexed by the row's kind, so the order here must follow that enum's values.
    static constexpr const char* kPages[] = {"stars", "planets", "moons", "aliens"};
    return {"--page", kPages[static_cast<int>(row.kind)], "--record", std::to_string(row.record), base};
}

}  // namespace locatrix
