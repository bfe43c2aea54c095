#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "util/json.h"

// The strict reader without its tree: a caller that only looks for what a megabyte of nested
// values names is told of each value as it is met, and nothing is built for it.
namespace util::json {

class Visitor {
public:
    virtual ~Visitor() = default;
    // An array or object begins at `begin`; an object's members each come as a key, then a value.
    virtual void opened(Value::Type type, std::size_t begin) = 0;
    // The innermost open array or object ends before `end`.
    virtual void closed(std::size_t end) = 0;
    virtual void key(std::string_view key) = 0;
    // A null, boolean, number or string, read whole.
    virtual void scalar(Value const& value) = 0;
};

// Reads the text as `parse` does, as strictly and with the same errors, telling `visitor` of every
// value in the order written; the options' tree depth is not used. Keys and strings are lent for
// the walk only. Nothing more is told once the text turns out not to be JSON.
[[nodiscard]] std::expected<void, Error> walk(std::string_view text, Options options, Visitor& visitor);

}  // namespace util::json
