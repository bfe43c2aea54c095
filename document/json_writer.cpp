// The document's JSON writer, compact or indented.

#include "document/json_writer.h"

#include <fmt/format.h>

#include "util/json.h"

namespace document::json {

// The indent is two spaces for each container still open, so close() must pop its own entry first
// or the bracket would sit one level too deep.
void Writer::newline()
{
    out_.push_back('\n');
    out_.append(open_.size() * 2, ' ');
}

void Writer::before_value()
{
    // A value right after its key takes neither comma nor line break, as key() already went
    // through here for the member.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (open_.empty()) {
        return;
    }
    if (open_.back().has_items) {
        out_.push_back(',');
    }
    // Set by the first item: [1,2] gets its comma only before the 2, and close() knows the
    // container was not empty.
    open_.back().has_items = true;
    if (pretty_) {
        newline();
    }
}

void Writer::key(std::string_view name)
{
    before_value();
    util::json::write_string(out_, name);
    out_ += pretty_ ? ": " : ":";
    after_key_ = true;
}

void Writer::begin_object()
{
    before_value();
    out_.push_back('{');
    open_.push_back({});
}

void Writer::begin_array()
{
    before_value();
    out_.push_back('[');
    open_.push_back({});
}

void Writer::close(char bracket)
{
    // open_ must not be empty here, so an end call needs its begin. The flag is read before the
    // pop drops it.
    bool const had_items = open_.back().has_items;
    open_.pop_back();
    if (pretty_ && had_items) {
        newline();
    }
    out_.push_back(bracket);
}

void Writer::end_object() { close('}'); }
void Writer::end_array() { close(']'); }

void Writer::string(std::string_view value)
{
    before_value();
    util::json::write_string(out_, value);
}

void Writer::null()
{
    before_value();
    out_ += "null";
}

void Writer::number(std::int64_t value)
{
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void Writer::number(std::uint64_t value)
{
    before_value();
    fmt::format_to(std::back_inserter(out_), "{}", value);
}

void Writer::boolean(bool value)
{
    before_value();
    out_ += value ? "true" : "false";
}

}  // namespace document::json
