#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "util/json.h"

// The strict reader as a cursor over the bytes: a caller pulls each value where it expects one and
// builds its own records straight from them, with no tree between. The tree of util/json.h and the
// walk of util/json_walk.h are made with it, so every reader of the tree is exactly as strict, with
// the same errors at the same offsets.
namespace util::json {

class Reader {
public:
    explicit Reader(std::string_view text, Options const& options = {});

    // The type of the value at the cursor, white space skipped. `true` and `false` are Bool and
    // anything else not a string, array or object is Number, as far as the first byte tells: a
    // bad token fails when it is read. Fails (EndOfInput) at the end of the text.
    [[nodiscard]] bool peek(Value::Type& type);

    // Reads the null, boolean, number or string at the cursor: its type, token or decoded text,
    // number and place. A decoded string with escapes lives as long as the reader (`strings`).
    [[nodiscard]] bool scalar(Value& value);
    // The string at the cursor (where `peek` saw one), as `scalar` decodes it.
    [[nodiscard]] bool string(std::string_view& text);
    // The number at the cursor (where `peek` saw one), as `scalar` checks it: its token as written.
    [[nodiscard]] bool number(std::string_view& token);

    // Opens the array or object at the cursor (where `peek` saw one).
    [[nodiscard]] bool enter();
    // The next member of the open object: true with its key, the cursor at its value; false past
    // the closing brace, or on an error (see `failed`). Each member's value must be read or
    // skipped before the next is asked for.
    [[nodiscard]] bool member(std::string_view& key);
    // The next item of the open array: true with the cursor at it; false past the closing bracket
    // or on an error.
    [[nodiscard]] bool item();

    // Reads past the value at the cursor, checking it as strictly as reading it would.
    [[nodiscard]] bool skip();
    // After the last value: fails (TrailingText) on anything but white space, unless allowed.
    [[nodiscard]] bool finish();

    // Whether the last string read was ASCII alone, so that its length in UTF-16 units is its
    // length in bytes. False for a string with escapes, whatever they stand for.
    bool ascii() const { return ascii_; }

    bool failed() const { return error_.has_value(); }
    Error const& error() const { return *error_; }
    // Where the cursor stands: past the last byte read.
    std::size_t offset() const { return at_; }
    // How many arrays and objects are open.
    int depth() const { return depth_; }

    // A place to come back to, for a caller that must read a value again once it knows more (a
    // record whose type comes after its attributes). Decoded strings read since stay valid.
    struct Place {
        std::size_t at;
        int depth;
        bool first;
    };
    Place place() const { return {at_, depth_, first_}; }
    void seek(Place place);

    // The decoded strings that views handed out point into, for a caller that keeps them.
    std::deque<std::string>& strings() { return strings_; }
    // The items and members of the values `read_value` built.
    Nodes& nodes() { return nodes_; }

    // The options for reading `text` whole: a text well-formed as a whole has well-formed strings
    // (each ends at a quote, never inside a character), and one pass over it is cheaper than a pass
    // per string; only a text that is not must be read string by string to say where it went wrong.
    static Options checked_once(std::string_view text, Options options);

private:
    bool fail(Error::Kind kind, bool in_low_surrogate = false);
    void skip_space();
    bool literal(std::string_view word);
    bool closing(char close);
    bool next(char close, Error::Kind missing);
    bool digits();
    bool number(std::string_view& token, double& number);
    bool hex4(char32_t& out, bool low);
    bool peek_hex4(char32_t& out);
    // Appends the escape's character to `decoded` unless it is null.
    bool unicode_escape(std::string* decoded);
    // `keep`: a string with escapes is decoded into `strings_`; otherwise only checked.
    bool read_string(std::string_view& out, bool keep);
    // The rest of a string whose plain start ends at the cursor on anything but its closing quote.
    [[gnu::noinline]] bool read_escaped_string(std::size_t start, bool high, std::string_view& out, bool keep);
    bool checked(std::string_view decoded);

    std::string_view text_;
    Options options_;
    std::deque<std::string> strings_;
    Nodes nodes_;
    std::size_t at_ = 0;
    int depth_ = 0;
    // Whether the innermost open array or object has given nothing yet.
    bool first_ = false;
    bool ascii_ = false;
    std::optional<Error> error_;
};

// The value at the cursor as `parse` builds it, its nodes and decoded strings kept by the reader:
// for a caller that pulls most of a text but reads one value by the tree.
[[nodiscard]] bool read_value(Reader& reader, Value& value);

// The steps taken for every value, here so that a reader's loop over its records compiles into
// one piece.

inline void Reader::skip_space()
{
    while (at_ < text_.size()) {
        char const c = text_[at_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++at_;
    }
}

inline bool Reader::peek(Value::Type& type)
{
    if (failed()) {
        return false;
    }
    skip_space();
    if (at_ >= text_.size()) {
        return fail(Error::Kind::EndOfInput);
    }
    switch (text_[at_]) {
    case '{': type = Value::Type::Object; break;
    case '[': type = Value::Type::Array; break;
    case '"': type = Value::Type::String; break;
    case 't':
    case 'f': type = Value::Type::Bool; break;
    case 'n': type = Value::Type::Null; break;
    default: type = Value::Type::Number; break;
    }
    return true;
}

inline bool Reader::enter()
{
    if (failed()) {
        return false;
    }
    skip_space();
    if (depth_ + 1 > options_.max_depth) {
        return fail(Error::Kind::TooDeep);
    }
    ++depth_;
    ++at_;
    skip_space();
    first_ = true;
    return true;
}

// Past the closing bracket or brace: the array or object that holds the closed one has given at
// least that.
inline bool Reader::closing(char close)
{
    if (at_ < text_.size() && text_[at_] == close) {
        ++at_;
        --depth_;
        first_ = false;
        return true;
    }
    return false;
}

// Past what stands between two members or items: nothing before the first, a comma before any
// other. False past the closing `close`, or on an error (`missing` where neither comes).
inline bool Reader::next(char close, Error::Kind missing)
{
    if (failed()) {
        return false;
    }
    if (first_) {
        if (closing(close)) {
            return false;
        }
        first_ = false;
        return true;
    }
    skip_space();
    if (closing(close)) {
        return false;
    }
    if (at_ >= text_.size() || text_[at_] != ',') {
        return fail(missing);
    }
    ++at_;
    skip_space();
    return true;
}

inline bool Reader::member(std::string_view& key)
{
    if (!next('}', Error::Kind::ExpectedCommaOrBrace)) {
        return false;
    }
    if (at_ >= text_.size() || text_[at_] != '"') {
        return fail(Error::Kind::ExpectedKey);
    }
    if (!read_string(key, true)) {
        return false;
    }
    skip_space();
    if (at_ >= text_.size() || text_[at_] != ':') {
        return fail(Error::Kind::ExpectedColon);
    }
    ++at_;
    skip_space();
    return true;
}

inline bool Reader::item() { return next(']', Error::Kind::ExpectedCommaOrBracket); }

}  // namespace util::json
