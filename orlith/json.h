#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"
#include "util/json.h"

// The strict records of the files and frames start-up reads from outside (the deployment settings,
// the endpoint file, the handoff frames): records with exactly their fields, no duplicate, no
// trailing data, numbers of the right kind. Errors name what was wrong and where
// ("unknown field `x`, expected `a` or `b` at line 1 column 9").
namespace orlith::json {

// Reads one record value by value: each read takes the value that stands next, the whole text
// first and then, inside `object`, each field's value.
class Reader {
public:
    explicit Reader(std::string_view text);

    // Reads an object of the record `record` ("struct Sidecar") whose fields are `fields`. For each
    // field `read_field(index)` reads its value. An unknown or repeated field is an error; so is a
    // missing one when `all_required`.
    util::Result<void> object(std::string_view record, std::span<std::string_view const> fields, bool all_required,
                              std::function<util::Result<void>(std::size_t)> const& read_field);

    util::Result<std::string> string();
    // A string or null.
    util::Result<std::optional<std::string>> optional_string();
    // An unsigned integer written without fraction or exponent, at most `max`; `type` names it
    // in errors ("u16").
    util::Result<std::uint64_t> unsigned_integer(std::string_view type, std::uint64_t max);
    // An array of integers from 0 to 255.
    util::Result<std::vector<std::uint8_t>> bytes();
    // Only white space may follow the value.
    util::Result<void> finish();

    // `message` with the place where the reader stands: past the value it read last.
    util::Error error(std::string_view message) const;

private:
    // The value the next read takes, or the text's own error.
    util::Result<util::json::Value const*> next();
    util::Error error_at(std::size_t offset, std::string_view message) const;
    // The "invalid type: ..., expected ..." error for `value`.
    util::Error invalid_type(util::json::Value const& value, std::string_view expected) const;

    std::string_view text_;
    std::optional<std::expected<util::json::Document, util::json::Error>> document_;
    util::json::Value const* next_ = nullptr;
    std::size_t pos_ = 0;
};

}  // namespace orlith::json
