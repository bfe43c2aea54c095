// Reading a reply's text as a record: the faults as the api's decoding errors, with their place.

#include "api/json/record.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <fmt/format.h>

#include "api/json/reader.h"

namespace api::json {

DecodeError decode_error(Fault fault, Source const& source)
{
    if (!source.is_text()) {
        return DecodeError{std::move(fault.message)};
    }
    return DecodeError{util::json::placed(fault, source.text)};
}

std::expected<util::json::Document, DecodeError> parse_reply(std::string_view text) { return parse_tree(text); }

Cursor reply_cursor(std::string_view text) { return Cursor(text, Cursor::checked_once(text, tree_options())); }

std::optional<DecodeError> reply_refused(Cursor const& cursor, std::string_view text)
{
    if (cursor.failed()) {
        return tree_error(cursor.error(), text);
    }
    // The reading stopped at a record's fault: the rest of the text may still not be JSON.
    Cursor whole = reply_cursor(text);
    if (!whole.skip() || !whole.finish()) {
        return tree_error(whole.error(), text);
    }
    return std::nullopt;
}

std::optional<DecodeError> refused_anywhere(Node const& node, std::string_view text)
{
    switch (node.type) {
    case Node::Type::Number: {
        // A double too small is zero, one too large no number at all; a whole number that fits 64
        // bits is kept as it is, however large.
        if (!std::isinf(node.number)) {
            return std::nullopt;
        }
        bool const whole = node.text.starts_with('-') ? node.as_signed().has_value() : node.as_unsigned().has_value();
        if (!(node.is_integer_token() && whole)) {
            util::json::Error const overflow{util::json::Error::Kind::NumberOutOfRange, node.end};
            return DecodeError{util::json::message(overflow, text)};
        }
        return std::nullopt;
    }
    case Node::Type::Array:
        for (auto const& item : node.items) {
            if (auto refused = refused_anywhere(item, text)) {
                return refused;
            }
        }
        return std::nullopt;
    case Node::Type::Object: {
        // Most objects have a few members, where comparing each key with those before it is
        // cheaper than a set; a reply with many members would make that too slow.
        constexpr std::size_t scan_limit = 16;
        std::unordered_set<std::string_view> keys;
        bool const scans = node.members.size() <= scan_limit;
        for (std::size_t i = 0; i < node.members.size(); ++i) {
            auto const& member = node.members[i];
            bool const repeated = scans ? std::ranges::any_of(node.members.first(i),
                                                              [&](auto const& before) { return before.key == member.key; })
                                        : !keys.insert(member.key).second;
            if (repeated) {
                return DecodeError{fmt::format("duplicate field `{}`", member.key)};
            }
            if (auto refused = refused_anywhere(member.value, text)) {
                return refused;
            }
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace api::json
