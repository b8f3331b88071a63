#pragma once
// A log as a tree of sections holding fields, tables, items and lines, rendered as plain text
// (nesting shown by indentation, table columns padded) or as an HTML document with the same
// content (nested <section>s, real tables). Every string handed in is UTF-8; the HTML renderer
// escapes all of it.
#include <string>
#include <string_view>
#include <vector>

namespace tharnex {

struct Block {
    enum class Kind { Title, Open, Close, Field, Table, Item, Line };
    Kind kind = Kind::Line;
    int depth = 0;      // sections open around the block
    std::string label;  // Field: the label; Open, Title, Item, Line: the text
    std::string value;  // Field only
    // Table only: the header row first; `align` holds 'l' or 'r' per column.
    std::vector<std::vector<std::string>> rows;
    std::string align;

    static Block Of(Kind kind, int depth, std::string label = {}, std::string value = {}) {
        Block b;
        b.kind = kind;
        b.depth = depth;
        b.label = std::move(label);
        b.value = std::move(value);
        return b;
    }
};

class Document {
public:
    explicit Document(std::string title) { blocks_.push_back(Block::Of(Block::Kind::Title, 0, std::move(title))); }

    // A section holds everything added until its close(); sections nest.
    void open(std::string heading) {
        blocks_.push_back(Block::Of(Block::Kind::Open, depth_, std::move(heading)));
        ++depth_;
    }
    void close() {
        if (depth_ == 0) return;
        --depth_;
        blocks_.push_back(Block::Of(Block::Kind::Close, depth_));
    }
    void field(std::string label, std::string value) {
        blocks_.push_back(Block::Of(Block::Kind::Field, depth_, std::move(label), std::move(value)));
    }
    // rows[0] is the header; align: 'l' or 'r' per column (missing = 'l').
    void table(std::vector<std::vector<std::string>> rows, std::string align = {}) {
        Block b = Block::Of(Block::Kind::Table, depth_);
        b.rows = std::move(rows);
        b.align = std::move(align);
        blocks_.push_back(std::move(b));
    }
    void item(std::string text) { blocks_.push_back(Block::Of(Block::Kind::Item, depth_, std::move(text))); }
    void line(std::string text) { blocks_.push_back(Block::Of(Block::Kind::Line, depth_, std::move(text))); }

    const std::string& title() const { return blocks_.front().label; }
    // The blocks with every open section closed.
    std::vector<Block> blocks() const {
        std::vector<Block> all = blocks_;
        for (int d = depth_ - 1; d >= 0; --d) all.push_back(Block::Of(Block::Kind::Close, d));
        return all;
    }

private:
    std::vector<Block> blocks_;
    int depth_ = 0;
};

std::string RenderText(const Document& doc);
// A standalone HTML5 document; the print stylesheet keeps a sheet compact on paper.
std::string RenderHtml(const Document& doc);
// &, <, >, " and ' as character references.
std::string HtmlEscape(std::string_view text);

}  // namespace tharnex
