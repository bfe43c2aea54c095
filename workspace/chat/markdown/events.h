#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parser calls back while it parses; the answer's readers want to pull one event at a time
// and look one ahead, so the callbacks are buffered into a list of events first.
namespace workspace::chat::markdown::events {

enum class Element : std::uint8_t {
    Paragraph,
    Heading,
    Quote,
    Code,
    Html,
    List,
    Item,
    Table,
    TableHead,
    TableRow,
    TableCell,
    Emphasis,
    Strong,
    Strike,
    Link,
    Image,
};

enum class Kind : std::uint8_t {
    Start,
    End,
    Text,
    InlineCode,
    HtmlText,    // a line of an HTML block
    InlineHtml,  // a tag or comment inside a paragraph
    SoftBreak,
    HardBreak,
    Rule,
    TaskMarker,
};

struct Event {
    Kind kind = Kind::Text;
    // For starts and ends.
    Element element = Element::Paragraph;
    // The text of leaves; a link's or image's destination; a fence's information text.
    std::string text;
    // A heading's level; a list's first number.
    std::optional<std::uint64_t> number;
    // Whether a code block is fenced; whether a task marker is ticked.
    bool flag = false;
};

// The events of `text` parsed as CommonMark with tables, strikethrough and task lists, in document
// order. References in text and destinations are decoded.
std::vector<Event> parse(std::string_view text);

// The events with one of look-ahead.
class Parser {
public:
    explicit Parser(std::vector<Event> events) : events_(std::move(events)) {}

    Event const* peek() const { return next_ < events_.size() ? &events_[next_] : nullptr; }
    // The next event, taken; null when the input is exhausted.
    Event const* next() { return next_ < events_.size() ? &events_[next_++] : nullptr; }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

}  // namespace workspace::chat::markdown::events
