#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/json.h"

namespace api::testing_support {

// `object` (JSON object text) with `members` (",\"key\":value..." as written after other members)
// put in: a key it has takes the new value in its place, a new key goes at the end. Values keep
// their text as written, so "3.0" stays "3.0".
inline std::string merged(std::string_view object, std::string_view members)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    auto pairs_of = [](std::string const& text) {
        Pairs pairs;
        auto const document = util::json::parse(text).value();
        for (auto const& member : document.root().members) {
            pairs.emplace_back(std::string(member.key), text.substr(member.value.begin, member.value.end - member.value.begin));
        }
        return pairs;
    };
    Pairs pairs = pairs_of(std::string(object));
    if (!members.empty()) {
        for (auto& [key, value] : pairs_of("{" + std::string(members.substr(1)) + "}")) {
            bool replaced = false;
            for (auto& pair : pairs) {
                if (pair.first == key) {
                    pair.second = value;
                    replaced = true;
                }
            }
            if (!replaced) {
                pairs.emplace_back(key, value);
            }
        }
    }
    std::string out = "{";
    for (auto const& [key, value] : pairs) {
        if (out.size() > 1) {
            out += ',';
        }
        util::json::write_string(out, key);
        out += ':';
        out += value;
    }
    return out + "}";
}

// `text` with the first `from` replaced by `to`: for the cases that repeat a key on purpose.
inline std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    if (auto const at = text.find(from); at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace api::testing_support
