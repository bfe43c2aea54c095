// Buffering the Markdown parser's callbacks into events.

#include "workspace/chat/markdown/events.h"

#include <md4c.h>

#include "editor/markdown/parse.h"
#include "editor/markdown/references.h"
#include "util/utf8.h"

namespace workspace::chat::markdown::events {

namespace {

// Turns the callbacks md4c makes during a parse into a flat list of events in document order.
// parse hands a local Collect to the parser as user data, and the block, span and text callbacks
// append to it through start, end and leaf, which go through emit and then push. State in Collect
// decides what a callback means: text inside a code span is buffered, row events inside a table
// head are dropped, and a pending task mark is put next to the event that follows it. This relies
// on md4c nesting its enter and leave calls properly.
constexpr std::string_view replacement = "\xEF\xBF\xBD";

struct Collect {
    std::vector<Event> events;
    // A task item's box, told right after the item starts or inside its first paragraph, where
    // an item's own inline content would begin.
    std::optional<bool> task;
    bool in_code_block = false;
    bool in_html_block = false;
    bool in_table_head = false;
    // Engaged from the start of a code span to its end; meanwhile on_text appends here and emits
    // nothing.
    std::optional<std::string> code_span;

    void push(Event event)
    {
        // The parser splits text at references and other special characters. "a &amp; b" comes as
        // three pieces and becomes one Text event, "a & b". Text on the two sides of a break or a
        // span stays apart, because another event lies between.
        if (event.kind == Kind::Text && !events.empty() && events.back().kind == Kind::Text) {
            events.back().text += event.text;
            return;
        }
        events.push_back(std::move(event));
    }

    void emit(Event event)
    {
        if (!task) {
            return push(std::move(event));
        }
        // The mark is copied out and cleared first, so that it is emitted once. With "- [x] a" in
        // a loose list the order is item, paragraph, marker, text; in a tight list, which has no
        // paragraph, it is item, marker, text. An item without content gets its marker before its
        // end, since ends pass through here too.
        Event marker{.kind = Kind::TaskMarker, .flag = *task};
        task.reset();
        if (event.kind == Kind::Start && event.element == Element::Paragraph) {
            push(std::move(event));
            push(std::move(marker));
        } else {
            push(std::move(marker));
            push(std::move(event));
        }
    }

    void start(Element element, std::string text = {}, std::optional<std::uint64_t> number = std::nullopt, bool flag = false)
    {
        emit(Event{.kind = Kind::Start, .element = element, .text = std::move(text), .number = number, .flag = flag});
    }
    void end(Element element) { emit(Event{.kind = Kind::End, .element = element}); }
    void leaf(Kind kind, std::string_view text = {}) { emit(Event{.kind = kind, .text = std::string(text)}); }
};

Collect& collected(void* data) { return *static_cast<Collect*>(data); }

int enter_block(MD_BLOCKTYPE type, void* detail, void* data)
{
    // What detail points to depends on the type, so each cast must match its case. Types without a
    // case, such as the document and the table body, leave no event. Returning 0 lets the parse go
    // on; any other value would abort it.
    Collect& c = collected(data);
    switch (type) {
    case MD_BLOCK_QUOTE:
        c.start(Element::Quote);
        break;
    case MD_BLOCK_UL:
        c.start(Element::List);
        break;
    case MD_BLOCK_OL:
        c.start(Element::List, {}, static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start);
        break;
    case MD_BLOCK_LI: {
        auto const* item = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
        c.start(Element::Item);
        // Set only after the item's start was emitted; set earlier, the marker would come out
        // ahead of the item it belongs to.
        if (item->is_task) {
            c.task = item->task_mark == 'x' || item->task_mark == 'X';
        }
        break;
    }
    case MD_BLOCK_HR:
        c.leaf(Kind::Rule);
        break;
    case MD_BLOCK_H:
        c.start(Element::Heading, {}, static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        break;
    case MD_BLOCK_CODE: {
        auto const* code = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
        std::string const info = editor::markdown::attribute(code->info);
        // An indented code block has no fence character, so its flag stays false and its
        // information text is empty.
        c.start(Element::Code, std::string(util::utf8::trim_white_space(info)), std::nullopt, code->fence_char != 0);
        c.in_code_block = true;
        break;
    }
    case MD_BLOCK_HTML:
        c.start(Element::Html);
        c.in_html_block = true;
        break;
    case MD_BLOCK_P:
        c.start(Element::Paragraph);
        break;
    case MD_BLOCK_TABLE:
        c.start(Element::Table);
        break;
    case MD_BLOCK_THEAD:
        c.start(Element::TableHead);
        c.in_table_head = true;
        break;
    case MD_BLOCK_TR:
        // The head's cells stand directly in the head.
        if (!c.in_table_head) {
            c.start(Element::TableRow);
        }
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
        c.start(Element::TableCell);
        break;
    default:
        break;
    }
    return 0;
}

int leave_block(MD_BLOCKTYPE type, void*, void* data)
{
    Collect& c = collected(data);
    switch (type) {
    case MD_BLOCK_QUOTE:
        c.end(Element::Quote);
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        c.end(Element::List);
        break;
    case MD_BLOCK_LI:
        c.end(Element::Item);
        break;
    case MD_BLOCK_H:
        c.end(Element::Heading);
        break;
    case MD_BLOCK_CODE:
        c.in_code_block = false;
        c.end(Element::Code);
        break;
    case MD_BLOCK_HTML:
        c.in_html_block = false;
        c.end(Element::Html);
        break;
    case MD_BLOCK_P:
        c.end(Element::Paragraph);
        break;
    case MD_BLOCK_TABLE:
        c.end(Element::Table);
        break;
    case MD_BLOCK_THEAD:
        // The head's row has already been left by now, so its end was dropped just as its start
        // was. Clearing the flag lets the body's rows through.
        c.in_table_head = false;
        c.end(Element::TableHead);
        break;
    case MD_BLOCK_TR:
        if (!c.in_table_head) {
            c.end(Element::TableRow);
        }
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD:
        c.end(Element::TableCell);
        break;
    default:
        break;
    }
    return 0;
}

std::optional<Element> span_element(MD_SPANTYPE type)
{
    switch (type) {
    case MD_SPAN_EM:
        return Element::Emphasis;
    case MD_SPAN_STRONG:
        return Element::Strong;
    case MD_SPAN_DEL:
        return Element::Strike;
    case MD_SPAN_A:
        return Element::Link;
    case MD_SPAN_IMG:
        return Element::Image;
    default:
        return std::nullopt;
    }
}

int enter_span(MD_SPANTYPE type, void* detail, void* data)
{
    Collect& c = collected(data);
    if (type == MD_SPAN_CODE) {
        c.code_span.emplace();
        return 0;
    }
    auto const element = span_element(type);
    // leave_span makes the same test, so a span kind without an element loses both its start and
    // its end, while its text still comes through.
    if (!element) {
        return 0;
    }
    std::string destination;
    if (type == MD_SPAN_A) {
        destination = editor::markdown::attribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
    } else if (type == MD_SPAN_IMG) {
        destination = editor::markdown::attribute(static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src);
    }
    c.start(*element, std::move(destination));
    return 0;
}

int leave_span(MD_SPANTYPE type, void*, void* data)
{
    Collect& c = collected(data);
    if (type == MD_SPAN_CODE) {
        // Moving the text out leaves the optional engaged. Without the reset below, on_text would
        // go on adding later text to the finished code span.
        std::string code = std::move(c.code_span).value_or("");
        c.code_span.reset();
        c.leaf(Kind::InlineCode, code);
        return 0;
    }
    if (auto const element = span_element(type)) {
        c.end(*element);
    }
    return 0;
}

int on_text(MD_TEXTTYPE type, MD_CHAR const* chars, MD_SIZE size, void* data)
{
    Collect& c = collected(data);
    std::string_view const text(chars, size);
    if (c.code_span) {
        // A code span holds one line of text, so a break inside it becomes a space, and a NUL byte
        // becomes U+FFFD as it does outside.
        bool const line_break = type == MD_TEXT_SOFTBR || type == MD_TEXT_BR;
        *c.code_span += line_break ? std::string_view(" ") : type == MD_TEXT_NULLCHAR ? replacement : text;
        return 0;
    }
    switch (type) {
    // Code text reaching this point belongs to a code block, as code spans returned above. Its
    // pieces, line feeds included, are joined into one Text event by push.
    case MD_TEXT_NORMAL:
    case MD_TEXT_CODE:
        c.leaf(Kind::Text, text);
        break;
    case MD_TEXT_ENTITY:
        c.leaf(Kind::Text, editor::markdown::reference(text));
        break;
    case MD_TEXT_NULLCHAR:
        c.leaf(Kind::Text, replacement);
        break;
    case MD_TEXT_SOFTBR:
        c.leaf(Kind::SoftBreak);
        break;
    case MD_TEXT_BR:
        c.leaf(Kind::HardBreak);
        break;
    case MD_TEXT_HTML:
        // The parser uses one text type for both kinds of HTML; the flag set by enter_block tells
        // a block's lines from a tag within a paragraph.
        c.leaf(c.in_html_block ? Kind::HtmlText : Kind::InlineHtml, text);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

std::vector<Event> parse(std::string_view text)
{
    Collect collect;
    // Value-initialised so that the members not set below, such as the debug callback, are null.
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS;
    parser.enter_block = enter_block;
    parser.leave_block = leave_block;
    parser.enter_span = enter_span;
    parser.leave_span = leave_span;
    parser.text = on_text;
    editor::markdown::parse(text, parser, &collect);
    // A member of a local is not moved implicitly on return; without the move the whole list would
    // be copied.
    return std::move(collect.events);
}

}  // namespace workspace::chat::markdown::events
