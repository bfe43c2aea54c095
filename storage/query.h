#pragma once

#include <initializer_list>
#include <string_view>

#include "storage/error.h"
#include "storage/sqlite.h"

// Small steps shared by the store's operations. Values always travel as bound parameters.
namespace storage::query {

template <typename T>
std::unexpected<StorageError> failed(sqlite::Result<T>& result)
{
    return sqlite_failure(std::move(result.error()));
}

// Prepares `sql` and binds the texts to ?1, ?2, ... in order.
sqlite::Result<sqlite::Statement> prepare(sqlite::Connection& connection, std::string_view sql,
                                          std::initializer_list<std::string_view> texts);

// Prepares, binds and runs a statement that returns no rows.
StorageResult<void> run(sqlite::Connection& connection, std::string_view sql,
                        std::initializer_list<std::string_view> texts);

}  // namespace storage::query
