#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "storage/error.h"
#include "storage/sqlite.h"

// The steps every store operation takes (prepare, bind, step, read the columns, run), each
// answering in the store's own error, so that an operation reads as its SQL and its values.
// Values always travel as bound parameters.
namespace storage::query {

// The database's failure as the store's.
template <typename T>
[[nodiscard]] StorageResult<T> lifted(sqlite::Result<T>&& result)
{
    if (!result) {
        return sqlite_failure(std::move(result.error()));
    }
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

// Prepares `sql` and binds the texts to ?1, ?2, ... in order.
[[nodiscard]] StorageResult<sqlite::Statement> prepare(sqlite::Connection& connection, std::string_view sql,
                                                       std::initializer_list<std::string_view> texts);

// Binds `values` to the parameters from ?`first` on, in order; the first that fails ends it.
// Each value is one of the types the statement binds (text, integer, real, optional text).
template <typename... Values>
[[nodiscard]] StorageResult<void> bind(sqlite::Statement& statement, int first, Values const&... values)
{
    sqlite::Result<void> bound;
    int index = first;
    auto one = [&](auto const& value) {
        if (bound) {
            bound = statement.bind(index, value);
        }
        ++index;
    };
    (one(values), ...);
    return lifted(std::move(bound));
}

// Advances to the next row: true when a row is there.
[[nodiscard]] inline StorageResult<bool> step(sqlite::Statement& statement) { return lifted(statement.step()); }

// Steps to the end.
[[nodiscard]] inline StorageResult<void> run(sqlite::Statement& statement) { return lifted(statement.run()); }

// Prepares, binds and runs a statement that returns no rows.
[[nodiscard]] StorageResult<void> run(sqlite::Connection& connection, std::string_view sql,
                                      std::initializer_list<std::string_view> texts);

namespace detail {

template <typename T>
[[nodiscard]] sqlite::Result<T> column(sqlite::Statement const& row, int index)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return row.text(index);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return row.optional_text(index);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return row.integer(index);
    } else {
        static_assert(std::is_same_v<T, double>, "a column is read as text, optional text, integer or real");
        return row.real(index);
    }
}

template <typename... Columns, std::size_t... I>
[[nodiscard]] StorageResult<std::tuple<Columns...>> columns(sqlite::Statement const& row, std::index_sequence<I...>)
{
    std::tuple<sqlite::Result<Columns>...> read{column<Columns>(row, static_cast<int>(I))...};
    std::optional<sqlite::DatabaseError> failure;
    ((!failure && !std::get<I>(read) ? void(failure = std::move(std::get<I>(read).error())) : void()), ...);
    if (failure) {
        return sqlite_failure(std::move(*failure));
    }
    return std::tuple<Columns...>{std::move(*std::get<I>(read))...};
}

}  // namespace detail

// The current row's first columns, read as `Columns` in order (std::string, std::optional of it,
// std::int64_t, double); the first that cannot be read fails the row.
template <typename... Columns>
[[nodiscard]] StorageResult<std::tuple<Columns...>> columns(sqlite::Statement const& row)
{
    return detail::columns<Columns...>(row, std::index_sequence_for<Columns...>{});
}

// Steps once: none when the statement gives no row, else the row as `read(row)` makes it
// (a StorageResult).
template <typename Read>
[[nodiscard]] auto first_row(sqlite::Statement& statement, Read const& read)
    -> StorageResult<std::optional<typename std::invoke_result_t<Read, sqlite::Statement const&>::value_type>>
{
    auto row = step(statement);
    if (!row) {
        return std::unexpected(std::move(row.error()));
    }
    if (!*row) {
        return std::nullopt;
    }
    auto made = read(std::as_const(statement));
    if (!made) {
        return std::unexpected(std::move(made.error()));
    }
    return std::move(*made);
}

// Steps to the end, each row as `read(row)` makes it; the first that fails ends it.
template <typename Read>
[[nodiscard]] auto every_row(sqlite::Statement& statement, Read const& read)
    -> StorageResult<std::vector<typename std::invoke_result_t<Read, sqlite::Statement const&>::value_type>>
{
    std::vector<typename std::invoke_result_t<Read, sqlite::Statement const&>::value_type> rows;
    while (true) {
        auto row = first_row(statement, read);
        if (!row) {
            return std::unexpected(std::move(row.error()));
        }
        if (!*row) {
            return rows;
        }
        rows.push_back(std::move(**row));
    }
}

// Begins a transaction and commits it.
[[nodiscard]] inline StorageResult<sqlite::Transaction> begin(sqlite::Connection& connection)
{
    return lifted(sqlite::Transaction::begin(connection));
}
[[nodiscard]] inline StorageResult<void> commit(sqlite::Transaction& transaction)
{
    return lifted(transaction.commit());
}

}  // namespace storage::query
