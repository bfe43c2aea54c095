#include "document/json_writer.h"

#include <fmt/format.h>

namespace document::json {

void append_quoted(std::string& out, std::string_view value)
{
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto const c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(value.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
        }
    }
    out.append(value.substr(run));
    out.push_back('"');
}

void Writer::newline()
{
    out_.push_back('\n');
    out_.append(open_.size() * 2, ' ');
}

void Writer::before_value()
{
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
    open_.back().has_items = true;
    if (pretty_) {
        newline();
    }
}

void Writer::key(std::string_view name)
{
    before_value();
    append_quoted(out_, name);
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
    append_quoted(out_, value);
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
