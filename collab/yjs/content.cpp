// An item's content: its length, splitting, merging and encoding.

#include "collab/yjs/content.h"

#include "collab/yjs/item.h"
#include "util/overloaded.h"
#include "util/utf8.h"

namespace collab::yjs {
namespace {

// One UTF-16 unit long, like the half of a pair it stands in for, so that a text keeps its length
// when a pair is cut.
constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::uint8_t content_ref(Content const& content)
{
    // The variant's alternatives are declared in the order of their references, from 1.
    return static_cast<std::uint8_t>(content.index() + 1);
}

// The number of clock units the content takes up. Strings count in UTF-16 units as JavaScript
// does: an "a" followed by an emoji outside the basic plane is 5 bytes but has length 3. Kinds
// without a case of their own have length 1.
std::uint64_t content_length(Content const& content)
{
    return std::visit(util::Overloaded{
                          [](ContentDeleted const& c) { return c.length; },
                          [](ContentJson const& c) { return static_cast<std::uint64_t>(c.values.size()); },
                          [](ContentString const& c) { return util::utf8::utf16_length(c.text); },
                          [](ContentAny const& c) { return static_cast<std::uint64_t>(c.values.size()); },
                          [](auto const&) { return std::uint64_t{1}; },
                      },
                      content);
}

// Separate from the length: a format mark has content_length 1 and a deleted run keeps its full
// length, yet neither is countable.
bool content_countable(Content const& content)
{
    return !std::holds_alternative<ContentDeleted>(content) && !std::holds_alternative<ContentFormat>(content);
}

// These are the four kinds for which split_content has a real case; the two lists must be kept in
// step.
bool content_splittable(Content const& content)
{
    return std::holds_alternative<ContentDeleted>(content) || std::holds_alternative<ContentJson>(content)
        || std::holds_alternative<ContentString>(content) || std::holds_alternative<ContentAny>(content);
}

// Cuts in place: `content` keeps the first `offset` units and the rest is returned. The offset
// must not exceed the length, since the unsigned subtraction for deleted content would wrap
// around.
Content split_content(Content& content, std::uint64_t offset)
{
    return std::visit(util::Overloaded{
                          [&](ContentDeleted& c) -> Content {
                              // The right part is worked out before the left one is shortened. A
                              // length of 5 cut at 2 gives 3 on the right and 2 on the left; in
                              // the other order the right would be 0.
                              Content right = ContentDeleted{c.length - offset};
                              c.length = offset;
                              return right;
                          },
                          [&](ContentJson& c) -> Content {
                              ContentJson right{{c.values.begin() + static_cast<std::ptrdiff_t>(offset), c.values.end()}};
                              c.values.resize(offset);
                              return right;
                          },
                          [&](ContentAny& c) -> Content {
                              ContentAny right{{c.values.begin() + static_cast<std::ptrdiff_t>(offset), c.values.end()}};
                              c.values.resize(offset);
                              return right;
                          },
                          [&](ContentString& c) -> Content {
                              // Offsets count UTF-16 units but the text is UTF-8, so the cut can
                              // fall between the halves of a surrogate pair, which UTF-8 cannot
                              // express singly. For "a", an emoji and "b" cut at 2, `at` is 1; the
                              // left becomes "a" and U+FFFD, the right U+FFFD and "b", and the
                              // lengths still add up to 4.
                              bool inside_pair = false;
                              std::size_t const at = utf8_offset_of(c.text, offset, &inside_pair);
                              if (!inside_pair) {
                                  ContentString right{c.text.substr(at)};
                                  c.text.resize(at);
                                  return right;
                              }
                              // The pair's four bytes start at `at`; each half becomes U+FFFD.
                              ContentString right{std::string(replacement) + c.text.substr(at + 4)};
                              c.text.resize(at);
                              c.text += replacement;
                              return right;
                          },
                          [](auto&) -> Content { return ContentDeleted{0}; },
                      },
                      content);
}

// Appends `right` to `left` and returns true, or returns false and leaves `left` untouched.
// Whether the two are neighbours in clock order is for the caller to know.
bool merge_content(Content& left, Content const& right)
{
    // Also guarantees that the std::get calls below find the kind they ask for and do not throw.
    if (left.index() != right.index()) {
        return false;
    }
    return std::visit(util::Overloaded{
                          [&](ContentDeleted& c) {
                              c.length += std::get<ContentDeleted>(right).length;
                              return true;
                          },
                          [&](ContentJson& c) {
                              auto const& r = std::get<ContentJson>(right).values;
                              c.values.insert(c.values.end(), r.begin(), r.end());
                              return true;
                          },
                          [&](ContentAny& c) {
                              auto const& r = std::get<ContentAny>(right).values;
                              c.values.insert(c.values.end(), r.begin(), r.end());
                              return true;
                          },
                          [&](ContentString& c) {
                              // The halves of a cut pair are not joined again: two U+FFFD stay two
                              // characters.
                              c.text += std::get<ContentString>(right).text;
                              return true;
                          },
                          [](auto&) { return false; },
                      },
                      left);
}

// Writes the content from `offset` on without changing it, as though it had been split there
// first. The offset has a meaning only for the four splittable kinds; the others ignore it and are
// written whole.
void write_content(Encoder& encoder, Content const& content, std::uint64_t offset)
{
    std::visit(util::Overloaded{
                   [&](ContentDeleted const& c) { encoder.write_var_uint(c.length - offset); },
                   [&](ContentJson const& c) {
                       encoder.write_var_uint(c.values.size() - offset);
                       for (std::size_t i = offset; i < c.values.size(); ++i) {
                           // JSON has no undefined, and to_json would turn it into null, so the
                           // bare word is written to keep the two apart.
                           encoder.write_var_string(c.values[i].is_undefined() ? std::string("undefined") : c.values[i].to_json());
                       }
                   },
                   [&](ContentBinary const& c) { encoder.write_var_bytes(c.bytes); },
                   [&](ContentString const& c) {
                       // The usual case needs no search for the byte offset.
                       if (offset == 0) {
                           encoder.write_var_string(c.text);
                           return;
                       }
                       bool inside_pair = false;
                       std::size_t const at = utf8_offset_of(c.text, offset, &inside_pair);
                       if (!inside_pair) {
                           encoder.write_var_string(std::string_view(c.text).substr(at));
                       } else {
                           // The same text that split_content would return as the right part, so a
                           // struct cut while writing and one cut in the document agree.
                           encoder.write_var_string(std::string(replacement) + c.text.substr(at + 4));
                       }
                   },
                   [&](ContentEmbed const& c) { encoder.write_var_string(c.value.to_json()); },
                   [&](ContentFormat const& c) {
                       // The value goes as JSON text, as it does for embeds, and not in the binary
                       // form that ContentAny uses.
                       encoder.write_var_string(c.key);
                       encoder.write_var_string(c.value.to_json());
                   },
                   [&](ContentType const& c) {
                       encoder.write_var_uint(static_cast<std::uint8_t>(c.type->ref));
                       // The name is written for these two kinds only, so a reader has to look at
                       // the kind before it expects a name.
                       if (c.type->ref == TypeRef::xml_element || c.type->ref == TypeRef::xml_hook) {
                           encoder.write_var_string(c.type->name);
                       }
                   },
                   [&](ContentAny const& c) {
                       // The count covers only the values that follow, so it must be reduced by
                       // the same offset at which the loop starts.
                       encoder.write_var_uint(c.values.size() - offset);
                       for (std::size_t i = offset; i < c.values.size(); ++i) {
                           c.values[i].write(encoder);
                       }
                   },
                   [&](ContentDoc const& c) {
                       encoder.write_var_string(c.guid);
                       c.options.write(encoder);
                   },
               },
               content);
}

}  // namespace collab::yjs
