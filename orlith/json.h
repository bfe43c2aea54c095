#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/error.h"

// The strict JSON of the files and frames start-up reads from outside (the deployment settings,
// the endpoint file, the handoff frames): records with exactly their fields, no duplicate, no
// trailing data, numbers of the right kind. Errors name what was wrong and where
// ("unknown field `x`, expected `a` or `b` at line 1 column 9").
namespace orlith::json {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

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

    // `message` with the place where the reader stands.
    util::Error error(std::string_view message) const;

private:
    int peek();
    void skip_white_space();
    util::Result<std::string> raw_string();
    struct Number {
        std::string_view text;
        bool negative = false;
        bool fraction = false;
        std::optional<std::uint64_t> value;  // for an integer that fits 64 bits
    };
    util::Result<Number> number();
    // The "invalid type: ..., expected ..." error for the value that starts here.
    util::Error unexpected(std::string_view expected);

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Appends `text` as a JSON string: quotes, backslashes and control characters escaped, all else
// (non-ASCII included) as it is.
void write_string(std::string& out, std::string_view text);

}  // namespace orlith::json
