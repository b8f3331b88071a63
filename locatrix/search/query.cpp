/*
 * Reads query text into a Query, or into an error that names the word at fault. SplitWords cuts
 * the text, and ParseQuery takes each word in turn: find, within and nearest are handled directly,
 * while other keys are looked up with FindField and their values read by ReadValue according to
 * the field's kind. The subject is settled after the last word, because it may depend on all the
 * criteria. Parsing stops at the first word that fails.
 */
#include "locatrix/search/query.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "display/name_fold.h"
#include "sector/codes.h"

namespace locatrix {
namespace {

struct SubjectWord {
    std::string_view word;
    Subject subject;
};
// SubjectName returns the first word of a subject, so the plural has to stand before the singular.
// Words are in lower case because they are compared with folded text.
constexpr std::array<SubjectWord, 10> kSubjects{{
    {"systems", Subject::Systems}, {"system", Subject::Systems},
    {"planets", Subject::Planets}, {"planet", Subject::Planets},
    {"moons", Subject::Moons}, {"moon", Subject::Moons},
    {"worlds", Subject::Worlds}, {"world", Subject::Worlds},
    {"races", Subject::Races}, {"race", Subject::Races},
}};

// The whole text must be a number: "5x", " 5" and "+5" fail, while "1e3" is 1000. from_chars
// ignores the locale, so the decimal sign is a point everywhere. It also reads "inf" and "nan",
// which the last test refuses.
std::optional<double> Number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "12.5" fails because reading stops at the point, and a value too large for 64 bits fails through
// `ec`.
std::optional<int64_t> WholeNumber(std::string_view s) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<bool> YesNo(std::string_view s) {
    const std::string f = Folded(s);
    if (f == "yes" || f == "true" || f == "1" || f == "y") return true;
    if (f == "no" || f == "false" || f == "0" || f == "n") return false;
    return std::nullopt;
}

// Empty parts are kept, so "a,,b" gives three and an empty text gives one; callers use this to
// report a missing name. The parts are views into `s` and must not outlive it.
std::vector<std::string_view> SplitOn(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        const size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// "system:N" or "X,Y,Z".
std::optional<Place> ParsePlace(std::string_view s, std::string& why) {
    Place p;
    if (s.starts_with("system:")) {
        const auto n = WholeNumber(s.substr(7));
        // Only the number's range is checked here. Whether the sector has such a system cannot be
        // known without an index.
        if (!n || *n < 0 || *n > INT32_MAX) {
            why = "a system is named by its record number, as in system:12";
            return std::nullopt;
        }
        p.system = static_cast<int32_t>(*n);
        return p;
    }
    const auto xyz = SplitOn(s, ',');
    if (xyz.size() == 3) {
        const auto x = Number(xyz[0]), y = Number(xyz[1]), z = Number(xyz[2]);
        if (x && y && z) {
            p.x = *x, p.y = *y, p.z = *z;
            return p;
        }
    }
    why = "a place is system:N or X,Y,Z in parsecs";
    return std::nullopt;
}

// Keys match exactly, case included. The test for an empty alias keeps a word such as =5 from
// matching a field without one. Criteria keep the returned pointer, so the table must outlive
// them.
const FieldDef* FindField(std::string_view key) {
    for (const FieldDef& f : Fields())
        if (key == f.key || (!f.alias.empty() && key == f.alias)) return &f;
    return nullptr;
}

// Fills c from the value text; "" when fine, else the reason.
std::string ReadValue(Criterion& c, std::string_view value) {
    // The caller must have set the field, as its kind decides how the text is read.
    const FieldDef& f = *c.field;
    if (value.empty()) return "a value is missing after '='";
    switch (f.kind) {
        case ValueKind::Range: {
            // The dots are looked for before any number is read, so 1.5..3 splits into 1.5 and 3.
            // An end left open keeps the value the criterion started with.
            const size_t dots = value.find("..");
            if (dots == std::string_view::npos) {
                const auto v = Number(value);
                if (!v) return "expected a number or a range such as 0..30";
                c.lo = c.hi = *v;
                return "";
            }
            const std::string_view a = value.substr(0, dots), b = value.substr(dots + 2);
            if (a.empty() && b.empty()) return "a range needs at least one end, as in 7.. or ..30";
            if (!a.empty()) {
                const auto v = Number(a);
                if (!v) return "expected a number or a range such as 0..30";
                c.lo = *v;
            }
            if (!b.empty()) {
                const auto v = Number(b);
                if (!v) return "expected a number or a range such as 0..30";
                c.hi = *v;
            }
            if (c.lo > c.hi) return "the range's low end is above its high end";
            return "";
        }
        case ValueKind::Flag: {
            const auto v = YesNo(value);
            if (!v) return "expected yes or no";
            c.flag = *v;
            return "";
        }
        case ValueKind::Text: {
            c.text = display::FoldName(value);  // names match whatever their case and accents
            return "";
        }
        case ValueKind::Codes: {
            for (std::string_view part : SplitOn(value, ',')) {
                if (part.empty()) return "an empty name in the list";
                std::vector<int> found;
                // A number is taken as a code directly, before any name lookup, and is not checked
                // against the field's table.
                if (const auto n = WholeNumber(part)) {
                    if (*n < 0 || *n > INT32_MAX) return "code " + std::string(part) + " is out of range";
                    found.push_back(static_cast<int>(*n));
                } else if (f.codesOf) {
                    found = f.codesOf(part);
                } else if (f.names) {
                    // Every code that bears the name is taken, so a name shared by two codes finds
                    // both. Folding both sides lets spacing, case and hyphens differ.
                    for (int code = f.names->base; code <= LastCode(*f.names); ++code)
                        if (Folded(NameOf(*f.names, code)) == Folded(part)) found.push_back(code);
                }
                if (found.empty()) return "'" + std::string(part) + "' is not a " + std::string(f.label) + " name";
                c.codes.insert(c.codes.end(), found.begin(), found.end());
            }
            // Leaves each code once in ascending order, so 5,3,5 becomes {3, 5}. The form compares
            // code lists directly and depends on this.
            std::sort(c.codes.begin(), c.codes.end());
            c.codes.erase(std::unique(c.codes.begin(), c.codes.end()), c.codes.end());
            return "";
        }
    }
    return "";
}

}  // namespace


bool Query::has(Scope scope) const {
    return std::any_of(criteria.begin(), criteria.end(), [&](const Criterion& c) { return c.field->scope == scope; });
}

std::string ParseError::message() const { return "Cannot read '" + word + "' in the query: " + reason; }

// Keeps letters and digits and lowers them: "M5 VI" becomes "m5vi". The cast matters because
// isalnum is undefined for negative chars, which UTF-8 bytes can be.
std::string Folded(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        if (std::isalnum(u)) out += static_cast<char>(std::tolower(u));
    }
    return out;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char ch : text) {
        // A quote may open anywhere in a word and is itself dropped, so k="a b" becomes k=a b. It
        // also starts a word, so "" alone gives an empty one. An unclosed quote runs to the end of
        // the text.
        if (ch == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(ch))) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

std::string_view SubjectName(Subject s) {
    for (const SubjectWord& w : kSubjects)
        if (w.subject == s) return w.word;
    return "";
}

Parsed ParseQuery(std::string_view text) {
    Query q;
    std::optional<Subject> subject, impliedSubject;
    auto fail = [](const std::string& word, std::string why) {
        Parsed p;
        p.error = ParseError{word, std::move(why)};
        return p;
    };
    for (const std::string& word : SplitWords(text)) {
        // The first '=' divides the word; further ones belong to the value.
        const size_t eq = word.find('=');
        if (eq == std::string::npos) return fail(word, "expected NAME=VALUE, as in type=Ocean");
        std::string_view key = std::string_view(word).substr(0, eq);
        const std::string_view value = std::string_view(word).substr(eq + 1);
        const bool negated = key.starts_with('!');
        if (negated) key.remove_prefix(1);

        if (key == "find") {
            if (negated) return fail(word, "find cannot be negated");
            const auto* s = std::find_if(kSubjects.begin(), kSubjects.end(),
                                         [&](const SubjectWord& w) { return Folded(value) == w.word; });
            if (s == kSubjects.end()) return fail(word, "find is systems, planets, moons, worlds or races");
            // A later find replaces an earlier one, and its position among the words does not
            // matter.
            subject = s->subject;
            continue;
        }
        if (key == "within" || key == "nearest") {
            if (negated) return fail(word, std::string(key) + " cannot be negated");
            // The first colon ends the amount, so the place may hold one of its own, as in
            // 5:system:12.
            const size_t colon = value.find(':');
            std::string why;
            const auto amount = colon == std::string_view::npos ? std::nullopt : Number(value.substr(0, colon));
            const auto place = colon == std::string_view::npos ? std::nullopt : ParsePlace(value.substr(colon + 1), why);
            if (key == "within") {
                // The amount is tested before the place: without a colon both are missing and
                // `why` is still empty, so this message must come first.
                if (!amount || *amount < 0) return fail(word, "expected within=R:system:N or within=R:X,Y,Z, R in parsecs");
                if (!place) return fail(word, why);
                q.within = Reach{*amount, *place};
            } else {
                // 2.5 is refused and 1e3 is accepted as 1000. The upper limit keeps the conversion
                // to int64_t exact.
                if (!amount || *amount < 1 || *amount != std::floor(*amount) || *amount > 1e9)
                    return fail(word, "expected nearest=N:system:M or nearest=N:X,Y,Z, N a whole number from 1");
                if (!place) return fail(word, why);
                q.nearest = Nearest{static_cast<int64_t>(*amount), *place};
            }
            continue;
        }
        // "planet.type" and "moon.type" name a world field and the kind of world wanted.
        std::optional<Subject> implied;
        for (const auto& [prefix, kind] : {std::pair{std::string_view("planet."), Subject::Planets},
                                           std::pair{std::string_view("moon."), Subject::Moons}}) {
            const FieldDef* f = key.starts_with(prefix) ? FindField(key.substr(prefix.size())) : nullptr;
            // The prefix is removed only when a world field follows it; otherwise the key is
            // looked up with its prefix.
            if (f && f->scope == Scope::World) {
                key.remove_prefix(prefix.size());
                implied = kind;
            }
        }
        Criterion c;
        c.field = FindField(key);
        c.negated = negated;
        if (!c.field) return fail(word, "'" + std::string(key) + "' is not a field (see the list in the help)");
        if (const std::string why = ReadValue(c, value); !why.empty()) return fail(word, why);
        // The first prefixed word decides, so moon.type=3 followed by a planet. word still implies
        // moons.
        if (implied && !impliedSubject) impliedSubject = implied;
        q.criteria.push_back(std::move(c));
    }
    // An explicit find wins over a prefix, and a prefix over the fields' scopes. World fields are
    // tried before race fields, so a mix of both asks for planets. An empty text is a valid query
    // for systems with no criteria.
    if (subject) {
        q.subject = *subject;
    } else if (impliedSubject) {
        q.subject = *impliedSubject;
    } else if (q.has(Scope::World)) {
        q.subject = Subject::Planets;
    } else if (q.has(Scope::Race)) {
        q.subject = Subject::Races;
    } else {
        q.subject = Subject::Systems;
    }
    Parsed p;
    p.query = std::move(q);
    return p;
}

}  // namespace locatrix
