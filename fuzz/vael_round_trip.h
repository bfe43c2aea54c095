#pragma once

#include <cstdlib>
#include <expected>
#include <string_view>

#include <fmt/format.h>

#include "api/json/record.h"
#include "util/json.h"

// What every companion record must keep, whatever the bytes: a reader answers a record or an
// error, the same record or the same error whether read straight from the bytes or from the parsed
// tree, and a record that reads writes out as text that reads back, in both modes, and writes out
// the same bytes again.
namespace fuzz_vael {

// The text parsed whole and read from its tree, as `read_text` reads it straight from the bytes.
template <typename T>
[[nodiscard]] std::expected<T, api::DecodeError> read_tree(std::string_view text)
{
    auto document = api::json::parse_reply(text);
    if (!document) {
        return std::unexpected(std::move(document.error()));
    }
    api::json::Source const source{api::json::Mode::text, text};
    auto read = api::json::Codec<T>::read(document->root(), source);
    if (!read) {
        return std::unexpected(api::json::decode_error(std::move(read.error()), source));
    }
    return std::move(*read);
}

// Stops the program when the pull reading and the tree's differ: in the record, or in the error.
template <typename T>
void check_pulled(std::string_view text, std::expected<T, api::DecodeError> const& pulled)
{
    auto const tree = read_tree<T>(text);
    if (pulled.has_value() != tree.has_value() || (pulled && !(*pulled == *tree)) ||
        (!pulled && pulled.error().message != tree.error().message)) {
        fmt::print(stderr, "{}\nread from the bytes: {}\nread from the tree: {}\n", text,
                   pulled ? "a record" : pulled.error().message, tree ? "a record" : tree.error().message);
        std::abort();
    }
}

template <typename T>
[[nodiscard]] std::expected<T, api::DecodeError> read(std::string_view text, bool buffered)
{
    if (!buffered) {
        auto pulled = api::json::read_text<T>(text);
        check_pulled<T>(text, pulled);
        return pulled;
    }
    auto document = util::json::parse(text, util::json::Options{.max_depth = 128, .keep_numbers_out_of_range = true});
    if (!document) {
        return std::unexpected(api::DecodeError{"unparsed"});
    }
    return api::json::read_buffered<T>(document->root());
}

// Stops the program when `record`, written, does not read back to the same bytes.
template <typename T>
void check_written(T const& record)
{
    // A time whose UTC year leaves 0 to 9999 cannot be written: the body fails whole.
    auto const written = api::json::write_json(record);
    if (!written) {
        return;
    }
    for (bool const mode : {false, true}) {
        auto const again = read<T>(*written, mode);
        if (!again) {
            fmt::print(stderr, "{} does not read back: {}\n", *written, again.error().message);
            std::abort();
        }
        if (api::json::write_json(*again) != written) {
            fmt::print(stderr, "{} writes back otherwise\n", *written);
            std::abort();
        }
    }
}

template <typename T>
void round_trip(std::string_view text, bool buffered)
{
    if (auto const record = read<T>(text, buffered)) {
        check_written(*record);
    }
}

}  // namespace fuzz_vael
