// The compact text of an answer's blocks for the tests' tables.

#include "workspace/chat/markdown/tests/notation.h"

#include <fmt/format.h>

#include "util/overloaded.h"

namespace workspace::chat::markdown::testing {

namespace {

// Line feeds and tabs written as escapes, so a table's expectations stay on one line.
std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // Wrapping the branches in std::string gives the nested conditional one type. Quotes and
        // backslashes are copied unchanged.
        out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    return out;
}

std::string inline_notation(Inline const& content)
{
    // Indexed by the numeric value of Span::Kind, so the order must match that enum; a kind added
    // there needs its name here.
    constexpr std::string_view kinds[] = {"strong", "em", "code", "strike", "link"};
    std::string out;
    // Three states: unset writes nothing, true writes "[x]" and false "[ ]".
    if (content.checked) {
        out += *content.checked ? "[x]" : "[ ]";
    }
    out += fmt::format("\"{}\"", escaped(content.text));
    for (auto const& [range, span] : content.spans) {
        // Ranges count bytes of the unescaped text, so a line feed counts as one although it is
        // printed as two characters. Only a link adds its destination.
        out += fmt::format("{{{} {}-{}{}}}", kinds[static_cast<std::size_t>(span.kind)], range.start, range.end,
                           span.kind == Span::Kind::Link ? " " + std::string(span.destination.view()) : "");
    }
    for (auto const& picture : content.pictures) {
        out += fmt::format("<{} \"{}\">", picture.url.view(), picture.alt);
    }
    return out;
}

std::string cells_notation(std::vector<Inline> const& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += (i == 0 ? "" : ",") + inline_notation(cells[i]);
    }
    return out;
}

std::string block_notation(Block const& block)
{
    // std::visit needs the same return type from each alternative, which is why the rule returns a
    // std::string and not a bare literal.
    return std::visit(util::Overloaded{
                          [](block::Paragraph const& p) { return "P" + inline_notation(p.content); },
                          [](block::Heading const& h) { return fmt::format("H{}{}", h.level, inline_notation(h.content)); },
                          [](block::List const& l) {
                              // The number appears only for a list that has a start: "L3[" for one
                              // beginning at 3, otherwise "L[".
                              std::string out = "L" + (l.start ? std::to_string(*l.start) : std::string()) + "[";
                              for (std::size_t i = 0; i < l.items.size(); ++i) {
                                  out += (i == 0 ? "" : "|") + notation(l.items[i]);
                              }
                              return out + "]";
                          },
                          [](block::Quote const& q) { return "Q[" + notation(q.blocks) + "]"; },
                          [](block::Passage const& p) { return "S[" + notation(p.blocks) + "]"; },
                          [](block::Code const& c) { return fmt::format("C\"{}\"", escaped(c.text)); },
                          [](block::Table const& t) {
                              // Commas part the cells and a "/" precedes each row, so a header
                              // with one row reads T["a","b"/"c","d"].
                              std::string out = "T[" + cells_notation(t.header);
                              for (auto const& row : t.rows) {
                                  out += "/" + cells_notation(row);
                              }
                              return out + "]";
                          },
                          [](block::Rule const&) { return std::string("R"); },
                      },
                      block.value);
}

}  // namespace

// Calls block_notation(), which calls back here for list items, quotes and passages, so nesting is
// written to its full depth. Neighbouring blocks are parted by one blank, and no blocks give an
// empty string.
std::string notation(std::vector<Block> const& blocks)
{
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        out += (i == 0 ? "" : " ") + block_notation(blocks[i]);
    }
    return out;
}

}  // namespace workspace::chat::markdown::testing
