#include "util/json.h"
#include "util/json_walk.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "util/ascii.h"
#include "util/try.h"
#include "util/utf8.h"

namespace util::json {

bool Value::is_integer_token() const
{
    return type == Type::Number && text.find_first_of(".eE") == std::string_view::npos;
}

namespace {

// The integer token as I; none when it has a fraction, an exponent or a value I cannot hold.
template <typename I>
std::optional<I> integer(Value const& value)
{
    if (!value.is_integer_token()) {
        return std::nullopt;
    }
    I read = 0;
    auto const [end, error] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), read);
    if (error != std::errc() || end != value.text.data() + value.text.size()) {
        return std::nullopt;
    }
    return read;
}

}  // namespace

std::optional<std::uint64_t> Value::as_unsigned() const { return integer<std::uint64_t>(*this); }

std::optional<std::int64_t> Value::as_signed() const { return integer<std::int64_t>(*this); }

namespace {

using Kind = Error::Kind;

// What a double makes of a number token past its range: an infinity when its magnitude is too
// large, zero when too small, with the token's sign.
double beyond_range(std::string_view token)
{
    bool const negative = token.starts_with('-');
    if (negative) {
        token.remove_prefix(1);
    }
    auto const e = token.find_first_of("eE");
    std::string_view const mantissa = token.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = token.substr(e + 1);
        if (digits.starts_with('+')) {
            digits.remove_prefix(1);
        }
        // Past any token's length the exponent's sign alone decides; held there, adding the lead
        // digit's power below cannot overflow, even for an exponent at the edge of a long.
        constexpr long decisive = 1L << 40;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), exponent).ec != std::errc()) {
            exponent = digits.starts_with('-') ? -decisive : decisive;
        }
        exponent = std::clamp(exponent, -decisive, decisive);
    }
    // The power of ten of the first digit that is not zero.
    auto const point = std::min(mantissa.find('.'), mantissa.size());
    auto const first = mantissa.find_first_not_of("0.");
    long lead = 0;
    if (first != std::string_view::npos) {
        lead = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    }
    double const magnitude = lead + exponent > 0 ? HUGE_VAL : 0.0;
    return negative ? -magnitude : magnitude;
}

class Parser {
public:
    Parser(std::string_view text, Options options, std::deque<std::string>& strings, Visitor* visitor = nullptr)
        : text_(text), options_(options), strings_(strings), visitor_(visitor)
    {
    }

    [[nodiscard]] std::expected<Value, Error> document()
    {
        Value value;
        skip_space();
        if (!parse_value(value, 0)) {
            return std::unexpected(*error_);
        }
        skip_space();
        if (at_ < text_.size() && !options_.allow_trailing_text) {
            return std::unexpected(Error{Kind::TrailingText, at_});
        }
        return value;
    }

private:
    bool fail(Kind kind, bool in_low_surrogate = false)
    {
        if (!error_) {
            error_ = Error{kind, at_, in_low_surrogate};
        }
        return false;
    }

    void skip_space()
    {
        while (at_ < text_.size()) {
            char const c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return;
            }
            ++at_;
        }
    }

    bool literal(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word) {
            return fail(Kind::ExpectedValue);
        }
        at_ += word.size();
        return true;
    }

    bool parse_value(Value& value, int depth)
    {
        if (at_ >= text_.size()) {
            return fail(Kind::EndOfInput);
        }
        value.begin = at_;
        if (!parse_token(value, depth)) {
            return false;
        }
        value.end = at_;
        if (visitor_ != nullptr && !value.is(Value::Type::Array) && !value.is(Value::Type::Object)) {
            visitor_->scalar(value);
        }
        return true;
    }

    bool parse_token(Value& value, int depth)
    {
        switch (text_[at_]) {
        case '{':
            return parse_object(value, depth + 1);
        case '[':
            return parse_array(value, depth + 1);
        case '"':
            value.type = Value::Type::String;
            return parse_string(value.text);
        case 't':
            value.type = Value::Type::Bool;
            value.boolean = true;
            return literal("true");
        case 'f':
            // Set, not left: a value below the tree depth is one reused for every value there.
            value.type = Value::Type::Bool;
            value.boolean = false;
            return literal("false");
        case 'n':
            value.type = Value::Type::Null;
            return literal("null");
        default:
            return parse_number(value);
        }
    }

    void opened(Value::Type type)
    {
        if (visitor_ != nullptr) {
            visitor_->opened(type, at_);
        }
    }

    // Past the closing bracket or brace.
    bool closed()
    {
        if (visitor_ != nullptr) {
            visitor_->closed(at_);
        }
        return true;
    }

    bool parse_object(Value& value, int depth)
    {
        if (depth > options_.max_depth) {
            return fail(Kind::TooDeep);
        }
        value.type = Value::Type::Object;
        opened(value.type);
        ++at_;
        skip_space();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return closed();
        }
        bool const keeps = depth <= options_.tree_depth;
        if (keeps) {
            value.members.reserve(4);
        }
        Member dropped;
        while (true) {
            skip_space();
            if (at_ >= text_.size() || text_[at_] != '"') {
                return fail(Kind::ExpectedKey);
            }
            std::string_view key;
            if (!parse_string(key)) {
                return false;
            }
            if (visitor_ != nullptr) {
                visitor_->key(key);
            }
            skip_space();
            if (at_ >= text_.size() || text_[at_] != ':') {
                return fail(Kind::ExpectedColon);
            }
            ++at_;
            skip_space();
            // Built in place: a member moved in would move its value too.
            Member& member = keeps ? value.members.emplace_back() : dropped;
            member.key = key;
            if (!parse_value(member.value, depth)) {
                return false;
            }
            skip_space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == '}') {
                ++at_;
                return closed();
            }
            return fail(Kind::ExpectedCommaOrBrace);
        }
    }

    bool parse_array(Value& value, int depth)
    {
        if (depth > options_.max_depth) {
            return fail(Kind::TooDeep);
        }
        value.type = Value::Type::Array;
        opened(value.type);
        ++at_;
        skip_space();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return closed();
        }
        bool const keeps = depth <= options_.tree_depth;
        if (keeps) {
            value.items.reserve(4);
        }
        Value dropped;
        while (true) {
            skip_space();
            Value& item = keeps ? value.items.emplace_back() : dropped;
            if (!parse_value(item, depth)) {
                return false;
            }
            skip_space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == ']') {
                ++at_;
                return closed();
            }
            return fail(Kind::ExpectedCommaOrBracket);
        }
    }

    bool digits()
    {
        std::size_t const start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        return at_ > start;
    }

    bool parse_number(Value& value)
    {
        std::size_t const start = at_;
        bool const minus = text_[at_] == '-';
        if (minus) {
            ++at_;
        }
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else if (!digits()) {
            if (!minus) {
                return fail(Kind::ExpectedValue);
            }
            return fail(Kind::MinusWithoutDigits);
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits()) {
                return fail(Kind::ExpectedDigit);
            }
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            if (!digits()) {
                return fail(Kind::ExpectedDigit);
            }
        }
        value.type = Value::Type::Number;
        value.text = text_.substr(start, at_ - start);
        // Most numbers are small whole ones (ids, coordinates, counts), which a double holds
        // exactly: added up digit by digit, they need no general conversion.
        if (std::size_t const count = value.text.size() - (minus ? 1 : 0);
            count <= 15 && value.text.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t whole = 0;
            for (char const c : value.text.substr(minus ? 1 : 0)) {
                whole = whole * 10 + (c - '0');
            }
            value.number = minus ? -static_cast<double>(whole) : static_cast<double>(whole);
            return true;
        }
        auto const [end, error] = std::from_chars(value.text.data(), value.text.data() + value.text.size(),
                                                  value.number);
        if (error == std::errc::result_out_of_range) {
            if (!options_.keep_numbers_out_of_range) {
                return fail(Kind::NumberOutOfRange);
            }
            value.number = beyond_range(value.text);
        }
        return true;
    }

    bool hex4(char32_t& out, bool low)
    {
        if (at_ + 4 > text_.size()) {
            return fail(Kind::ShortHexEscape, low);
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int const digit = ascii::hex_digit(text_[at_++]);
            if (digit < 0) {
                return fail(Kind::InvalidHexDigit, low);
            }
            out = (out << 4) | static_cast<char32_t>(digit);
        }
        return true;
    }

    // The code point of a "\u" escape whose four digits are read; a leading surrogate takes the
    // escape of its trailing one.
    bool unicode_escape(std::string& decoded)
    {
        char32_t unit = 0;
        if (!hex4(unit, false)) {
            return false;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (!options_.replace_lone_surrogates) {
                return fail(Kind::LoneTrailingSurrogate);
            }
            unit = 0xFFFD;
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            std::size_t const after_leading = at_;
            char32_t low = 0;
            if (text_.substr(at_, 2) != "\\u") {
                if (!options_.replace_lone_surrogates) {
                    return fail(Kind::MissingLowSurrogate);
                }
                unit = 0xFFFD;
            } else {
                at_ += 2;
                bool const read = options_.replace_lone_surrogates ? peek_hex4(low) : hex4(low, true);
                if (!read) {
                    return false;
                }
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else if (!options_.replace_lone_surrogates) {
                    return fail(Kind::InvalidLowSurrogate);
                } else {
                    // The escape after it is read again on its own.
                    at_ = after_leading;
                    unit = 0xFFFD;
                }
            }
        }
        util::utf8::append(decoded, unit);
        return true;
    }

    // Four hexadecimal digits if they are there; the position moves past them only then.
    bool peek_hex4(char32_t& out)
    {
        std::size_t const start = at_;
        std::optional<Error> const before = error_;
        if (hex4(out, true)) {
            return true;
        }
        // Not a trailing surrogate after all: what follows the leading one is read again.
        error_ = before;
        at_ = start;
        out = 0;
        return true;
    }

    bool parse_string(std::string_view& out)
    {
        ++at_;
        std::size_t const start = at_;
        // The common case: no escape, a view of the text itself.
        while (at_ < text_.size()) {
            auto const c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                out = text_.substr(start, at_ - start);
                ++at_;
                return checked(out);
            }
            if (c == '\\') {
                break;
            }
            if (c < 0x20) {
                return fail(Kind::ControlCharacter);
            }
            ++at_;
        }
        std::string decoded(text_.substr(start, at_ - start));
        while (at_ < text_.size()) {
            // The run up to the next quote, escape or control character goes over in one piece:
            // a page's content arrives as one long string with an escape every few words.
            std::size_t run = at_;
            while (run < text_.size()) {
                auto const b = static_cast<unsigned char>(text_[run]);
                if (b == '"' || b == '\\' || b < 0x20) {
                    break;
                }
                ++run;
            }
            decoded.append(text_.data() + at_, run - at_);
            at_ = run;
            if (at_ >= text_.size()) {
                break;
            }
            auto const c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                strings_.push_back(std::move(decoded));
                out = strings_.back();
                return checked(out);
            }
            if (c < 0x20) {
                return fail(Kind::ControlCharacter);
            }
            ++at_;
            if (at_ >= text_.size()) {
                return fail(Kind::UnterminatedEscape);
            }
            char const e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                decoded.push_back(e);
                break;
            case 'b':
                decoded.push_back('\b');
                break;
            case 'f':
                decoded.push_back('\f');
                break;
            case 'n':
                decoded.push_back('\n');
                break;
            case 'r':
                decoded.push_back('\r');
                break;
            case 't':
                decoded.push_back('\t');
                break;
            case 'u':
                if (!unicode_escape(decoded)) {
                    return false;
                }
                break;
            default:
                return fail(Kind::InvalidEscape);
            }
        }
        return fail(Kind::UnterminatedString);
    }

    // Escapes only ever add well-formed characters, so the decoded text is as good as the bytes.
    bool checked(std::string_view decoded)
    {
        if (options_.check_string_utf8 && !util::utf8::is_valid(decoded)) {
            return fail(Kind::InvalidUtf8);
        }
        return true;
    }

    std::string_view text_;
    Options const options_;
    std::deque<std::string>& strings_;
    Visitor* const visitor_;
    std::size_t at_ = 0;
    std::optional<Error> error_;
};

}  // namespace

std::expected<Document, Error> parse(std::string_view text, Options const& options)
{
    Document document;
    Parser parser(text, options, document.strings_);
    auto root = parser.document();
    ORLITH_TRY(root);
    document.root_ = std::move(*root);
    return document;
}

std::expected<void, Error> walk(std::string_view text, Options options, Visitor& visitor)
{
    options.tree_depth = 0;
    std::deque<std::string> strings;
    Parser parser(text, options, strings, &visitor);
    auto root = parser.document();
    ORLITH_TRY(root);
    return {};
}

std::string message(Error const& error, std::string_view text)
{
    bool const at_end = error.offset >= text.size();
    std::string_view what;
    switch (error.kind) {
    case Kind::EndOfInput: what = "EOF while parsing a value"; break;
    case Kind::ExpectedValue: what = "expected value"; break;
    case Kind::MinusWithoutDigits:
    case Kind::ExpectedDigit: what = "invalid number"; break;
    case Kind::NumberOutOfRange: what = "number out of range"; break;
    case Kind::ExpectedKey: what = at_end ? "EOF while parsing an object" : "key must be a string"; break;
    case Kind::ExpectedColon: what = at_end ? "EOF while parsing an object" : "expected `:`"; break;
    case Kind::ExpectedCommaOrBrace: what = at_end ? "EOF while parsing an object" : "expected `,` or `}`"; break;
    case Kind::ExpectedCommaOrBracket: what = at_end ? "EOF while parsing a list" : "expected `,` or `]`"; break;
    case Kind::UnterminatedString: what = "EOF while parsing a string"; break;
    case Kind::UnterminatedEscape:
    case Kind::InvalidEscape: what = "invalid escape"; break;
    case Kind::ControlCharacter: what = "control character (\\u0000-\\u001F) found while parsing a string"; break;
    case Kind::InvalidHexDigit:
    case Kind::ShortHexEscape:
        what = error.in_low_surrogate ? "lone leading surrogate in hex escape" : "invalid escape";
        break;
    case Kind::LoneTrailingSurrogate:
    case Kind::InvalidLowSurrogate: what = "lone leading surrogate in hex escape"; break;
    case Kind::MissingLowSurrogate: what = "unexpected end of hex escape"; break;
    case Kind::InvalidUtf8: what = "invalid unicode code point"; break;
    case Kind::TrailingText: what = "trailing characters"; break;
    case Kind::TooDeep: what = "recursion limit exceeded"; break;
    }
    auto const at = line_column(text, error.offset);
    return fmt::format("{} at line {} column {}", what, at.line, at.column);
}

LineColumn line_column(std::string_view text, std::size_t offset)
{
    LineColumn at{1, 0};
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 0;
        } else {
            ++at.column;
        }
    }
    return at;
}

void write_string(std::string& out, std::string_view text)
{
    out.push_back('"');
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto const c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.substr(run, i - run));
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
        default: {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\u00";
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
        }
    }
    out.append(text.substr(run));
    out.push_back('"');
}

}  // namespace util::json
