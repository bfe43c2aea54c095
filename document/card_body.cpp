// Writing and reading a canvas card's body as HTML-escaped text.

#include "document/card_body.h"

#include <algorithm>
#include <array>

namespace document::card_body {

std::string write(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

namespace {

bool is_block(std::string_view name)
{
    static constexpr std::array<std::string_view, 13> blocks{"p",  "li", "ul", "ol", "h1",  "h2",  "h3",
                                                             "h4", "h5", "h6", "div", "pre", "blockquote"};
    return std::find(blocks.begin(), blocks.end(), name) != blocks.end();
}

struct Output {
    std::string text;
    // Whether the last line feed was added by the end of a block rather than being the card's own.
    bool ends_with_block_break = false;

    void block_break()
    {
        if (!text.empty() && !text.ends_with('\n')) {
            text.push_back('\n');
            ends_with_block_break = true;
        }
    }
    void append(std::string_view more)
    {
        if (!more.empty()) {
            text += more;
            ends_with_block_break = false;
        }
    }
};

void read_items(std::vector<html::tree::Item> const& items, Output& out)
{
    for (html::tree::Item const& item : items) {
        if (item.is_text()) {
            out.append(item.text);
        } else if (item.element->name == "br") {
            out.append("\n");
        } else if (is_block(item.element->name)) {
            out.block_break();
            read_items(item.element->children, out);
            out.block_break();
        } else {
            read_items(item.element->children, out);
        }
    }
}

}  // namespace

std::string read(std::string_view body)
{
    html::tree::Element const root = html::tree::build(body);
    Output out;
    read_items(root.children, out);
    // Only a line feed that a closing block added goes: the card's own last line feed stays, so a
    // text saved and read back is the text the writer typed.
    if (out.ends_with_block_break && out.text.ends_with('\n')) {
        out.text.pop_back();
    }
    return std::move(out.text);
}

}  // namespace document::card_body
