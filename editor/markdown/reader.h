#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/mark.h"
#include "document/node.h"
#include "editor/markdown/close.h"

// Pasted Markdown read into the page's own blocks and marks.
namespace editor::markdown {

// Whether some line of the text starts a Markdown block: a heading, quote, list item, fence or
// thematic break. Inline markup alone does not count.
bool looks_like(std::string_view text);

// The text read as CommonMark (with strikethrough) into blocks; the last block always ends in a
// textblock, so a caret can end there.
std::vector<document::Node> read(std::string_view text);

// Turns the parser's events into nodes.
class Reader {
public:
    void push_block(std::optional<document::Node> node);
    document::MarkSet current_marks() const;
    void add_inline(std::optional<document::Node> node);
    void close_textblock();
    void flush_text();

    // The events, as the parser reports them.
    void start_textblock(document::NodeKind kind);
    void start_container(document::NodeKind kind);
    void end_container();
    void push_mark(std::optional<document::Mark> mark) { marks_.push_back(std::move(mark)); }
    void pop_mark();
    void text(std::string_view text) { pending_ += text; }
    void code_span(std::string_view code);
    void raw(std::string_view html);
    void hard_break();
    void thematic_break();

    std::vector<document::Node> finish();

private:
    bool in_link() const;
    bool in_code_block() const;

    std::vector<document::Node> blocks_;
    std::vector<Open> containers_;
    std::optional<Open> textblock_;
    std::vector<std::optional<document::Mark>> marks_;
    std::string pending_;
};

// The link a bare address in text makes, or the text that stays plain: pieces in order.
struct Piece {
    std::string text;
    // The encoded address; none for plain text.
    std::optional<std::string> href;
    friend bool operator==(Piece const&, Piece const&) = default;
};
std::vector<Piece> find_addresses(std::string_view text);

}  // namespace editor::markdown
