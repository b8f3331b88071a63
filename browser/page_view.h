#pragma once
// What a page shows, as plain text keyed by the control's name: the widget copies each box
// and list into the control of that name. Texts are UTF-8.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "display/texts.h"
#include "sector/text.h"

struct PageView {
    std::map<std::string, std::string, std::less<>> boxes;                      // edit boxes and labels
    std::map<std::string, std::vector<std::string>, std::less<>> lists;         // memos
    std::map<std::string, std::string, std::less<>> pictures;                   // image box -> file name
    std::map<std::string, bool, std::less<>> enabled;                           // buttons

    void set(std::string_view box, std::string text) { boxes[std::string(box)] = std::move(text); }
    std::vector<std::string>& list(std::string_view memo) { return lists[std::string(memo)]; }
    // Lookups for tests and widgets: "" / empty list when absent.
    std::string box(std::string_view name) const {
        auto it = boxes.find(name);
        return it == boxes.end() ? std::string() : it->second;
    }
    std::vector<std::string> lines(std::string_view name) const {
        auto it = lists.find(name);
        return it == lists.end() ? std::vector<std::string>() : it->second;
    }
    std::string picture(std::string_view name) const {
        auto it = pictures.find(name);
        return it == pictures.end() ? std::string() : it->second;
    }
};

// A list line with the record's name after it when it has one ("Rock [668]  Kesh"); the name
// comes after the bracketed number, which the links read from the line's first '['.
inline std::string WithName(std::string line, const std::string& cp1252Name) {
    if (!cp1252Name.empty()) line += "  " + Cp1252ToUtf8(cp1252Name);
    return line;
}

// Fixed-point text with a '.' decimal point whatever the locale.
using display::Fixed;
