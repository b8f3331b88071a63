#pragma once
// A log as a list of blocks, rendered as plain text or as an HTML document with the same
// content. Every string handed in is UTF-8; the HTML renderer escapes all of it.
#include <string>
#include <string_view>
#include <vector>

namespace tharnex {

struct Block {
    enum class Kind { Title, Section, Subsection, Field, Item, Line };
    Kind kind;
    std::string label;  // Field: the label; others: the text
    std::string value;  // Field only
};

class Document {
public:
    explicit Document(std::string title) { add(Block::Kind::Title, std::move(title)); }
    void section(std::string text) { add(Block::Kind::Section, std::move(text)); }
    void subsection(std::string text) { add(Block::Kind::Subsection, std::move(text)); }
    void field(std::string label, std::string value) {
        blocks_.push_back({Block::Kind::Field, std::move(label), std::move(value)});
    }
    void item(std::string text) { add(Block::Kind::Item, std::move(text)); }
    void line(std::string text) { add(Block::Kind::Line, std::move(text)); }

    const std::string& title() const { return blocks_.front().label; }
    const std::vector<Block>& blocks() const { return blocks_; }

private:
    void add(Block::Kind kind, std::string text) { blocks_.push_back({kind, std::move(text), {}}); }
    std::vector<Block> blocks_;
};

std::string RenderText(const Document& doc);
std::string RenderHtml(const Document& doc);
// &, <, >, " and ' as character references.
std::string HtmlEscape(std::string_view text);

}  // namespace tharnex
