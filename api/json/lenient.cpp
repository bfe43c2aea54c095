// The rules the lenient metadata readers share: repeated keys and list entries.

#include "api/json/lenient.h"

#include <span>
#include <unordered_map>

namespace api::json {

namespace {

// Past this many members a map finds the repeats; below it a scan is cheaper.
constexpr std::size_t scan_limit = 16;

bool repeats_among(std::span<util::json::Member const> members)
{
    if (members.size() <= scan_limit) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            for (std::size_t j = i + 1; j < members.size(); ++j) {
                if (members[i].key == members[j].key) {
                    return true;
                }
            }
        }
        return false;
    }
    std::unordered_map<std::string_view, bool> seen;
    seen.reserve(members.size());
    for (auto const& member : members) {
        if (!seen.emplace(member.key, true).second) {
            return true;
        }
    }
    return false;
}

// Whether a member is followed by another of the same key.
std::vector<bool> superseded(std::span<util::json::Member const> members)
{
    std::vector<bool> later(members.size(), false);
    std::unordered_map<std::string_view, std::size_t> last;
    last.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto [place, fresh] = last.emplace(members[i].key, i);
        if (!fresh) {
            later[place->second] = true;
            place->second = i;
        }
    }
    return later;
}

}  // namespace

bool has_repeated_keys(Node const& node)
{
    if (node.type == Node::Type::Array) {
        for (auto const& item : node.items) {
            if (has_repeated_keys(item)) {
                return true;
            }
        }
        return false;
    }
    if (node.type != Node::Type::Object) {
        return false;
    }
    if (repeats_among(node.members)) {
        return true;
    }
    for (auto const& member : node.members) {
        if (has_repeated_keys(member.value)) {
            return true;
        }
    }
    return false;
}

Node last_values(Node const& node, util::json::Nodes& nodes)
{
    Node copy = node;
    if (node.type == Node::Type::Array) {
        std::vector<Node> items;
        items.reserve(node.items.size());
        for (auto const& item : node.items) {
            items.push_back(last_values(item, nodes));
        }
        copy.items = nodes.items(items);
    } else if (node.type == Node::Type::Object) {
        auto const later = superseded(node.members);
        std::vector<util::json::Member> members;
        for (std::size_t i = 0; i < node.members.size(); ++i) {
            if (!later[i]) {
                members.push_back({node.members[i].key, last_values(node.members[i].value, nodes)});
            }
        }
        copy.members = nodes.members(members);
    }
    return copy;
}

}  // namespace api::json
