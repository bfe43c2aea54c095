// Reading JSON text into a Yjs value, as JSON.parse does.

#include "collab/yjs/json.h"

#include <cmath>

#include "util/json.h"

namespace collab::yjs {
namespace {

using util::json::Value;
using JsonType = Value::Type;

// JSON.parse's numbers: an integer that a double holds exactly stays an integer, -0 stays a double.
Any number(Value const& value)
{
    // The source text is kept because an integer zero has no sign: for "-0" only the token still
    // shows the minus.
    std::string_view const token = value.text;
    if (auto const integer = value.as_signed()) {
        // Any integer past this bound falls through to the double: 9007199254740993 comes out as
        // 9007199254740992, the rounding JavaScript has.
        if (std::abs(static_cast<double>(*integer)) <= 9007199254740991.0) {
            if (*integer == 0 && token.front() == '-') {
                return Any(-0.0);
            }
            return Any(*integer);
        }
    }
    return Any(value.number);
}

// Converts the parsed tree depth first. The recursion goes as deep as the JSON is nested, so the
// parser's depth limit also bounds the stack used here.
Any any(Value const& value)
{
    switch (value.type) {
    case JsonType::Null: return Any::null();
    case JsonType::Bool: return Any(value.boolean);
    case JsonType::Number: return number(value);
    case JsonType::String: return Any(std::string(value.text));
    case JsonType::Array: {
        AnyArray array;
        array.reserve(value.items.size());
        for (auto const& item : value.items) {
            array.push_back(any(item));
        }
        return Any(std::move(array));
    }
    case JsonType::Object: {
        AnyMap map;
        map.reserve(value.members.size());
        // This loop makes no check for repeated keys. It hands members on in the parser's order,
        // so that the last one wins is up to the parser and AnyMap.
        for (auto const& member : value.members) {
            map.emplace_back(std::string(member.key), any(member.value));
        }
        return Any(std::move(map));
    }
    }
    return Any::null();
}

// Picks the message from the error's kind, and from the text around its offset where the kind
// alone would mislead. In "[01]" the parser ends a number at the 0 and misses a comma at the 1,
// which is reported as a malformed number; in "[1 2]" a space precedes the 2, so the comma message
// stands.
std::string_view error_text(util::json::Error const& error, std::string_view text)
{
    using Kind = util::json::Error::Kind;
    // A digit straight after a "0" that ended a number: a leading zero, which JSON refuses.
    bool const leading_zero = error.offset > 0 && error.offset < text.size() && text[error.offset] >= '0' &&
                              text[error.offset] <= '9' && text[error.offset - 1] == '0';
    switch (error.kind) {
    case Kind::EndOfInput: return "unexpected end of JSON";
    case Kind::ExpectedValue:
    case Kind::MinusWithoutDigits:
    case Kind::ExpectedDigit:
    case Kind::NumberOutOfRange: return "malformed JSON number";
    case Kind::ExpectedKey: return "expected a JSON string";
    case Kind::ExpectedColon: return "expected ':' in a JSON object";
    case Kind::ExpectedCommaOrBrace:
        return leading_zero ? "malformed JSON number" : "expected ',' or '}' in a JSON object";
    case Kind::ExpectedCommaOrBracket:
        return leading_zero ? "malformed JSON number" : "expected ',' or ']' in a JSON array";
    case Kind::UnterminatedString:
    case Kind::UnterminatedEscape: return "unterminated JSON string";
    case Kind::ControlCharacter: return "control character in a JSON string";
    case Kind::InvalidEscape:
    case Kind::InvalidHexDigit:
    case Kind::ShortHexEscape:
    case Kind::LoneTrailingSurrogate:
    case Kind::MissingLowSurrogate:
    case Kind::InvalidLowSurrogate: return "malformed JSON escape";
    case Kind::InvalidUtf8: return "a JSON string is not UTF-8";
    case Kind::TrailingText: return leading_zero ? "malformed JSON number" : "unexpected text after the JSON value";
    case Kind::TooDeep: return "JSON nested too deeply";
    }
    return "malformed JSON";
}

}  // namespace

util::Result<Any> parse_json(std::string_view text)
{
    util::json::Options options;
    // Nesting past this is refused, as with the 258 brackets in the tests.
    options.max_depth = 257;
    options.replace_lone_surrogates = true;
    options.keep_numbers_out_of_range = true;
    auto document = util::json::parse(text, options);
    if (!document) {
        return util::fail(std::string(error_text(document.error(), text)));
    }
    // The document ends with this function, so strings are copied out of it into the result.
    return any(document->root());
}

}  // namespace collab::yjs
