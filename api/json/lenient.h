#pragma once

// What the lenient readers of an answer's metadata share: the metadata taken as a value first (a
// key given twice counts once, with its last value), and the list rule by which a member keeps
// only the entries that read and pass their test.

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

}  // namespace api::json
