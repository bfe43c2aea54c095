// Opening the store, its schema and its migrations.

#include <fstream>

#include <gtest/gtest.h>

#include "storage/store.h"
#include "storage/tests/temp_folder.h"
#include "testing/paths/checkout_path.h"

namespace storage {
namespace {

using testing::execute;
using testing::query_text;
using testing::TempFolder;

// Must stay in name order and joined by bare commas, since it is compared with the text that
// `tables` builds.
constexpr char const* ALL_TABLES = "cached_folders,cached_pages,cached_projects,drafts,settings,window_placement";

std::string tables(std::filesystem::path const& file)
{
    // The inner query sorts the names before `group_concat` joins them, so the result doesn't
    // depend on the order in which the tables were created. With no tables the aggregate is NULL,
    // which `query_text` returns as "".
    return query_text(file, "SELECT group_concat(name, ',') FROM "
                            "(SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)");
}

// SQLite keeps this integer in the file itself, 0 in a new database, so a connection other than
// the store's can read it.
std::string user_version(std::filesystem::path const& file) { return query_text(file, "PRAGMA user_version"); }

TEST(StoreOpen, NewPathGetsItsFolderChainAndTheWholeSchema)
{
    TempFolder temp;
    // Neither "data" nor "api.example.com" exists yet, so opening has to create two levels of
    // folders.
    auto const file = temp / "data" / "api.example.com" / "orlith.sqlite";
    auto store = Store::open(file);
    ASSERT_TRUE(store) << store.error().debug();
    EXPECT_EQ(store->path(), file);
    EXPECT_EQ(user_version(file), "5");
    EXPECT_EQ(tables(file), ALL_TABLES);
    // WAL mode is recorded in the database file, so this second connection reports what the
    // store's own connection set.
    EXPECT_EQ(query_text(file, "PRAGMA journal_mode"), "wal");
}

// Each fixture is a store as an earlier version left it, with rows the migration must carry over.
TEST(StoreOpen, EveryEarlierVersionIsMigratedToTheCurrentOneKeepingItsRows)
{
    // A new folder for each version keeps the runs apart. A failed ASSERT leaves the whole test,
    // so the versions after it aren't tried.
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        TempFolder temp;
        auto const file = temp / "orlith.sqlite";
        std::filesystem::copy_file(test_paths::checkout_path(STORAGE_FIXTURES) / fmt::format("v{}.sqlite", version), file);
        // Checks the fixture before the store touches it: a file already at version 5 would pass
        // the later checks without any migration having run.
        ASSERT_EQ(user_version(file), std::to_string(version));

        auto store = Store::open(file);
        ASSERT_TRUE(store) << store.error().debug();
        EXPECT_EQ(user_version(file), "5");
        EXPECT_EQ(tables(file), ALL_TABLES);

        auto draft = store->draft("user-1", "page-1");
        ASSERT_TRUE(draft) << draft.error().debug();
        ASSERT_TRUE(draft->has_value());
        EXPECT_EQ((*draft)->base_revision, 7u);
        EXPECT_EQ(query_text(file, "SELECT write FROM drafts"), "3");
        // The cached page is expected from version 2 on; for version 1 only the draft's survival
        // is checked.
        if (version >= 2) {
            auto pages = store->pages("user-1", "project-1");
            ASSERT_TRUE(pages) << pages.error().debug();
            ASSERT_TRUE(pages->has_value());
            EXPECT_EQ((*pages)->at(0).title, "Opening");
        }
        auto placement = store->window_placement();
        ASSERT_TRUE(placement) << placement.error().debug();
        // Just the version 4 fixture brings a placement row. Versions 1 to 3 gain the table
        // through migration 4 and find it empty, so the call succeeds with no value.
        EXPECT_EQ(placement->has_value(), version == 4);
    }
}

TEST(StoreOpen, OpeningTwiceIsHarmless)
{
    TempFolder temp;
    auto const file = temp / "orlith.sqlite";
    auto first = Store::open(file);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->keep_settings({{"theme", "dark"}}));
    // `first` is still open here, so this also covers two stores on one file at the same time.
    // Reading the theme back through `second` shows that the second opening kept the rows.
    auto second = Store::open(file);
    ASSERT_TRUE(second) << second.error().debug();
    EXPECT_EQ(user_version(file), "5");
    EXPECT_EQ(tables(file), ALL_TABLES);
    EXPECT_EQ(second->settings()->at("theme"), "dark");
}

TEST(StoreOpen, ANewerStoreIsRefusedAndLeftAsItWas)
{
    // 6 is the first number past the current schema, 5; 1000 shows that the refusal isn't limited
    // to the next few.
    for (std::int64_t version : {6, 7, 1000}) {
        SCOPED_TRACE(version);
        TempFolder temp;
        auto const file = temp / "orlith.sqlite";
        // The table `future` is a marker: had any migration run before the refusal, `tables` would
        // list more than this name.
        execute(file, fmt::format("CREATE TABLE future (x TEXT); PRAGMA user_version = {};", version).c_str());

        auto store = Store::open(file);
        ASSERT_FALSE(store);
        EXPECT_EQ(store.error().kind(), StorageError::Kind::NewerSchema);
        EXPECT_EQ(store.error().schema(), version);
        EXPECT_EQ(store.error().message(),
                  fmt::format("the local store was written by a newer version of Orlith (schema {})", version));
        EXPECT_EQ(user_version(file), std::to_string(version));
        EXPECT_EQ(tables(file), "future");
    }
}

TEST(StoreOpen, ANegativeVersionCountsAsOlderThanEveryMigration)
{
    TempFolder temp;
    auto const empty = temp / "empty.sqlite";
    // The database has a version but no tables, so every script from the first can run on it and
    // bring it from -1 to 5.
    execute(empty, "PRAGMA user_version = -1");
    ASSERT_TRUE(Store::open(empty));
    EXPECT_EQ(user_version(empty), "5");
    EXPECT_EQ(tables(empty), ALL_TABLES);

    // Its tables exist already, so the first script fails and nothing changes.
    auto const full = temp / "full.sqlite";
    ASSERT_TRUE(Store::open(full));
    execute(full, "PRAGMA user_version = -1");
    auto store = Store::open(full);
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error().kind(), StorageError::Kind::Sqlite);
    // The version is still -1, so the failed opening didn't leave a number that a later one would
    // take for a migrated store.
    EXPECT_EQ(user_version(full), "-1");
    EXPECT_EQ(tables(full), ALL_TABLES);
}

TEST(StoreOpen, AMigrationThatFailsPartWayRollsBackTheWholeOpening)
{
    TempFolder temp;
    auto const file = temp / "orlith.sqlite";
    // Starting from version 2 puts one migration that works before the one that fails, so there is
    // finished work to roll back.
    std::filesystem::copy_file(test_paths::checkout_path(STORAGE_FIXTURES) / "v2.sqlite", file);
    // Migration 3 would succeed; migration 4 meets a table that is already there.
    execute(file, "CREATE TABLE window_placement (id INTEGER)");

    auto store = Store::open(file);
    ASSERT_FALSE(store);
    EXPECT_EQ(store.error().kind(), StorageError::Kind::Sqlite);
    EXPECT_EQ(store.error().message(), "the local store could not be read or written");
    // The message is the same for every SQLite failure; the table that caused this one is named
    // only in the source.
    EXPECT_NE(store.error().source().find("window_placement"), std::string::npos) << store.error().source();
    // The version is 2, not 3, so migration 3 was undone together with 4: the pending migrations
    // stand or fall as one. The `window_placement` in the list is the table this test made.
    EXPECT_EQ(user_version(file), "2");
    EXPECT_EQ(tables(file), "cached_pages,cached_projects,drafts,window_placement");
}

TEST(StoreOpen, FailuresToOpenTheFile)
{
    TempFolder temp;
    {
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the opening. A regular file stands where a folder is needed, so "host" can't be created
        // beneath it.
        std::ofstream(temp / "a-file") << "not a folder";
        auto store = Store::open(temp / "a-file" / "host" / "orlith.sqlite");
        ASSERT_FALSE(store);
        EXPECT_EQ(store.error().kind(), StorageError::Kind::Folder);
        EXPECT_EQ(fmt::format("{}", store.error()), "the folder for the local store could not be created");
        EXPECT_FALSE(store.error().source().empty());
    }
    {
        // SQLite takes an empty file for a new database, so the file needs content that lacks
        // SQLite's header.
        std::ofstream(temp / "garbage.sqlite") << std::string(4096, 'x');
        auto store = Store::open(temp / "garbage.sqlite");
        ASSERT_FALSE(store);
        EXPECT_EQ(store.error().kind(), StorageError::Kind::Sqlite);
        EXPECT_EQ(fmt::format("{:#}", store.error()),
                  "the local store could not be read or written: file is not a database");
    }
    {
        // The length, 16, is given because the literal holds a NUL: 4 characters before it, the
        // NUL, and 11 after. Without it the string would end at "/nul".
        auto store = Store::open(temp.path().string() + std::string("/nul\0byte.sqlite", 16));
        ASSERT_FALSE(store);
        EXPECT_EQ(store.error().kind(), StorageError::Kind::Sqlite);
        // A path handed on as a C string would stop at the NUL and create a file called "nul".
        EXPECT_FALSE(std::filesystem::exists(temp / "nul"));
    }
}

TEST(StoreFile, OneFolderPerServiceHost)
{
    struct Case {
        std::string_view host;
        std::optional<std::uint16_t> port;
        char const* expected;
    };
    // A port is joined to the host with a hyphen. An empty host becomes "local" and its port is
    // dropped, so "" with 8080 gives the same path as "" alone.
    for (Case const& c : {Case{"api.orlith.app", std::nullopt, "/data/api.orlith.app/orlith.sqlite"},
                          Case{"localhost", 8443, "/data/localhost-8443/orlith.sqlite"},
                          Case{"[::1]", 3000, "/data/[::1]-3000/orlith.sqlite"},
                          Case{"", std::nullopt, "/data/local/orlith.sqlite"},
                          Case{"", 8080, "/data/local/orlith.sqlite"}}) {
        auto file = store_file("/data", c.host, c.port);
        ASSERT_TRUE(file) << c.host;
        EXPECT_EQ(file->string(), c.expected);
    }
    // As a folder name, each of these would stay in "/data", climb out of it or add a level, so no
    // path is returned.
    for (std::string_view host : {".", "..", "a/b"}) {
        EXPECT_FALSE(store_file("/data", host, std::nullopt)) << host;
    }
}

TEST(StorageErrorText, MessagesSourcesAndDebugForms)
{
    // `message` is the plain `{}` form and `chain` the `{:#}` form, which adds ": " and the
    // source. Where an error has no separate source, as with `newer_schema`, the two are equal.
    struct Case {
        StorageError error;
        char const* message;
        char const* chain;
        char const* debug;
    };
    // 9223372036854775808 is 2^63, one more than SQLite's signed 64-bit integers can hold, so it
    // is the smallest revision that doesn't fit.
    Case const cases[] = {
        {StorageError::newer_schema(6), "the local store was written by a newer version of Orlith (schema 6)",
         "the local store was written by a newer version of Orlith (schema 6)", "NewerSchema(6)"},
        {StorageError::corrupt("a negative draft revision"),
         "the local store holds a value this version cannot read: a negative draft revision",
         "the local store holds a value this version cannot read: a negative draft revision",
         "Corrupt(\"a negative draft revision\")"},
        {StorageError::revision_too_large(9223372036854775808u),
         "revision 9223372036854775808 is too large for the local store",
         "revision 9223372036854775808 is too large for the local store", "RevisionTooLarge(9223372036854775808)"},
        {StorageError::unreadable("record 0: the member `id` is missing"),
         "a kept list was written in a shape this version cannot read",
         "a kept list was written in a shape this version cannot read: record 0: the member `id` is missing",
         "Unreadable(record 0: the member `id` is missing)"},
        {StorageError::unwritable("record 1: the year 10000 cannot be written in RFC 3339"),
         "a list could not be kept in the local store",
         "a list could not be kept in the local store: record 1: the year 10000 cannot be written in RFC 3339",
         "Unwritable(record 1: the year 10000 cannot be written in RFC 3339)"},
        {StorageError::sqlite({5, "database is locked"}), "the local store could not be read or written",
         "the local store could not be read or written: database is locked", "Sqlite(5: database is locked)"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(fmt::format("{}", c.error), c.message);
        EXPECT_EQ(fmt::format("{:#}", c.error), c.chain);
        // Converting with `to_error` must keep the source as well as the message, or this form
        // would lose the part after the colon.
        EXPECT_EQ(fmt::format("{:#}", c.error.to_error()), c.chain);
        EXPECT_EQ(c.error.debug(), c.debug);
    }
}

}  // namespace
}  // namespace storage
