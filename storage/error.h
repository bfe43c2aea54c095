#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "storage/sqlite.h"
#include "util/error.h"

namespace storage {

// The one error of every store operation. `{}` shows its message; `{:#}` adds its cause after ": ".
class StorageError {
public:
    enum class Kind { Folder, NewerSchema, Corrupt, RevisionTooLarge, Unreadable, Unwritable, Sqlite };

    static StorageError folder(std::error_code error);
    static StorageError newer_schema(std::int64_t version);
    // `what` is one of the fixed texts naming the bad value, e.g. "a negative draft revision".
    static StorageError corrupt(char const* what);
    static StorageError revision_too_large(std::uint64_t revision);
    // `reader_error` and `writer_error` are the JSON reader's and writer's messages.
    static StorageError unreadable(std::string reader_error);
    static StorageError unwritable(std::string writer_error);
    static StorageError sqlite(sqlite::DatabaseError error);

    Kind kind() const { return kind_; }
    std::string message() const;
    // The carried cause as text, empty when the variant carries none.
    std::string source() const;
    // The variant's name with the carried value, e.g. "NewerSchema(6)".
    std::string debug() const;
    // The message with its cause beneath it, for callers that add context.
    util::Error to_error() const;

    // The carried values, for callers and tests that look closer.
    std::int64_t schema() const { return std::get<std::int64_t>(value_); }
    std::uint64_t revision() const { return std::get<std::uint64_t>(value_); }
    char const* corrupt_value() const { return std::get<char const*>(value_); }
    sqlite::DatabaseError const& database_error() const { return std::get<sqlite::DatabaseError>(value_); }
    std::error_code folder_error() const { return std::get<std::error_code>(value_); }

private:
    StorageError(Kind kind, auto value) : kind_(kind), value_(std::move(value)) {}

    Kind kind_;
    std::variant<std::error_code, std::int64_t, std::uint64_t, char const*, std::string, sqlite::DatabaseError> value_;
};

template <typename T>
using StorageResult = std::expected<T, StorageError>;

// A failed result with the database's error as `Sqlite`.
inline std::unexpected<StorageError> sqlite_failure(sqlite::DatabaseError error)
{
    return std::unexpected(StorageError::sqlite(std::move(error)));
}

}  // namespace storage

template <>
struct fmt::formatter<storage::StorageError> : util::ErrorFormatSpec {

    template <typename FormatContext>
    auto format(storage::StorageError const& error, FormatContext& ctx) const
    {
        std::string const source = alternate ? error.source() : std::string();
        if (source.empty()) {
            return fmt::format_to(ctx.out(), "{}", error.message());
        }
        return fmt::format_to(ctx.out(), "{}: {}", error.message(), source);
    }
};
