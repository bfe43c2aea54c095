// The strict parse of the service's replies and the texts of readers' faults.

#include "api/json/reader.h"

#include <limits>
#include <vector>

#include <fmt/format.h>

#include "api/json/record.h"
#include "util/json.h"
#include "util/try.h"

namespace api::json {

util::json::Options tree_options()
{
    util::json::Options options;
    options.max_depth = max_depth;
    options.keep_numbers_out_of_range = true;
    return options;
}

DecodeError tree_error(util::json::Error const& error, std::string_view text)
{
    if (error.kind == util::json::Error::Kind::TooDeep) {
        return DecodeError{"recursion limit exceeded"};
    }
    return DecodeError{util::json::message(error, text)};
}

std::expected<util::json::Document, DecodeError> parse_tree(std::string_view text)
{
    auto read = util::json::parse(text, tree_options());
    if (!read) {
        return std::unexpected(tree_error(read.error(), text));
    }
    // Numbers past a double's range are kept: the tree's readers refuse them where a record reads
    // one, and `value_of` wherever they stand.
    return std::move(*read);
}

namespace {

// An integer token that fits 64 bits, signed or not; other numbers are told as floating point.
bool whole_64(Node const& node)
{
    return node.text.starts_with('-') ? node.as_signed().has_value() : node.as_unsigned().has_value();
}

}  // namespace

std::string describe(Node const& node)
{
    switch (node.type) {
    case Node::Type::Null:
        return "null";
    case Node::Type::Bool:
        return fmt::format("boolean `{}`", node.boolean);
    case Node::Type::Number:
        if (whole_64(node)) {
            return fmt::format("integer `{}`", node.text);
        }
        return fmt::format("floating point `{}`", node.text);
    case Node::Type::String: {
        std::string text = "string ";
        util::json::write_string(text, node.text);
        return text;
    }
    case Node::Type::Array:
        return "sequence";
    case Node::Type::Object:
        return "map";
    }
    return "value";
}

DecodeError invalid_type(Node const& node, std::string_view expected)
{
    return DecodeError{fmt::format("invalid type: {}, expected {}", describe(node), expected)};
}

DecodeError unknown_variant(std::string_view word, std::span<std::string_view const> words)
{
    std::string list;
    if (words.size() == 2) {
        list = fmt::format("`{}` or `{}`", words[0], words[1]);
    } else {
        list = "one of ";
        for (std::size_t i = 0; i < words.size(); ++i) {
            list += fmt::format("{}`{}`", i == 0 ? "" : ", ", words[i]);
        }
    }
    return DecodeError{fmt::format("unknown variant `{}`, expected {}", word, list)};
}

}  // namespace api::json
