#include "document/json_dom.h"

#include <charconv>

#include <fmt/format.h>

#include "document/utf16.h"
#include "util/utf8.h"

namespace document::json {

bool Value::is_integer_token() const
{
    return type == Type::Number && token.find_first_of(".eE") == std::string_view::npos;
}

std::optional<std::uint64_t> Value::as_unsigned() const
{
    if (!is_integer_token() || token.starts_with('-')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    auto const [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return value;
}

namespace {

class Parser {
public:
    Parser(std::string_view text, std::deque<std::string>& strings) : text_(text), strings_(strings) {}

    std::expected<Value, std::string> document()
    {
        Value value;
        skip_space();
        if (!parse_value(value, 0)) {
            return std::unexpected(error_);
        }
        skip_space();
        if (at_ < text_.size()) {
            return std::unexpected(fmt::format("trailing characters at offset {}", at_));
        }
        return value;
    }

private:
    bool fail(std::string_view what)
    {
        if (error_.empty()) {
            error_ = fmt::format("{} at offset {}", what, at_);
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
            return fail("expected value");
        }
        at_ += word.size();
        return true;
    }

    bool parse_value(Value& value, int depth)
    {
        if (at_ >= text_.size()) {
            return fail("unexpected end of input");
        }
        switch (text_[at_]) {
        case '{':
            return parse_object(value, depth + 1);
        case '[':
            return parse_array(value, depth + 1);
        case '"':
            value.type = Value::Type::String;
            return parse_string(value.string);
        case 't':
            value.type = Value::Type::Bool;
            value.boolean = true;
            return literal("true");
        case 'f':
            value.type = Value::Type::Bool;
            return literal("false");
        case 'n':
            value.type = Value::Type::Null;
            return literal("null");
        default:
            return parse_number(value);
        }
    }

    bool parse_object(Value& value, int depth)
    {
        if (depth >= max_nesting) {
            return fail("recursion limit exceeded");
        }
        value.type = Value::Type::Object;
        ++at_;
        skip_space();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return true;
        }
        while (true) {
            skip_space();
            if (at_ >= text_.size() || text_[at_] != '"') {
                return fail("expected a key");
            }
            std::string_view key;
            if (!parse_string(key)) {
                return false;
            }
            skip_space();
            if (at_ >= text_.size() || text_[at_] != ':') {
                return fail("expected ':'");
            }
            ++at_;
            skip_space();
            value.members.push_back(Member{key, Value()});
            if (!parse_value(value.members.back().value, depth)) {
                return false;
            }
            skip_space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == '}') {
                ++at_;
                return true;
            }
            return fail("expected ',' or '}'");
        }
    }

    bool parse_array(Value& value, int depth)
    {
        if (depth >= max_nesting) {
            return fail("recursion limit exceeded");
        }
        value.type = Value::Type::Array;
        ++at_;
        skip_space();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return true;
        }
        while (true) {
            skip_space();
            value.items.emplace_back();
            if (!parse_value(value.items.back(), depth)) {
                return false;
            }
            skip_space();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            if (at_ < text_.size() && text_[at_] == ']') {
                ++at_;
                return true;
            }
            return fail("expected ',' or ']'");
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
        if (text_[at_] == '-') {
            ++at_;
        }
        if (at_ < text_.size() && text_[at_] == '0') {
            ++at_;
        } else if (!digits()) {
            at_ = start;
            return fail("expected value");
        }
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (!digits()) {
                return fail("expected a digit");
            }
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            if (!digits()) {
                return fail("expected a digit");
            }
        }
        value.type = Value::Type::Number;
        value.token = text_.substr(start, at_ - start);
        auto const [end, error] = std::from_chars(value.token.data(), value.token.data() + value.token.size(),
                                                  value.number);
        if (error == std::errc::result_out_of_range) {
            return fail("number out of range");
        }
        return true;
    }

    bool hex4(char32_t& out)
    {
        if (at_ + 4 > text_.size()) {
            return fail("unexpected end of input");
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char const c = text_[at_++];
            out <<= 4;
            if (c >= '0' && c <= '9') {
                out |= static_cast<char32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                out |= static_cast<char32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                out |= static_cast<char32_t>(c - 'A' + 10);
            } else {
                return fail("invalid escape");
            }
        }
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
                return true;
            }
            if (c == '\\') {
                break;
            }
            if (c < 0x20) {
                return fail("control character in string");
            }
            ++at_;
        }
        std::string decoded(text_.substr(start, at_ - start));
        while (at_ < text_.size()) {
            auto const c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                strings_.push_back(std::move(decoded));
                out = strings_.back();
                return true;
            }
            if (c < 0x20) {
                return fail("control character in string");
            }
            if (c != '\\') {
                decoded.push_back(static_cast<char>(c));
                ++at_;
                continue;
            }
            ++at_;
            if (at_ >= text_.size()) {
                break;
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
            case 'u': {
                char32_t unit = 0;
                if (!hex4(unit)) {
                    return false;
                }
                if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    return fail("lone trailing surrogate");
                }
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    char32_t low = 0;
                    if (text_.substr(at_, 2) != "\\u") {
                        return fail("lone leading surrogate");
                    }
                    at_ += 2;
                    if (!hex4(low)) {
                        return false;
                    }
                    if (low < 0xDC00 || low > 0xDFFF) {
                        return fail("lone leading surrogate");
                    }
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
                util::utf8::append(decoded, unit);
                break;
            }
            default:
                return fail("invalid escape");
            }
        }
        return fail("unterminated string");
    }

    std::string_view text_;
    std::deque<std::string>& strings_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

std::expected<Dom, std::string> parse(std::string_view text)
{
    if (!util::utf8::is_valid(text)) {
        return std::unexpected(std::string("the text is not well-formed UTF-8"));
    }
    Dom dom;
    Parser parser(text, dom.strings_);
    auto root = parser.document();
    if (!root) {
        return std::unexpected(root.error());
    }
    dom.root_ = std::move(*root);
    return dom;
}

}  // namespace document::json
