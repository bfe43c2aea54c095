// Opening the store's database file and connecting to it for one operation.

#include "storage/store.h"

#include <fmt/format.h>

#include "storage/migrations.h"
#include "storage/query.h"
#include "storage/sqlite.h"
#include "util/try.h"

namespace storage {

namespace {

constexpr int BUSY_TIMEOUT_MS = 5000;

// Runs every pending migration in one transaction: a file moves forward all the way or not at all.
[[nodiscard]] sqlite::Result<void> migrate(sqlite::Connection& connection, std::int64_t version)
{
    auto transaction = sqlite::Transaction::begin(connection);
    ORLITH_TRY(transaction);
    for (Migration const& migration : MIGRATIONS) {
        if (migration.number <= version) {
            continue;
        }
        if (auto ran = connection.execute(migration.script); !ran) {
            return ran;
        }
        // The number is one of our own constants, never outside input; pragmas take no parameters.
        std::string const set_version = fmt::format("PRAGMA user_version = {}", migration.number);
        if (auto set = connection.execute(set_version.c_str()); !set) {
            return set;
        }
    }
    return transaction->commit();
}

[[nodiscard]] StorageResult<std::int64_t> user_version(sqlite::Connection& connection)
{
    auto statement = query::prepare(connection, "PRAGMA user_version", {});
    ORLITH_TRY(statement);
    auto row = query::first_row(*statement, query::columns<std::int64_t>);
    ORLITH_TRY(row);
    if (!*row) {
        return sqlite_failure(sqlite::no_row_returned());
    }
    return std::get<0>(**row);
}

}  // namespace

StorageResult<sqlite::Connection> Store::connect(std::filesystem::path const& path)
{
    auto connection = query::lifted(sqlite::Connection::open(path));
    ORLITH_TRY(connection);
    auto waits = query::lifted(connection->busy_timeout(BUSY_TIMEOUT_MS));
    ORLITH_TRY(waits);
    // With WAL, NORMAL keeps every commit through a crash of the program and never corrupts the
    // file; only a loss of power or of the system can take back the last commits. FULL would add a
    // disk flush to every keep, as the writer types.
    auto synchronous = query::lifted(connection->execute("PRAGMA synchronous = NORMAL"));
    ORLITH_TRY(synchronous);
    return connection;
}

StorageResult<Store> Store::open(std::filesystem::path path)
{
    std::filesystem::path const folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return std::unexpected(StorageError::folder(error));
        }
    }
    auto connection = connect(path);
    ORLITH_TRY(connection);
    // WAL is a property of the file: later connections find it without setting it again.
    auto wal = query::lifted(connection->execute("PRAGMA journal_mode = WAL"));
    ORLITH_TRY(wal);
    auto version = user_version(*connection);
    ORLITH_TRY(version);
    if (*version > SCHEMA_VERSION) {
        return std::unexpected(StorageError::newer_schema(*version));
    }
    auto migrated = query::lifted(migrate(*connection, *version));
    ORLITH_TRY(migrated);
    return Store(std::move(path), std::make_shared<sqlite::Connection const>(std::move(*connection)));
}

util::Result<std::filesystem::path> store_file(std::filesystem::path const& data_folder, std::string_view host,
                                               std::optional<std::uint16_t> port)
{
    if (host == "." || host == ".." || host.find('/') != std::string_view::npos ||
        host.find('\0') != std::string_view::npos) {
        return util::fail(fmt::format("the host \"{}\" cannot name a folder for the local store", host));
    }
    std::string folder = host.empty() ? std::string("local") : std::string(host);
    if (!host.empty() && port) {
        folder += fmt::format("-{}", *port);
    }
    return data_folder / folder / "orlith.sqlite";
}

}  // namespace storage
