// The strict JSON reader's cursor over bytes: literals, strings, numbers and skipping.

#include "util/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "util/ascii.h"
#include "util/utf8.h"

namespace util::json {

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

bool special(unsigned char b) { return b == '"' || b == '\\' || b < 0x20; }

// The offset of the first quote, backslash or control character at or after `at`, or the end;
// `high` is set when a byte passed over (or one beside them) is not ASCII, so that a string of
// ASCII alone needs no UTF-8 check. Most of a page's bytes are the text of long strings, so they
// are looked through sixteen at a time, the bytes gathered for the ASCII test once at the end.
std::size_t plain_run_end(std::string_view text, std::size_t at, bool& high)
{
#if defined(__SSE2__)
    __m128i const quote = _mm_set1_epi8('"');
    __m128i const backslash = _mm_set1_epi8('\\');
    __m128i const below_space = _mm_set1_epi8(0x1F);
    __m128i seen = _mm_setzero_si128();
    while (at + 16 <= text.size()) {
        __m128i const bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(text.data() + at));
        __m128i const hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
            _mm_cmpeq_epi8(_mm_max_epu8(bytes, below_space), below_space));
        seen = _mm_or_si128(seen, bytes);
        if (int const mask = _mm_movemask_epi8(hits); mask != 0) {
            high = high || _mm_movemask_epi8(seen) != 0;
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
        at += 16;
    }
    high = high || _mm_movemask_epi8(seen) != 0;
#endif
    while (at < text.size() && !special(static_cast<unsigned char>(text[at]))) {
        high = high || static_cast<unsigned char>(text[at]) >= 0x80;
        ++at;
    }
    return at;
}

}  // namespace

Reader::Reader(std::string_view text, Options const& options) : text_(text), options_(options) {}

Options Reader::checked_once(std::string_view text, Options options)
{
    if (options.check_string_utf8 && util::utf8::is_valid(text)) {
        options.check_string_utf8 = false;
    }
    return options;
}

bool Reader::fail(Kind kind, bool in_low_surrogate)
{
    if (!error_) {
        error_ = Error{kind, at_, in_low_surrogate};
    }
    return false;
}

void Reader::seek(Place place)
{
    at_ = place.at;
    depth_ = place.depth;
    first_ = place.first;
    error_.reset();
}

bool Reader::literal(std::string_view word)
{
    if (text_.substr(at_, word.size()) != word) {
        return fail(Kind::ExpectedValue);
    }
    at_ += word.size();
    return true;
}

bool Reader::scalar(Value& value)
{
    Value::Type type{};
    if (!peek(type)) {
        return false;
    }
    value.begin = at_;
    value.type = type;
    bool read = false;
    switch (type) {
    case Value::Type::String: read = read_string(value.text, true); break;
    case Value::Type::Bool:
        value.boolean = text_[at_] == 't';
        read = literal(value.boolean ? "true" : "false");
        break;
    case Value::Type::Null: read = literal("null"); break;
    case Value::Type::Number: read = number(value.text, value.number); break;
    case Value::Type::Array:
    case Value::Type::Object: break;
    }
    value.end = at_;
    return read;
}

bool Reader::string(std::string_view& text)
{
    skip_space();
    return !failed() && read_string(text, true);
}

bool Reader::skip()
{
    // The arrays and objects this skip opened, innermost last ('{' or '['): iterative, so that the
    // depth limit alone bounds it.
    std::string open;
    std::string_view key;
    do {
        Value::Type type{};
        if (!peek(type)) {
            return false;
        }
        if (type == Value::Type::Array || type == Value::Type::Object) {
            if (!enter()) {
                return false;
            }
            open.push_back(type == Value::Type::Object ? '{' : '[');
        } else if (type == Value::Type::String) {
            if (!read_string(key, false)) {
                return false;
            }
        } else {
            Value value;
            if (!scalar(value)) {
                return false;
            }
        }
        // On to the next value due, past every container that ends first.
        while (!open.empty()) {
            if (open.back() == '{' ? member(key) : item()) {
                break;
            }
            if (failed()) {
                return false;
            }
            open.pop_back();
        }
    } while (!open.empty());
    return true;
}

bool Reader::finish()
{
    if (failed()) {
        return false;
    }
    skip_space();
    if (at_ < text_.size() && !options_.allow_trailing_text) {
        return fail(Kind::TrailingText);
    }
    return true;
}

bool Reader::digits()
{
    std::size_t const start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
        ++at_;
    }
    return at_ > start;
}

bool Reader::number(std::string_view& token)
{
    skip_space();
    double ignored = 0;
    return !failed() && number(token, ignored);
}

bool Reader::number(std::string_view& token, double& number)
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
    bool whole_token = true;
    if (at_ < text_.size() && text_[at_] == '.') {
        whole_token = false;
        ++at_;
        if (!digits()) {
            return fail(Kind::ExpectedDigit);
        }
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
        whole_token = false;
        ++at_;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
            ++at_;
        }
        if (!digits()) {
            return fail(Kind::ExpectedDigit);
        }
    }
    token = text_.substr(start, at_ - start);
    // Most numbers are small whole ones (ids, coordinates, counts), which a double holds
    // exactly: added up digit by digit, they need no general conversion.
    if (std::size_t const count = token.size() - (minus ? 1 : 0); count <= 15 && whole_token) {
        std::int64_t whole = 0;
        for (char const c : token.substr(minus ? 1 : 0)) {
            whole = whole * 10 + (c - '0');
        }
        number = minus ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
    }
    auto const [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    if (error == std::errc::result_out_of_range) {
        if (!options_.keep_numbers_out_of_range) {
            return fail(Kind::NumberOutOfRange);
        }
        number = beyond_range(token);
    }
    return true;
}

bool Reader::hex4(char32_t& out, bool low)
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

// Four hexadecimal digits if they are there; the position moves past them only then.
bool Reader::peek_hex4(char32_t& out)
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

// The code point of a "\u" escape whose four digits are read; a leading surrogate takes the
// escape of its trailing one.
bool Reader::unicode_escape(std::string* decoded)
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
    if (decoded != nullptr) {
        util::utf8::append(*decoded, unit);
    }
    return true;
}

bool Reader::read_string(std::string_view& out, bool keep)
{
    ++at_;
    std::size_t const start = at_;
    bool high = false;
    // The common case, kept apart from the rest so that it costs little more than the scan: no
    // escape, a view of the text itself.
    at_ = plain_run_end(text_, at_, high);
    if (at_ < text_.size() && text_[at_] == '"') {
        out = std::string_view(text_.data() + start, at_ - start);
        ++at_;
        ascii_ = !high;
        return !high || checked(out);
    }
    return read_escaped_string(start, high, out, keep);
}

bool Reader::read_escaped_string(std::size_t start, bool high, std::string_view& out, bool keep)
{
    if (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) < 0x20) {
        return fail(Kind::ControlCharacter);
    }
    // A string skipped is checked as it stands: an escape decodes to whole characters and never
    // to a continuation byte, so its bytes are well-formed exactly when its decoded text is.
    ascii_ = false;
    std::string decoded;
    std::string* const into = keep ? &decoded : nullptr;
    if (keep) {
        decoded.assign(text_.substr(start, at_ - start));
    }
    while (at_ < text_.size()) {
        // The run up to the next quote, escape or control character goes over in one piece:
        // a page's content arrives as one long string with an escape every few words.
        std::size_t const run = plain_run_end(text_, at_, high);
        if (keep) {
            decoded.append(text_.data() + at_, run - at_);
        }
        at_ = run;
        if (at_ >= text_.size()) {
            break;
        }
        auto const c = static_cast<unsigned char>(text_[at_]);
        if (c == '"') {
            ++at_;
            if (!keep) {
                out = {};
                return !high || checked(text_.substr(start, at_ - 1 - start));
            }
            strings_.push_back(std::move(decoded));
            out = strings_.back();
            return !high || checked(out);
        }
        if (c < 0x20) {
            return fail(Kind::ControlCharacter);
        }
        ++at_;
        if (at_ >= text_.size()) {
            return fail(Kind::UnterminatedEscape);
        }
        char const e = text_[at_++];
        char plain = 0;
        switch (e) {
        case '"':
        case '\\':
        case '/': plain = e; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u':
            if (!unicode_escape(into)) {
                return false;
            }
            continue;
        default: return fail(Kind::InvalidEscape);
        }
        if (keep) {
            decoded.push_back(plain);
        }
    }
    return fail(Kind::UnterminatedString);
}

// Escapes only ever add well-formed characters, so the decoded text is as good as the bytes.
bool Reader::checked(std::string_view decoded)
{
    if (options_.check_string_utf8 && !util::utf8::is_valid(decoded)) {
        return fail(Kind::InvalidUtf8);
    }
    return true;
}

}  // namespace util::json
