// The prepare and run steps every store operation takes.

#include "storage/query.h"

namespace storage::query {

// Prepares one statement and binds its texts, and for run also steps it to the end; a failure at
// any step skips the rest and comes back as the store's error.
StorageResult<sqlite::Statement> prepare(sqlite::Connection& connection, std::string_view sql,
                                         std::initializer_list<std::string_view> texts)
{
    auto statement = lifted(connection.prepare(sql));
    if (!statement) {
        return statement;
    }
    // SQLite numbers parameters from 1, so {key, value} fills ?1 and ?2; an empty list binds
    // nothing.
    int index = 1;
    for (std::string_view text : texts) {
        if (auto bound = query::bind(*statement, index++, text); !bound) {
            return std::unexpected(std::move(bound.error()));
        }
    }
    return statement;
}

StorageResult<void> run(sqlite::Connection& connection, std::string_view sql,
                        std::initializer_list<std::string_view> texts)
{
    auto statement = prepare(connection, sql, texts);
    if (!statement) {
        return std::unexpected(std::move(statement.error()));
    }
    return run(*statement);
}

}  // namespace storage::query
