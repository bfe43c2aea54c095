// The shared page over its Yjs document, and the errors of reading it.

#include "collab/page/shared_page.h"

#include <algorithm>
#include <limits>

#include "collab/yjs/json.h"
#include "document/json.h"
#include "util/utf8.h"

namespace collab::page {

// Supplies the steps that reading, inserting and diffing a shared page have in common. A node's
// JSON children are split into groups, with neighbouring text nodes gathered into one list of
// runs; runs are cut into characters that can be compared one by one; and characters are joined
// again into pieces that carry one set of marks each. Marks turn into formatting attributes on
// their way to a shared text. Characters only point into the runs they were cut from, so those
// runs must outlive them, while pieces own their text.
SharedPage::SharedPage() : doc_(std::make_unique<yjs::Doc>()), fragment_(yjs::xml_fragment(*doc_, "page")) {}

SharedPage::SharedPage(std::uint64_t client_id)
    : doc_(std::make_unique<yjs::Doc>(client_id)), fragment_(yjs::xml_fragment(*doc_, "page"))
{
}

PageError PageError::document(document::DocumentError error) { return PageError(std::move(error)); }

PageError PageError::unreadable(std::string message) { return PageError(std::move(message)); }

std::string PageError::text() const
{
    if (auto const* message = std::get_if<std::string>(&cause_)) {
        return "the page's shared content could not be read: " + *message;
    }
    return "the page's shared content is not a page this version can open";
}

Any const* member(Any const& value, std::string_view key)
{
    auto const* map = value.map();
    if (!map) {
        return nullptr;
    }
    // JSON.parse keeps the last of duplicate keys; so does this.
    Any const* found = nullptr;
    for (auto const& [k, v] : *map) {
        if (k == key) {
            found = &v;
        }
    }
    return found;
}

std::vector<Group> grouped(Any const& content)
{
    std::vector<Group> groups;
    auto const* children = content.array();
    if (!children) {
        return groups;
    }
    for (Any const& child : *children) {
        Any const* type = member(child, "type");
        if (type && type->string() && *type->string() == "text") {
            Any const* text = member(child, "text");
            Any const* marks = member(child, "marks");
            Run run{text && text->string() ? *text->string() : std::string(), marks ? *marks : Any::null()};
            // Text joins the group before it only when that group holds runs: text "a", text "b",
            // an image and text "c" give three groups, of two runs, the image and one run.
            if (groups.empty() || !std::holds_alternative<Runs>(groups.back())) {
                groups.emplace_back(Runs{});
            }
            std::get<Runs>(groups.back()).push_back(std::move(run));
        } else {
            groups.emplace_back(NodeGroup{child});
        }
    }
    return groups;
}

yjs::AnyMap attributes_of(Any const& marks)
{
    yjs::AnyMap attributes;
    auto const* list = marks.array();
    if (!list) {
        return attributes;
    }
    for (Any const& mark : *list) {
        Any const* type = member(mark, "type");
        if (!type || !type->string()) {
            continue;
        }
        Any const* attrs = member(mark, "attrs");
        // A mark without "attrs" gets an empty object and not null, because update_text formats
        // with null to take a format away.
        Any value = attrs ? *attrs : Any(yjs::AnyMap{});
        // When a mark type is repeated, the last value wins but keeps the place of the first.
        auto existing = std::ranges::find(attributes, *type->string(), &std::pair<std::string, Any>::first);
        if (existing != attributes.end()) {
            existing->second = std::move(value);
        } else {
            attributes.emplace_back(*type->string(), std::move(value));
        }
    }
    return attributes;
}

std::vector<Character> characters(Runs const& runs)
{
    std::vector<Character> result;
    std::size_t bytes = 0;
    for (Run const& run : runs) {
        bytes += run.text.size();
    }
    // The byte count is an upper bound, since a character takes at least one byte.
    result.reserve(bytes);
    for (Run const& run : runs) {
        std::string_view text = run.text;
        for (std::size_t i = 0; i < text.size();) {
            // The smaller of the two lengths keeps a sequence cut off at the end of the run from
            // reaching past it.
            std::size_t const length = std::min(util::utf8::char_bytes(static_cast<unsigned char>(text[i])), text.size() - i);
            result.push_back({text.substr(i, length), &run.marks});
            i += length;
        }
    }
    return result;
}

std::vector<Piece> pieces(std::vector<Character> const& characters)
{
    std::vector<Piece> result;
    for (Character const& character : characters) {
        // Marks are compared by value, so neighbouring runs that carry equal marks end up in one
        // piece.
        if (!result.empty() && result.back().marks == *character.marks) {
            result.back().text += character.text;
        } else {
            result.push_back({std::string(character.text), *character.marks});
        }
    }
    return result;
}

Any node_json(document::Node const& node)
{
    auto value = yjs::parse_json(document::json::to_json(node));
    // The document model's own writer always writes JSON that reads back.
    return value ? std::move(*value) : Any::null();
}

std::uint64_t clamp_index(std::uint64_t index)
{
    return std::min<std::uint64_t>(index, std::numeric_limits<std::uint32_t>::max());
}

}  // namespace collab::page
