#include "tharnex/document.h"

#include <algorithm>

namespace tharnex {
namespace {

// Field labels line up on this column in text logs.
constexpr size_t kLabelWidth = 22;

size_t Utf8Length(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Underline(const std::string& text, char c) { return std::string(std::max<size_t>(Utf8Length(text), 1), c); }

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case '\t': case '\n': case '\r': out += c; break;
            // XML 1.0 has no place for the other control characters, not even as references.
            default: out += static_cast<unsigned char>(c) < 0x20 ? std::string("\xEF\xBF\xBD") : std::string(1, c);
        }
    }
    return out;
}

std::string RenderText(const Document& doc) {
    std::string out;
    Block::Kind previous = Block::Kind::Title;
    for (const Block& b : doc.blocks()) {
        switch (b.kind) {
            case Block::Kind::Title:
                out += b.label + "\n" + Underline(b.label, '=') + "\n";
                break;
            case Block::Kind::Section:
                out += "\n" + b.label + "\n" + Underline(b.label, '-') + "\n";
                break;
            case Block::Kind::Subsection:
                out += "\n" + b.label + "\n";
                break;
            case Block::Kind::Field: {
                std::string label = b.label + ":";
                const size_t len = Utf8Length(label);
                if (len < kLabelWidth) label.append(kLabelWidth - len, ' ');
                else label += ' ';
                out += "  " + label + b.value + "\n";
                break;
            }
            case Block::Kind::Item:
                out += "    - " + b.label + "\n";
                break;
            case Block::Kind::Line:
                if (previous == Block::Kind::Field || previous == Block::Kind::Item) out += "\n";
                out += b.label + "\n";
                break;
        }
        previous = b.kind;
    }
    return out;
}

std::string RenderHtml(const Document& doc) {
    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += HtmlEscape(doc.title());
    out += "</title>\n<style>\n"
           "body{font-family:sans-serif;margin:1.5em;max-width:60em}\n"
           "table{border-collapse:collapse;margin:0.3em 0 0.8em 1em}\n"
           "th{text-align:left;font-weight:normal;color:#444;padding:1px 1.2em 1px 0}\n"
           "td{padding:1px 0}\n"
           "h2{border-bottom:1px solid #999;margin-top:1.4em}\n"
           "</style>\n</head>\n<body>\n";
    enum class Open { None, Table, List } open = Open::None;
    auto close = [&] {
        if (open == Open::Table) out += "</table>\n";
        if (open == Open::List) out += "</ul>\n";
        open = Open::None;
    };
    for (const Block& b : doc.blocks()) {
        switch (b.kind) {
            case Block::Kind::Title:
                close();
                out += "<h1>" + HtmlEscape(b.label) + "</h1>\n";
                break;
            case Block::Kind::Section:
                close();
                out += "<h2>" + HtmlEscape(b.label) + "</h2>\n";
                break;
            case Block::Kind::Subsection:
                close();
                out += "<h3>" + HtmlEscape(b.label) + "</h3>\n";
                break;
            case Block::Kind::Field:
                if (open != Open::Table) {
                    close();
                    out += "<table>\n";
                    open = Open::Table;
                }
                out += "<tr><th>" + HtmlEscape(b.label) + "</th><td>" + HtmlEscape(b.value) + "</td></tr>\n";
                break;
            case Block::Kind::Item:
                if (open != Open::List) {
                    close();
                    out += "<ul>\n";
                    open = Open::List;
                }
                out += "<li>" + HtmlEscape(b.label) + "</li>\n";
                break;
            case Block::Kind::Line:
                close();
                out += "<p>" + HtmlEscape(b.label) + "</p>\n";
                break;
        }
    }
    close();
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace tharnex
