#pragma once

#include <array>
#include <cstdint>

namespace storage {

struct Migration {
    std::int64_t number;
    char const* script;
};

// The schema, one numbered step at a time. `user_version` counts the steps a file has had; the
// steps are never edited once shipped, only added to.
inline constexpr std::array<Migration, 5> MIGRATIONS{{
    {1,
     "CREATE TABLE drafts ("
     " user_id TEXT NOT NULL,"
     " page_id TEXT NOT NULL,"
     " project_id TEXT NOT NULL,"
     " base_revision INTEGER NOT NULL,"
     " content TEXT NOT NULL,"
     " written_at INTEGER NOT NULL,"
     " write INTEGER NOT NULL,"
     " PRIMARY KEY (user_id, page_id)"
     ") STRICT;"},
    {2,
     "CREATE TABLE cached_projects ("
     " user_id TEXT PRIMARY KEY,"
     " projects TEXT NOT NULL,"
     " fetched_at INTEGER NOT NULL"
     ") STRICT;"
     "CREATE TABLE cached_pages ("
     " user_id TEXT NOT NULL,"
     " project_id TEXT NOT NULL,"
     " pages TEXT NOT NULL,"
     " fetched_at INTEGER NOT NULL,"
     " PRIMARY KEY (user_id, project_id)"
     ") STRICT;"},
    {3,
     "CREATE TABLE cached_folders ("
     " user_id TEXT PRIMARY KEY,"
     " folders TEXT NOT NULL,"
     " fetched_at INTEGER NOT NULL"
     ") STRICT;"},
    {4,
     "CREATE TABLE window_placement ("
     " id INTEGER PRIMARY KEY CHECK (id = 1),"
     " display TEXT,"
     " mode TEXT NOT NULL,"
     " x REAL NOT NULL,"
     " y REAL NOT NULL,"
     " width REAL NOT NULL,"
     " height REAL NOT NULL"
     ") STRICT;"},
    {5,
     "CREATE TABLE settings ("
     " key TEXT PRIMARY KEY,"
     " value TEXT NOT NULL"
     ") STRICT;"},
}};

// The schema version this program writes and understands.
inline constexpr std::int64_t SCHEMA_VERSION = MIGRATIONS.back().number;

}  // namespace storage
