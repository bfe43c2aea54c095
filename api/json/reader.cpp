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

DecodeError invalid_type(Node const& node, std::string_view expected)
{
    return DecodeError{fmt::format("invalid type: {}, expected {}", describe(node), expected)};
}

DecodeError unknown_variant(std::string_view word, std::span<std::string_view const> words)
{
    return DecodeError{util::json::unknown_variant_text(word, words)};
}

}  // namespace api::json
