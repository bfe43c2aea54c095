#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of SQLite's C handles. Every call reports the database's own error (its extended
// result code and message); nothing here decides what a failure means to the store.
namespace storage::sqlite {

struct DatabaseError {
    int code = 0;         // SQLite's extended result code; 0 for failures found by this wrapper
    std::string message;  // the database's message
};

template <typename T>
using Result = std::expected<T, DatabaseError>;

class Statement;

class Connection {
public:
    // Opens read-write, creating the file if missing, with URI names allowed and without SQLite's
    // per-connection mutex: a connection is only ever used by the thread that opened it.
    [[nodiscard]] static Result<Connection> open(std::filesystem::path const& path);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;
    ~Connection();

    [[nodiscard]] Result<void> busy_timeout(int milliseconds);
    // Runs a fixed script of one or more statements. Values never go here: they are bound.
    [[nodiscard]] Result<void> execute(char const* sql);
    [[nodiscard]] Result<Statement> prepare(std::string_view sql);

    sqlite3* handle() const { return db_; }

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    DatabaseError last_error() const;

    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;
    ~Statement();

    // Parameters are numbered from 1, as in "?1".
    [[nodiscard]] Result<void> bind(int index, std::string_view text);
    [[nodiscard]] Result<void> bind(int index, std::int64_t value);
    [[nodiscard]] Result<void> bind(int index, double value);
    [[nodiscard]] Result<void> bind(int index, std::optional<std::string_view> text);

    // Advances to the next row: true when a row is there, false when the statement is done.
    [[nodiscard]] Result<bool> step();
    // Steps to the end, for statements that return no rows.
    [[nodiscard]] Result<void> run();

    // Column readers are strict about the stored type: a text column is read only from TEXT that
    // is valid UTF-8, an integer only from INTEGER. NULL is a failure unless the reader allows it.
    [[nodiscard]] Result<std::string> text(int column) const;
    [[nodiscard]] Result<std::optional<std::string>> optional_text(int column) const;
    [[nodiscard]] Result<std::int64_t> integer(int column) const;
    // REAL, or INTEGER converted.
    [[nodiscard]] Result<double> real(int column) const;

private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    [[nodiscard]] Result<void> check_bind(int code) const;
    DatabaseError wrong_type(int column, char const* wanted) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// A deferred transaction that rolls back unless committed. A failed commit is rolled back too.
class Transaction {
public:
    [[nodiscard]] static Result<Transaction> begin(Connection& connection);

    Transaction(Transaction&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    [[nodiscard]] Result<void> commit();

private:
    explicit Transaction(Connection& connection) : connection_(&connection) {}
    void rollback();

    Connection* connection_;
};

// The error for a query that had to return a row and returned none.
DatabaseError no_row_returned();

}  // namespace storage::sqlite
