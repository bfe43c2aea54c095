#pragma once

// What the lenient readers of an answer's metadata share: the metadata taken as a value first (a
// key given twice counts once, with its last value), the list rule by which a member keeps only
// the entries that read and pass their test, and a small stored or sent object read by that rule.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "util/json_record.h"

namespace api::json {

// Whether an object anywhere in `node` names one key twice.
[[nodiscard]] bool has_repeated_keys(util::json::Node const& node);

// `node` as a parsed value holds it: in every object a repeated key keeps only its last member.
// The copy views the same text as `node`, its arrays and objects kept in `nodes`.
[[nodiscard]] util::json::Node last_values(util::json::Node const& node, util::json::Nodes& nodes);

// The entries of an array that read as T and pass `keep`, in order. Null, any value that is not
// an array, an entry that does not read and one that fails `keep` are dropped without a word.
template <typename T, typename Keep>
[[nodiscard]] std::vector<T> kept(util::json::Node const& value, Keep keep)
{
    std::vector<T> list;
    if (value.type != util::json::Node::Type::Array) {
        return list;
    }
    util::json::Source const source{};
    for (auto const& item : value.items) {
        auto read = util::json::Codec<T>::read(item, source);
        if (read && keep(*read)) {
            list.push_back(std::move(*read));
        }
    }
    return list;
}

// The object `text` holds, read as the record T by the lenient rule: a key given twice by its
// last value. None when the text is not JSON, holds no object, or T does not read from it (a
// record of `OrNone` members always reads).
template <typename T>
[[nodiscard]] std::optional<T> read_lenient_object(std::string_view text)
{
    auto const document = util::json::parse(text);
    if (!document || document->root().type != util::json::Node::Type::Object) {
        return std::nullopt;
    }
    util::json::Nodes nodes;
    auto read = util::json::read_record<T>(last_values(document->root(), nodes), util::json::Source{});
    if (!read) {
        return std::nullopt;
    }
    return std::move(*read);
}

}  // namespace api::json
