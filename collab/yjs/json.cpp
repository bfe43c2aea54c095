#include "collab/yjs/json.h"

#include <charconv>
#include <cmath>

#include "util/utf8.h"

namespace collab::yjs {
namespace {

constexpr int max_depth = 256;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    util::Result<Any> document()
    {
        auto value = parse(0);
        if (!value) {
            return value;
        }
        skip_space();
        if (pos_ != text_.size()) {
            return util::fail("unexpected text after the JSON value");
        }
        return value;
    }

private:
    void skip_space()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool literal(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) == word) {
            pos_ += word.size();
            return true;
        }
        return false;
    }

    util::Result<Any> parse(int depth)
    {
        if (depth > max_depth) {
            return util::fail("JSON nested too deeply");
        }
        skip_space();
        if (pos_ >= text_.size()) {
            return util::fail("unexpected end of JSON");
        }
        char const c = text_[pos_];
        if (c == '{') {
            ++pos_;
            AnyMap map;
            skip_space();
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return Any(std::move(map));
            }
            while (true) {
                skip_space();
                auto key = string();
                if (!key) {
                    return std::unexpected(key.error());
                }
                skip_space();
                if (pos_ >= text_.size() || text_[pos_] != ':') {
                    return util::fail("expected ':' in a JSON object");
                }
                ++pos_;
                auto value = parse(depth + 1);
                if (!value) {
                    return value;
                }
                map.emplace_back(std::move(*key), std::move(*value));
                skip_space();
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < text_.size() && text_[pos_] == '}') {
                    ++pos_;
                    return Any(std::move(map));
                }
                return util::fail("expected ',' or '}' in a JSON object");
            }
        }
        if (c == '[') {
            ++pos_;
            AnyArray array;
            skip_space();
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return Any(std::move(array));
            }
            while (true) {
                auto value = parse(depth + 1);
                if (!value) {
                    return value;
                }
                array.push_back(std::move(*value));
                skip_space();
                if (pos_ < text_.size() && text_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                if (pos_ < text_.size() && text_[pos_] == ']') {
                    ++pos_;
                    return Any(std::move(array));
                }
                return util::fail("expected ',' or ']' in a JSON array");
            }
        }
        if (c == '"') {
            auto text = string();
            if (!text) {
                return std::unexpected(text.error());
            }
            return Any(std::move(*text));
        }
        if (literal("true")) {
            return Any(true);
        }
        if (literal("false")) {
            return Any(false);
        }
        if (literal("null")) {
            return Any::null();
        }
        return number();
    }

    util::Result<Any> number()
    {
        std::size_t const start = pos_;
        bool integral = true;
        if (pos_ < text_.size() && text_[pos_] == '-') {
            ++pos_;
        }
        auto digits = [&] {
            std::size_t const from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
                ++pos_;
            }
            return pos_ - from;
        };
        std::size_t const int_start = pos_;
        if (digits() == 0 || (text_[int_start] == '0' && pos_ - int_start > 1)) {
            return util::fail("malformed JSON number");
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            integral = false;
            if (digits() == 0) {
                return util::fail("malformed JSON number");
            }
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            integral = false;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            if (digits() == 0) {
                return util::fail("malformed JSON number");
            }
        }
        std::string_view const token = text_.substr(start, pos_ - start);
        if (integral) {
            std::int64_t value = 0;
            auto result = std::from_chars(token.data(), token.data() + token.size(), value);
            if (result.ec == std::errc() && std::abs(static_cast<double>(value)) <= 9007199254740991.0) {
                if (value == 0 && token.front() == '-') {
                    return Any(-0.0);
                }
                return Any(value);
            }
        }
        double value = 0;
        auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            value = token.front() == '-' ? -HUGE_VAL : HUGE_VAL;
        }
        return Any(value);
    }

    util::Result<std::uint32_t> hex4()
    {
        if (text_.size() - pos_ < 4) {
            return util::fail("malformed JSON escape");
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            char const h = text_[pos_++];
            value <<= 4;
            if (h >= '0' && h <= '9') {
                value |= static_cast<std::uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                value |= static_cast<std::uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                value |= static_cast<std::uint32_t>(h - 'A' + 10);
            } else {
                return util::fail("malformed JSON escape");
            }
        }
        return value;
    }

    util::Result<std::string> string()
    {
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            return util::fail("expected a JSON string");
        }
        ++pos_;
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) {
                return util::fail("unterminated JSON string");
            }
            auto const c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"') {
                break;
            }
            if (c < 0x20) {
                return util::fail("control character in a JSON string");
            }
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (pos_ >= text_.size()) {
                return util::fail("unterminated JSON string");
            }
            char const e = text_[pos_++];
            switch (e) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                auto code = hex4();
                if (!code) {
                    return std::unexpected(code.error());
                }
                std::uint32_t value = *code;
                if (value >= 0xD800 && value <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                    std::size_t const back = pos_;
                    pos_ += 2;
                    auto low = hex4();
                    if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                        value = 0x10000 + ((value - 0xD800) << 10) + (*low - 0xDC00);
                    } else {
                        pos_ = back;
                    }
                }
                // A lone surrogate cannot be stored as UTF-8; it becomes U+FFFD as it would when
                // JavaScript encodes the string.
                if (value >= 0xD800 && value <= 0xDFFF) {
                    value = 0xFFFD;
                }
                util::utf8::append(out, value);
                break;
            }
            default: return util::fail("malformed JSON escape");
            }
        }
        if (!util::utf8::is_valid(out)) {
            return util::fail("a JSON string is not UTF-8");
        }
        return out;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

util::Result<Any> parse_json(std::string_view text) { return Parser(text).document(); }

}  // namespace collab::yjs
