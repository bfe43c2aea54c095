#include "orlith/json.h"

#include <fmt/format.h>

#include "util/utf8.h"


namespace orlith::json {

namespace {

constexpr int end_of_input = -1;

std::string expected_fields(std::span<std::string_view const> fields)
{
    if (fields.empty()) {
        return "there are no fields";
    }
    if (fields.size() == 1) {
        return fmt::format("expected `{}`", fields[0]);
    }
    if (fields.size() == 2) {
        return fmt::format("expected `{}` or `{}`", fields[0], fields[1]);
    }
    std::string out = "expected one of ";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        out += fmt::format("{}`{}`", i == 0 ? "" : ", ", fields[i]);
    }
    return out;
}

}  // namespace

int Reader::peek() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : end_of_input; }

void Reader::skip_white_space()
{
    while (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t') {
        ++pos_;
    }
}

util::Error Reader::error(std::string_view message) const
{
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return util::Error(fmt::format("{} at line {} column {}", message, line, column));
}

util::Result<void> Reader::object(std::string_view record, std::span<std::string_view const> fields,
                                  bool all_required,
                                  std::function<util::Result<void>(std::size_t)> const& read_field)
{
    skip_white_space();
    if (peek() != '{') {
        return std::unexpected(unexpected(record));
    }
    ++pos_;
    std::vector<bool> seen(fields.size(), false);
    skip_white_space();
    if (peek() == '}') {
        ++pos_;
    } else {
        for (;;) {
            skip_white_space();
            if (peek() == end_of_input) {
                return std::unexpected(error("EOF while parsing an object"));
            }
            if (peek() != '"') {
                return std::unexpected(error("key must be a string"));
            }
            auto key = raw_string();
            if (!key) {
                return std::unexpected(key.error());
            }
            std::size_t index = 0;
            while (index < fields.size() && fields[index] != *key) {
                ++index;
            }
            if (index == fields.size()) {
                return std::unexpected(error(fmt::format("unknown field `{}`, {}", *key, expected_fields(fields))));
            }
            if (seen[index]) {
                return std::unexpected(error(fmt::format("duplicate field `{}`", *key)));
            }
            seen[index] = true;
            skip_white_space();
            if (peek() != ':') {
                return std::unexpected(error(peek() == end_of_input ? "EOF while parsing an object" : "expected `:`"));
            }
            ++pos_;
            if (auto read = read_field(index); !read) {
                return read;
            }
            skip_white_space();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                break;
            }
            return std::unexpected(
                error(peek() == end_of_input ? "EOF while parsing an object" : "expected `,` or `}`"));
        }
    }
    if (all_required) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!seen[i]) {
                return std::unexpected(error(fmt::format("missing field `{}`", fields[i])));
            }
        }
    }
    return {};
}

util::Result<std::string> Reader::raw_string()
{
    ++pos_;  // the opening quote
    std::string out;
    auto const hex4 = [&]() -> std::optional<char32_t> {
        if (pos_ + 4 > text_.size()) {
            return std::nullopt;
        }
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            char const c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= c - '0';
            else if (c >= 'a' && c <= 'f') value |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') value |= c - 'A' + 10;
            else return std::nullopt;
        }
        return value;
    };
    std::size_t const start = pos_;
    for (;;) {
        int const c = peek();
        if (c == end_of_input) {
            return std::unexpected(error("EOF while parsing a string"));
        }
        if (c == '"') {
            ++pos_;
            break;
        }
        if (c < 0x20) {
            return std::unexpected(error("control character (\\u0000-\\u001F) found while parsing a string"));
        }
        if (c != '\\') {
            out += static_cast<char>(c);
            ++pos_;
            continue;
        }
        ++pos_;
        int const escape = peek();
        ++pos_;
        switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            auto code = hex4();
            if (!code) {
                return std::unexpected(error("invalid escape"));
            }
            if (*code >= 0xDC00 && *code <= 0xDFFF) {
                return std::unexpected(error("lone leading surrogate in hex escape"));
            }
            if (*code >= 0xD800 && *code <= 0xDBFF) {
                if (pos_ + 2 > text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
                    return std::unexpected(error("unexpected end of hex escape"));
                }
                pos_ += 2;
                auto const low = hex4();
                if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                    return std::unexpected(error("lone leading surrogate in hex escape"));
                }
                *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
            }
            util::utf8::append(out, *code);
            break;
        }
        default:
            return std::unexpected(error("invalid escape"));
        }
    }
    if (!util::utf8::is_valid(text_.substr(start, pos_ - start))) {
        return std::unexpected(error("invalid unicode code point"));
    }
    return out;
}

util::Result<Reader::Number> Reader::number()
{
    std::size_t const start = pos_;
    Number number;
    auto const digits = [&] {
        std::size_t const from = pos_;
        while (peek() >= '0' && peek() <= '9') {
            ++pos_;
        }
        return pos_ - from;
    };
    if (peek() == '-') {
        number.negative = true;
        ++pos_;
    }
    if (peek() == '0') {
        ++pos_;
    } else if (digits() == 0) {
        return std::unexpected(error("invalid number"));
    }
    std::size_t const integer_end = pos_;
    if (peek() == '.') {
        ++pos_;
        number.fraction = true;
        if (digits() == 0) {
            return std::unexpected(error("invalid number"));
        }
    }
    if (peek() == 'e' || peek() == 'E') {
        ++pos_;
        number.fraction = true;
        if (peek() == '+' || peek() == '-') {
            ++pos_;
        }
        if (digits() == 0) {
            return std::unexpected(error("invalid number"));
        }
    }
    number.text = text_.substr(start, pos_ - start);
    if (!number.fraction) {
        std::uint64_t value = 0;
        bool fits = true;
        for (std::size_t i = start + (number.negative ? 1 : 0); i < integer_end; ++i) {
            auto const digit = static_cast<std::uint64_t>(text_[i] - '0');
            if (value > (UINT64_MAX - digit) / 10) {
                fits = false;
                break;
            }
            value = value * 10 + digit;
        }
        if (fits) {
            number.value = value;
        } else {
            number.fraction = true;  // read as a floating-point number, as a larger integer cannot be held
        }
    }
    return number;
}

util::Error Reader::unexpected(std::string_view expected)
{
    skip_white_space();
    std::size_t const at = pos_;
    auto const invalid = [&](std::string const& what) {
        pos_ = at;
        return error(fmt::format("invalid type: {}, expected {}", what, expected));
    };
    int const c = peek();
    if (c == end_of_input) {
        return error("EOF while parsing a value");
    }
    if (c == '"') {
        auto text = raw_string();
        if (!text) {
            return text.error();
        }
        return invalid(fmt::format("string \"{}\"", *text));
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
        auto n = number();
        if (!n) {
            return n.error();
        }
        return invalid(fmt::format("{} `{}`", n->fraction ? "floating point" : "integer", n->text));
    }
    if (text_.substr(pos_).starts_with("null")) {
        return invalid("null");
    }
    if (text_.substr(pos_).starts_with("true") || text_.substr(pos_).starts_with("false")) {
        return invalid(fmt::format("boolean `{}`", c == 't'));
    }
    if (c == '[') {
        return invalid("sequence");
    }
    if (c == '{') {
        return invalid("map");
    }
    return error("expected value");
}

util::Result<std::string> Reader::string()
{
    skip_white_space();
    if (peek() != '"') {
        return std::unexpected(unexpected("a string"));
    }
    return raw_string();
}

util::Result<std::optional<std::string>> Reader::optional_string()
{
    skip_white_space();
    if (text_.substr(pos_).starts_with("null")) {
        pos_ += 4;
        return std::optional<std::string>();
    }
    if (peek() != '"') {
        return std::unexpected(unexpected("a string or null"));
    }
    auto text = raw_string();
    if (!text) {
        return std::unexpected(text.error());
    }
    return std::optional(std::move(*text));
}

util::Result<std::uint64_t> Reader::unsigned_integer(std::string_view type, std::uint64_t max)
{
    skip_white_space();
    std::size_t const at = pos_;
    if (peek() != '-' && !(peek() >= '0' && peek() <= '9')) {
        return std::unexpected(unexpected(type));
    }
    auto n = number();
    if (!n) {
        return std::unexpected(n.error());
    }
    if (n->fraction) {
        pos_ = at;
        return std::unexpected(unexpected(type));
    }
    if ((n->negative && *n->value != 0) || *n->value > max) {
        pos_ = at;
        return std::unexpected(error(fmt::format("invalid value: integer `{}`, expected {}", n->text, type)));
    }
    return *n->value;
}

util::Result<std::vector<std::uint8_t>> Reader::bytes()
{
    skip_white_space();
    if (peek() != '[') {
        return std::unexpected(unexpected("a sequence"));
    }
    ++pos_;
    std::vector<std::uint8_t> out;
    skip_white_space();
    if (peek() == ']') {
        ++pos_;
        return out;
    }
    for (;;) {
        auto byte = unsigned_integer("u8", 255);
        if (!byte) {
            return std::unexpected(byte.error());
        }
        out.push_back(static_cast<std::uint8_t>(*byte));
        skip_white_space();
        if (peek() == ',') {
            ++pos_;
        } else if (peek() == ']') {
            ++pos_;
            return out;
        } else {
            return std::unexpected(
                error(peek() == end_of_input ? "EOF while parsing a list" : "expected `,` or `]`"));
        }
    }
}

util::Result<void> Reader::finish()
{
    skip_white_space();
    if (pos_ != text_.size()) {
        return std::unexpected(error("trailing characters"));
    }
    return {};
}

void write_string(std::string& out, std::string_view text)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    for (char const ch : text) {
        auto const c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += digits[c >> 4];
                out += digits[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

}  // namespace orlith::json
