#pragma once

#include <expected>
#include <utility>

// Passes a failed `std::expected` (or `util::Result`) on to the caller with its error, in one line
// instead of three. The error is moved out: the failed result is not looked at again.
//
//     auto record = read_record(text);
//     ORLITH_TRY(record);
//     use(*record);
#define ORLITH_TRY(result)                                          \
    do {                                                            \
        if (!(result)) {                                            \
            return std::unexpected(std::move(result).error());      \
        }                                                           \
    } while (false)

// The same inside a coroutine.
#define ORLITH_CO_TRY(result)                                       \
    do {                                                            \
        if (!(result)) {                                            \
            co_return std::unexpected(std::move(result).error());   \
        }                                                           \
    } while (false)
