/*
 * Renders a document as plain text or as HTML by walking its flat list of blocks once, in order.
 * Nesting comes from the depth stored in each block and from the Open and Close pairs, which
 * blocks() completes for sections still open. Fields and list items arrive as single blocks, so
 * each renderer carries a little state from block to block to treat neighbours as one run: the
 * text side keeps the previous kind and a label width, the HTML side keeps which wrapper element
 * is open.
 */
#include "tharnex/document.h"

#include <algorithm>

namespace tharnex {
namespace {

// Field labels of one run line up on a column no wider than this.
constexpr size_t kMaxLabelWidth = 16;

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a degree sign,
// stored as two bytes, counts as one. The result is code points, not display columns.
size_t Utf8Length(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// An empty heading still gets one character of underline.
std::string Underline(const std::string& text, char c) { return std::string(std::max<size_t>(Utf8Length(text), 1), c); }

std::string Indent(int depth) { return std::string(static_cast<size_t>(std::max(depth, 0)) * 2, ' '); }

// Text that already fills the width is returned whole, never cut; the early return also keeps
// width - len from wrapping around, as both are unsigned.
std::string Padded(const std::string& text, size_t width, bool right) {
    const size_t len = Utf8Length(text);
    if (len >= width) return text;
    const std::string pad(width - len, ' ');
    return right ? pad + text : text + pad;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Columns past the end of the align string are left-aligned, so a caller may give a short string
// or none.
bool RightAligned(const Block& b, size_t column) { return column < b.align.size() && b.align[column] == 'r'; }

// Works in two passes, because a cell can only be padded once the widest cell of its column is
// known. Rows may differ in length; the longest one sets the number of columns.
void TextTable(std::string& out, const Block& b) {
    if (b.rows.empty()) return;
    std::vector<size_t> widths;
    for (const auto& row : b.rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Utf8Length(row[c]));
    }
    auto emit = [&](const std::vector<std::string>& cells) {
        std::string line = Indent(b.depth);
        // Runs over the columns, not the cells, so a short row gets blank cells; TrimRight then
        // drops the spaces they leave at the line's end.
        for (size_t c = 0; c < widths.size(); ++c) {
            const std::string cell = c < cells.size() ? cells[c] : std::string();
            line += Padded(cell, widths[c], RightAligned(b, c)) + (c + 1 < widths.size() ? "  " : "");
        }
        out += TrimRight(line) + "\n";
    };
    emit(b.rows.front());
    std::vector<std::string> rule;
    for (size_t w : widths) rule.push_back(std::string(w, '-'));
    emit(rule);
    for (size_t r = 1; r < b.rows.size(); ++r) emit(b.rows[r]);
}

// The label column of the run of fields starting at `first`.
size_t LabelWidth(const std::vector<Block>& blocks, size_t first) {
    // The extra 1 is for the colon that RenderText appends to the label before padding it.
    size_t width = 0;
    for (size_t i = first; i < blocks.size() && blocks[i].kind == Block::Kind::Field; ++i) {
        width = std::max(width, Utf8Length(blocks[i].label) + 1);
    }
    // With the labels "Mass" and "Surface temperature" the widest needs 20, cut here to 16:
    // "Mass:" is padded to 16, while the long label overflows and pushes only its own value to the
    // right.
    return std::min(width, kMaxLabelWidth);
}

}  // namespace

// Works byte by byte, which leaves UTF-8 sequences whole: their bytes are all 0x80 or above, and
// the unsigned cast in the default case keeps them from comparing as negative and being replaced.
// Control characters other than tab and line breaks become U+FFFD.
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
    // A copy that lives through the whole loop, so LabelWidth can look ahead in it and the
    // references stay valid.
    const std::vector<Block> blocks = doc.blocks();
    std::string out;
    size_t labelWidth = 0;
    Block::Kind previous = Block::Kind::Title;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const std::string indent = Indent(b.depth);
        switch (b.kind) {
            case Block::Kind::Title:
                out += b.label + "\n" + Underline(b.label, '=') + "\n";
                break;
            case Block::Kind::Open:
                // Deeper sections (a planet's moons) follow each other without a gap.
                if (b.depth <= 1 || previous != Block::Kind::Close) out += "\n";
                out += indent + b.label + "\n";
                if (b.depth == 0) out += Underline(b.label, '-') + "\n";
                break;
            // Prints nothing, but is still recorded in previous, which is how the next Open can
            // tell that it follows a finished section.
            case Block::Kind::Close:
                break;
            case Block::Kind::Field: {
                // Measured once at the first field of a run and reused for the rest; any other
                // block in between, even a Close, ends the run and the next field measures again.
                if (previous != Block::Kind::Field) labelWidth = LabelWidth(blocks, i);
                out += TrimRight(indent + Padded(b.label + ":", labelWidth, false) + " " + b.value) + "\n";
                break;
            }
            case Block::Kind::Table:
                // A table follows its heading or caption line directly.
                if (previous != Block::Kind::Open && previous != Block::Kind::Title && previous != Block::Kind::Line) out += "\n";
                TextTable(out, b);
                break;
            case Block::Kind::Item:
                out += indent + "- " + b.label + "\n";
                break;
            case Block::Kind::Line:
                out += indent + b.label + "\n";
                break;
        }
        previous = b.kind;
    }
    return out;
}

std::string RenderHtml(const Document& doc) {
    const std::vector<Block> blocks = doc.blocks();
    std::string out;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    out += HtmlEscape(doc.title());
    out += "</title>\n<style>\n"
           "body{font-family:sans-serif;font-size:8pt;margin:1em;max-width:72em}\n"
           "h1{font-size:13pt;margin:0 0 0.3em 0}\n"
           "h2{font-size:11pt;border-bottom:1px solid #999;margin:0.8em 0 0.2em 0}\n"
           "h3{font-size:9pt;margin:0.5em 0 0.1em 0}\n"
           "h4,h5,h6{font-size:8pt;margin:0.4em 0 0.1em 0}\n"
           "section section{margin-left:1.2em}\n"
           "table{border-collapse:collapse;margin:0.1em 0 0.3em 0}\n"
           "th{text-align:left;vertical-align:top}\n"
           "th,td{padding:0 0.8em 0 0}\n"
           "table.facts th{font-weight:normal;color:#444}\n"
           "table.grid th{border-bottom:1px solid #999}\n"
           "table.grid td,table.grid th{white-space:nowrap;font-size:7.5pt}\n"
           "ul{margin:0.1em 0}\n"
           "p{margin:0.2em 0}\n"
           "</style>\n</head>\n<body>\n";
    // Fields share one facts table and items one list. This remembers which of the two is open, so
    // that a block of another kind can end it first.
    enum class Open { None, Facts, List } open = Open::None;
    // Does nothing when no run is open, so every case may call it without checking.
    auto closeRun = [&] {
        if (open == Open::Facts) out += "</table>\n";
        if (open == Open::List) out += "</ul>\n";
        open = Open::None;
    };
    for (const Block& b : blocks) {
        switch (b.kind) {
            case Block::Kind::Title:
                closeRun();
                out += "<h1>" + HtmlEscape(b.label) + "</h1>\n";
                break;
            case Block::Kind::Open: {
                closeRun();
                // Depth 0 gives h2, as h1 is the title; depth 4 gives h6 and deeper sections stay
                // there, the last heading level HTML has.
                const std::string h = "h" + std::to_string(std::min(b.depth + 2, 6));
                out += "<section>\n<" + h + ">" + HtmlEscape(b.label) + "</" + h + ">\n";
                break;
            }
            case Block::Kind::Close:
                closeRun();
                out += "</section>\n";
                break;
            case Block::Kind::Field:
                if (open != Open::Facts) {
                    closeRun();
                    out += "<table class=\"facts\">\n";
                    open = Open::Facts;
                }
                out += "<tr><th>" + HtmlEscape(b.label) + "</th><td>" + HtmlEscape(b.value) + "</td></tr>\n";
                break;
            case Block::Kind::Table: {
                closeRun();
                // Must come before rows.front(), which is undefined on an empty vector.
                if (b.rows.empty()) break;
                out += "<table class=\"grid\">\n<thead>\n<tr>";
                for (size_t c = 0; c < b.rows.front().size(); ++c) {
                    out += std::string(RightAligned(b, c) ? "<th style=\"text-align:right\">" : "<th>") + HtmlEscape(b.rows.front()[c]) + "</th>";
                }
                out += "</tr>\n</thead>\n<tbody>\n";
                for (size_t r = 1; r < b.rows.size(); ++r) {
                    out += "<tr>";
                    // Writes only the cells the row has; unlike the text table, short rows are not
                    // filled up.
                    for (size_t c = 0; c < b.rows[r].size(); ++c) {
                        out += std::string(RightAligned(b, c) ? "<td style=\"text-align:right\">" : "<td>") +
                               HtmlEscape(b.rows[r][c]) + "</td>";
                    }
                    out += "</tr>\n";
                }
                out += "</tbody>\n</table>\n";
                break;
            }
            case Block::Kind::Item:
                if (open != Open::List) {
                    closeRun();
                    out += "<ul>\n";
                    open = Open::List;
                }
                out += "<li>" + HtmlEscape(b.label) + "</li>\n";
                break;
            case Block::Kind::Line:
                closeRun();
                out += "<p>" + HtmlEscape(b.label) + "</p>\n";
                break;
        }
    }
    // A run that reaches the end of the document has no later block to close it.
    closeRun();
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace tharnex
