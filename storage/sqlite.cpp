// The SQLite connection and statement handles, each call reporting the database's own error.

#include "storage/sqlite.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "util/try.h"
#include "util/utf8.h"

namespace storage::sqlite {

namespace {

// Wraps SQLite's C handles: a Connection prepares Statements, a Statement binds values, steps and
// reads columns, and a Transaction works through the Connection it points to. Most failures are
// read back from the connection's last error, so they must be captured before another call on it
// replaces them. Moving a handle leaves null behind, which SQLite's close and finalize calls
// accept, so each handle is released once. A Connection must stay in place while a Transaction on
// it is open.
char const* type_name(int type)
{
    switch (type) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_TEXT: return "TEXT";
    case SQLITE_BLOB: return "BLOB";
    default: return "NULL";
    }
}

}  // namespace

DatabaseError no_row_returned() { return {0, "the query returned no row"}; }

Result<Connection> Connection::open(std::filesystem::path const& path)
{
    std::string const& name = path.native();
    // c_str() ends at the first NUL, so a name such as "a", NUL, "b" would open the file "a"
    // instead.
    if (name.find('\0') != std::string::npos) {
        return std::unexpected(DatabaseError{SQLITE_MISUSE, "the path holds a NUL byte"});
    }
    sqlite3* db = nullptr;
    int const flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    int const code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it; then only the code's general text
        // is available. The message is copied before the close below frees it.
        DatabaseError error{code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
        if (db != nullptr) {
            // Extended codes are not switched on yet at this point, so `code` may be only the
            // primary one.
            error.code = sqlite3_extended_errcode(db);
        }
        // A failed open usually still hands back a handle, which has to be closed.
        sqlite3_close_v2(db);
        return std::unexpected(std::move(error));
    }
    sqlite3_extended_result_codes(db, 1);
    return Connection(db);
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        // The connection held until now is closed first, or its handle would leak.
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

// A failure while closing is ignored: every statement is finalised before its connection goes,
// and there is nothing a caller could do about it.
Connection::~Connection() { sqlite3_close_v2(db_); }

DatabaseError Connection::last_error() const
{
    return {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
}

Result<void> Connection::busy_timeout(int milliseconds)
{
    int const code = sqlite3_busy_timeout(db_, milliseconds);
    if (code != SQLITE_OK) {
        return std::unexpected(last_error());
    }
    return {};
}

// Outside a transaction, the statements before a failing one stay applied; migrate therefore wraps
// its scripts in one.
Result<void> Connection::execute(char const* sql)
{
    char* message = nullptr;
    int const code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // SQLite allocates the message, so it is copied into the error before being freed.
        DatabaseError error{sqlite3_extended_errcode(db_), message != nullptr ? message : sqlite3_errstr(code)};
        sqlite3_free(message);
        return std::unexpected(std::move(error));
    }
    return {};
}

Result<Statement> Connection::prepare(std::string_view sql)
{
    sqlite3_stmt* stmt = nullptr;
    // The length is passed, so `sql` needs no terminating NUL. Only the first statement in the
    // text is compiled.
    int const code = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::unexpected(last_error());
    }
    return Statement(db_, stmt);
}

// `db_` is not owned, only used to fetch errors, so it is copied and just the statement handle is
// cleared in `other`.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Result<void> Statement::check_bind(int code) const
{
    if (code != SQLITE_OK) {
        return std::unexpected(DatabaseError{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)});
    }
    return {};
}

Result<void> Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before the
    // statement is stepped.
    return check_bind(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

Result<void> Statement::bind(int index, std::int64_t value)
{
    return check_bind(sqlite3_bind_int64(stmt_, index, value));
}

Result<void> Statement::bind(int index, double value) { return check_bind(sqlite3_bind_double(stmt_, index, value)); }

Result<void> Statement::bind(int index, std::optional<std::string_view> text)
{
    if (!text) {
        return check_bind(sqlite3_bind_null(stmt_, index));
    }
    // The dereferenced value picks the plain text overload, so this does not call itself.
    return bind(index, *text);
}

// After false the caller must stop: stepping a finished statement again would run it from the
// start.
Result<bool> Statement::step()
{
    int const code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    return std::unexpected(DatabaseError{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)});
}

Result<void> Statement::run()
{
    // Any rows that do turn up are stepped over unread.
    while (true) {
        auto row = step();
        ORLITH_TRY(row);
        if (!*row) {
            return {};
        }
    }
}

// Gives messages such as: column 1 ("value") holds NULL where TEXT was expected.
DatabaseError Statement::wrong_type(int column, char const* wanted) const
{
    return {SQLITE_MISMATCH,
            fmt::format("column {} (\"{}\") holds {} where {} was expected", column,
                        sqlite3_column_name(stmt_, column), type_name(sqlite3_column_type(stmt_, column)), wanted)};
}

Result<std::string> Statement::text(int column) const
{
    // The type is checked before the read because sqlite3_column_text would convert a number to
    // text instead of failing.
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) {
        return std::unexpected(wrong_type(column, "TEXT"));
    }
    auto const* bytes = reinterpret_cast<char const*>(sqlite3_column_text(stmt_, column));
    // The byte count is asked for after the text, so it describes the UTF-8 form, and it keeps any
    // NUL inside the value. The copy is needed because SQLite's buffer lasts only until the next
    // step.
    std::string value(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    // SQLite does not check the encoding of the text it stores.
    if (!util::utf8::is_valid(value)) {
        return std::unexpected(DatabaseError{
            SQLITE_MISMATCH,
            fmt::format("column {} (\"{}\") holds text that is not UTF-8", column, sqlite3_column_name(stmt_, column))});
    }
    return value;
}

Result<std::optional<std::string>> Statement::optional_text(int column) const
{
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return text(column);
}

Result<std::int64_t> Statement::integer(int column) const
{
    if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) {
        return std::unexpected(wrong_type(column, "INTEGER"));
    }
    return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column));
}

Result<double> Statement::real(int column) const
{
    int const type = sqlite3_column_type(stmt_, column);
    // An INTEGER 3 is read as 3.0; beyond 2^53 the conversion may round.
    if (type == SQLITE_INTEGER) {
        return static_cast<double>(sqlite3_column_int64(stmt_, column));
    }
    if (type != SQLITE_FLOAT) {
        return std::unexpected(wrong_type(column, "REAL"));
    }
    return sqlite3_column_double(stmt_, column);
}

Result<Transaction> Transaction::begin(Connection& connection)
{
    // DEFERRED takes no lock yet, so a busy database shows up at a later statement and not here.
    if (auto begun = connection.execute("BEGIN DEFERRED"); !begun) {
        return std::unexpected(std::move(begun.error()));
    }
    return Transaction(connection);
}

Transaction::~Transaction() { rollback(); }

Result<void> Transaction::commit()
{
    auto committed = connection_->execute("COMMIT");
    if (committed) {
        // With the pointer cleared, the destructor's rollback has nothing to do.
        connection_ = nullptr;
    } else {
        // A commit that fails, for instance on a busy database, can leave the transaction open.
        // `committed` already holds its own copy of the error, so the ROLLBACK cannot overwrite
        // it.
        rollback();
    }
    return committed;
}

void Transaction::rollback()
{
    // Only while a transaction is still open: SQLite may already have rolled back on its own after
    // some errors, and a second ROLLBACK would only fail.
    if (connection_ != nullptr && sqlite3_get_autocommit(connection_->handle()) == 0) {
        (void)connection_->execute("ROLLBACK");
    }
    // Makes a second call harmless, such as the destructor's after a failed commit.
    connection_ = nullptr;
}

}  // namespace storage::sqlite
