// Writing a strict JSON tree as compact JSON.

#include "util/json_compact.h"

#include <algorithm>
#include <vector>

namespace util::json {

// Turns a tree back into text by appending to `out`, recursing once for each nested value, so the
// call stack deepens with the tree. Strings are escaped anew from their decoded text. An array or
// object the reader skipped for lying below `tree_depth` holds nothing here and comes out as "[]"
// or "{}".
void write_compact(std::string& out, Value const& value)
{
    switch (value.type) {
    case Value::Type::Null:
        out += "null";
        return;
    case Value::Type::Bool:
        out += value.boolean ? "true" : "false";
        return;
    case Value::Type::Number:
        out += value.text;
        return;
    case Value::Type::String:
        write_string(out, value.text);
        return;
    case Value::Type::Array:
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            write_compact(out, value.items[i]);
        }
        out += ']';
        return;
    case Value::Type::Object:
        out += '{';
        for (std::size_t i = 0; i < value.members.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            write_string(out, value.members[i].key);
            out += ':';
            write_compact(out, value.members[i].value);
        }
        out += '}';
        return;
    }
}

void write_with_member(std::string& out, Value const& object, std::string_view key, std::string_view value)
{
    // Pointers into the object's own members, one for each distinct key. A repeat replaces the
    // pointer in its first slot: a:1, b:2, a:3 leaves a:3, b:2.
    std::vector<Member const*> members;
    if (object.is(Value::Type::Object)) {
        for (auto const& member : object.members) {
            auto const same = std::ranges::find_if(members, [&](Member const* kept) { return kept->key == member.key; });
            if (same == members.end()) {
                members.push_back(&member);
            } else {
                *same = &member;
            }
        }
    }
    out += '{';
    bool set = false;
    for (auto const* member : members) {
        // No member is listed twice, so comparing addresses is enough to find the first.
        if (member != members.front()) {
            out += ',';
        }
        write_string(out, member->key);
        out += ':';
        if (member->key == key) {
            // Appended raw, with no escaping or check, so `value` must already be valid JSON.
            out += value;
            set = true;
        } else {
            write_compact(out, member->value);
        }
    }
    if (!set) {
        // With no members before it, a comma would give "{,".
        if (!members.empty()) {
            out += ',';
        }
        write_string(out, key);
        out += ':';
        out += value;
    }
    out += '}';
}

}  // namespace util::json
