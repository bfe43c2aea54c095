#pragma once

#include <string>
#include <variant>
#include <vector>

#include "collab/yjs/any.h"

namespace collab::yjs {

struct Type;

// What an item holds. The number of each kind is its content reference in the encoding.
struct ContentDeleted {
    std::uint64_t length;
};
struct ContentJson {  // legacy: values written as JSON texts
    std::vector<Any> values;
};
struct ContentBinary {
    Bytes bytes;
};
struct ContentString {
    std::string text;  // UTF-8; the item's length counts it in UTF-16 code units
};
struct ContentEmbed {
    Any value;
};
struct ContentFormat {
    std::string key;
    Any value;  // null ends the format
};
struct ContentType {
    Type* type;
};
struct ContentAny {
    std::vector<Any> values;
};
struct ContentDoc {
    std::string guid;
    Any options;
};

using Content = std::variant<ContentDeleted, ContentJson, ContentBinary, ContentString, ContentEmbed, ContentFormat,
                             ContentType, ContentAny, ContentDoc>;

std::uint8_t content_ref(Content const& content);
std::uint64_t content_length(Content const& content);
// Counted content takes up positions in its parent's sequence; deleted content and formats do not.
bool content_countable(Content const& content);
bool content_splittable(Content const& content);

// Splits `content` at `offset` (in its own units), keeping the left part and returning the right.
// A string split inside a surrogate pair loses that character to U+FFFD on both sides, as Yjs does.
Content split_content(Content& content, std::uint64_t offset);
// Appends `right` to `left` when the two kinds can be joined.
bool merge_content(Content& left, Content const& right);

void write_content(Encoder& encoder, Content const& content, std::uint64_t offset);

// The type names of the shared types, by their number in the encoding.
enum class TypeRef : std::uint8_t {
    array = 0,
    map = 1,
    text = 2,
    xml_element = 3,
    xml_fragment = 4,
    xml_hook = 5,
    xml_text = 6,
    unknown = 255,  // a root named by an update before anyone asked for it
};

}  // namespace collab::yjs
