// The stand-in's demo account and its file.

#include "testing/service/demo.h"

#include <openssl/rand.h>

#include <array>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "testing/service/account_area.h"
#include "testing/service/identity_area.h"
#include "testing/service/projects_area.h"
#include "util/base64.h"
#include "util/json.h"

namespace standin::demo {

namespace {

using storage::sqlite::Connection;
using storage::sqlite::DatabaseError;
using storage::sqlite::Statement;
using storage::sqlite::Transaction;

constexpr char const* schema = R"(
CREATE TABLE IF NOT EXISTS demo (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS projects (position INTEGER PRIMARY KEY, record TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS pages (position INTEGER PRIMARY KEY, record TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS contents (page_id TEXT PRIMARY KEY, text TEXT NOT NULL,
                                     revision INTEGER NOT NULL, live INTEGER NOT NULL);
)";

std::string failure(std::string_view what, DatabaseError const& error)
{
    return fmt::format("{}: {}", what, error.message);
}

[[nodiscard]] std::expected<std::optional<std::string>, DatabaseError> read_value(Connection& db, std::string_view key)
{
    auto statement = db.prepare("SELECT value FROM demo WHERE key = ?1");
    if (!statement) {
        return std::unexpected(statement.error());
    }
    if (auto bound = statement->bind(1, key); !bound) {
        return std::unexpected(bound.error());
    }
    auto row = statement->step();
    if (!row) {
        return std::unexpected(row.error());
    }
    if (!*row) {
        return std::nullopt;
    }
    auto value = statement->text(0);
    if (!value) {
        return std::unexpected(value.error());
    }
    return std::optional(std::move(*value));
}

[[nodiscard]] std::expected<void, DatabaseError> write_value(Connection& db, std::string_view key, std::string_view value)
{
    auto statement = db.prepare("INSERT OR REPLACE INTO demo (key, value) VALUES (?1, ?2)");
    if (!statement) {
        return std::unexpected(statement.error());
    }
    if (auto bound = statement->bind(1, key); !bound) {
        return bound;
    }
    if (auto bound = statement->bind(2, value); !bound) {
        return bound;
    }
    return statement->run();
}

// Reads the records of `table` in their kept order.
[[nodiscard]] std::expected<std::vector<Json>, DatabaseError> read_records(Connection& db, std::string_view table)
{
    auto statement = db.prepare(fmt::format("SELECT record FROM {} ORDER BY position", table));
    if (!statement) {
        return std::unexpected(statement.error());
    }
    std::vector<Json> records;
    for (;;) {
        auto row = statement->step();
        if (!row) {
            return std::unexpected(row.error());
        }
        if (!*row) {
            return records;
        }
        auto text = statement->text(0);
        if (!text) {
            return std::unexpected(text.error());
        }
        auto record = Json::parse(*text, nullptr, false);
        if (record.is_discarded() || !record.is_object()) {
            return std::unexpected(DatabaseError{0, fmt::format("a kept record of {} is not a JSON object", table)});
        }
        records.push_back(std::move(record));
    }
}

[[nodiscard]] std::expected<void, DatabaseError> write_records(Connection& db, std::string_view table, std::vector<Json> const& records)
{
    if (auto cleared = db.execute(fmt::format("DELETE FROM {}", table).c_str()); !cleared) {
        return cleared;
    }
    auto const insert = fmt::format("INSERT INTO {} (position, record) VALUES (?1, ?2)", table);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A statement a row: the wrapper runs a statement once.
        auto statement = db.prepare(insert);
        if (!statement) {
            return std::unexpected(statement.error());
        }
        auto bound = statement->bind(1, std::int64_t(i));
        if (bound) {
            bound = statement->bind(2, std::string_view(records[i].dump()));
        }
        if (bound) {
            bound = statement->run();
        }
        if (!bound) {
            return bound;
        }
    }
    return {};
}

[[nodiscard]] std::expected<std::map<std::string, StoredContent>, DatabaseError> read_contents(Connection& db)
{
    auto statement = db.prepare("SELECT page_id, text, revision, live FROM contents");
    if (!statement) {
        return std::unexpected(statement.error());
    }
    std::map<std::string, StoredContent> contents;
    for (;;) {
        auto row = statement->step();
        if (!row) {
            return std::unexpected(row.error());
        }
        if (!*row) {
            return contents;
        }
        auto id = statement->text(0);
        auto text = statement->text(1);
        auto revision = statement->integer(2);
        auto live = statement->integer(3);
        for (auto const* error : {id ? nullptr : &id.error(), text ? nullptr : &text.error(),
                                  revision ? nullptr : &revision.error(), live ? nullptr : &live.error()}) {
            if (error) {
                return std::unexpected(*error);
            }
        }
        contents[*id] = StoredContent{std::move(*text), std::uint64_t(*revision), *live != 0, nullptr};
    }
}

[[nodiscard]] std::expected<void, DatabaseError> write_contents(Connection& db, std::map<std::string, StoredContent> const& contents)
{
    if (auto cleared = db.execute("DELETE FROM contents"); !cleared) {
        return cleared;
    }
    for (auto const& [id, content] : contents) {
        auto statement = db.prepare("INSERT INTO contents (page_id, text, revision, live) VALUES (?1, ?2, ?3, ?4)");
        if (!statement) {
            return std::unexpected(statement.error());
        }
        auto bound = statement->bind(1, std::string_view(id));
        if (bound) {
            bound = statement->bind(2, std::string_view(content.text));
        }
        if (bound) {
            bound = statement->bind(3, std::int64_t(content.revision));
        }
        if (bound) {
            bound = statement->bind(4, std::int64_t(content.live ? 1 : 0));
        }
        if (bound) {
            bound = statement->run();
        }
        if (!bound) {
            return bound;
        }
    }
    return {};
}

void append_json_nullable(std::string& out, std::optional<std::string> const& text)
{
    if (text) {
        util::json::write_string(out, *text);
    } else {
        out += "null";
    }
}

// The writing history as the file keeps it, instants in seconds since the epoch. Written straight
// out rather than built as a document first: the seeded history holds over a thousand entries,
// and every start of the program writes it once.
std::string writing_text(WritingHistory const& history)
{
    std::string out = "{\"saves\":[";
    auto const inserter = std::back_inserter(out);
    for (std::size_t i = 0; i < history.saves.size(); ++i) {
        PageSave const& save = history.saves[i];
        out += i == 0 ? "{\"project_id\":" : ",{\"project_id\":";
        util::json::write_string(out, save.project_id);
        out += ",\"page_id\":";
        util::json::write_string(out, save.page_id);
        fmt::format_to(inserter, ",\"at\":{},\"typed_words\":{},\"pasted_words\":{}}}", save.at.time_since_epoch().count(),
                       save.typed_words, save.pasted_words);
    }
    out += "],\"receipts\":[";
    for (std::size_t i = 0; i < history.receipts.size(); ++i) {
        OperationReceipt const& receipt = history.receipts[i];
        out += i == 0 ? "{\"id\":" : ",{\"id\":";
        util::json::write_string(out, receipt.id);
        out += ",\"project_id\":";
        util::json::write_string(out, receipt.project_id);
        out += ",\"page_id\":";
        append_json_nullable(out, receipt.page_id);
        out += ",\"resolved_at\":";
        util::json::write_string(out, receipt.resolved_at);
        fmt::format_to(inserter, ",\"at\":{},\"feature\":", receipt.at.time_since_epoch().count());
        util::json::write_string(out, receipt.feature);
        out += ",\"operation\":";
        util::json::write_string(out, receipt.operation);
        out += ",\"change_kind\":";
        util::json::write_string(out, receipt.change_kind);
        fmt::format_to(inserter, ",\"proposed_word_count\":{},\"replaced_word_count\":{},\"model_key\":",
                       receipt.proposed_word_count, receipt.replaced_word_count);
        append_json_nullable(out, receipt.model_key);
        out += ",\"evidence_class\":";
        util::json::write_string(out, receipt.evidence_class);
        out += '}';
    }
    out += "],\"reported_since_save\":{";
    bool first = true;
    for (auto const& [page_id, words] : history.reported_since_save) {
        if (!std::exchange(first, false)) {
            out += ',';
        }
        util::json::write_string(out, page_id);
        fmt::format_to(inserter, ":{}", words);
    }
    out += "}}";
    return out;
}

std::optional<WritingHistory> writing_from(std::string_view text)
{
    auto const optional_text = [](Json const& value) {
        return value.is_null() ? std::nullopt : std::optional(value.get<std::string>());
    };
    try {
        Json const kept = Json::parse(text);
        WritingHistory history;
        for (Json const& save : kept.at("saves")) {
            history.saves.push_back(PageSave{save.at("project_id"), save.at("page_id"),
                                             std::chrono::sys_seconds(std::chrono::seconds(save.at("at").get<std::int64_t>())),
                                             save.at("typed_words"), save.at("pasted_words")});
        }
        for (Json const& receipt : kept.at("receipts")) {
            history.receipts.push_back(OperationReceipt{
                receipt.at("id"), receipt.at("project_id"), optional_text(receipt.at("page_id")), receipt.at("resolved_at"),
                std::chrono::sys_seconds(std::chrono::seconds(receipt.at("at").get<std::int64_t>())), receipt.at("feature"),
                receipt.at("operation"), receipt.at("change_kind"), receipt.at("proposed_word_count"),
                receipt.at("replaced_word_count"), optional_text(receipt.at("model_key")), receipt.at("evidence_class")});
        }
        history.reported_since_save = kept.at("reported_since_save").get<std::map<std::string, std::uint64_t>>();
        return history;
    } catch (Json::exception const&) {
        return std::nullopt;
    }
}

// What changes whenever the writer changes something the file keeps: a saved page raises its
// revision, and every other change shows in the records or the counters.
std::string fingerprint(Library const& library)
{
    std::string out = fmt::format("{}|{}|", library.next_id, library.clock);
    for (auto const& project : library.projects) {
        out += project.dump();
    }
    for (auto const& page : library.pages) {
        out += page.dump();
    }
    for (auto const& [id, content] : library.contents) {
        out += fmt::format("|{}:{}:{}:{}", id, content.revision, content.live, content.text.size());
    }
    // The history only grows: a save or a report adds to it.
    out += fmt::format("|{}:{}", library.writing.saves.size(), library.writing.receipts.size());
    return out;
}

}  // namespace

std::string random_password()
{
    constexpr std::string_view letters = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";
    constexpr std::string_view digits = "23456789";
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), int(bytes.size())) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    std::string password;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The last four are digits; the modulo bias of a byte over these small alphabets does not
        // matter for a local demo account.
        password += i < 12 ? letters[bytes[i] % letters.size()] : digits[bytes[i] % digits.size()];
    }
    return password;
}

std::expected<DemoFile, std::string> DemoFile::open(std::filesystem::path const& path)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return std::unexpected(fmt::format("{} could not be made: {}", path.parent_path().string(), error.message()));
    }
    auto db = Connection::open(path);
    if (!db) {
        return std::unexpected(failure(fmt::format("{} could not be opened", path.string()), db.error()));
    }
    if (auto made = db->execute(schema); !made) {
        return std::unexpected(failure(fmt::format("{} could not be set up", path.string()), made.error()));
    }
    auto password = read_value(*db, "password");
    if (!password) {
        return std::unexpected(failure("the demo's password could not be read", password.error()));
    }
    if (!*password) {
        *password = random_password();
        if (auto written = write_value(*db, "password", **password); !written) {
            return std::unexpected(failure("the demo's password could not be kept", written.error()));
        }
    }
    return DemoFile(std::move(*db), std::move(**password));
}

std::expected<std::optional<Library>, std::string> DemoFile::kept_library()
{
    auto kept = read_value(db_, "next_id");
    auto clock = read_value(db_, "clock");
    if (!kept || !clock) {
        return std::unexpected(failure("the demo's library could not be read", kept ? clock.error() : kept.error()));
    }
    if (!*kept || !*clock) {
        return std::nullopt;
    }
    auto projects = read_records(db_, "projects");
    auto pages = read_records(db_, "pages");
    auto contents = read_contents(db_);
    for (auto const* error : {projects ? nullptr : &projects.error(), pages ? nullptr : &pages.error(),
                              contents ? nullptr : &contents.error()}) {
        if (error) {
            return std::unexpected(failure("the demo's library could not be read", *error));
        }
    }
    // Scenes, canvases and chats are not kept: they come from the seed, as on the first start.
    Library library = seeded_library();
    library.projects = std::move(*projects);
    library.pages = std::move(*pages);
    library.contents = std::move(*contents);
    // The seeded chats' proposals name places in the pages, which the writer may have changed.
    seed_chats(library);
    // A file kept before the writing history was holds none: the program seeds it anew.
    library.writing = {};
    if (auto writing = read_value(db_, "writing"); !writing) {
        return std::unexpected(failure("the demo's writing record could not be read", writing.error()));
    } else if (*writing) {
        auto history = writing_from(**writing);
        if (!history) {
            return std::unexpected(std::string("the demo's writing record is unreadable"));
        }
        library.writing = std::move(*history);
    }
    try {
        library.next_id = std::stoi(**kept);
        library.clock = std::stoll(**clock);
    } catch (std::exception const&) {
        return std::unexpected(std::string("the demo's library counters are unreadable"));
    }
    kept_fingerprint_ = fingerprint(library);
    return std::optional(std::move(library));
}

std::expected<void, std::string> DemoFile::keep(Library& library)
{
    for (auto& [id, content] : library.contents) {
        library.content(id);
    }
    std::string now = fingerprint(library);
    if (now == kept_fingerprint_) {
        return {};
    }
    auto transaction = Transaction::begin(db_);
    if (!transaction) {
        return std::unexpected(failure("the demo's library could not be kept", transaction.error()));
    }
    auto written = write_records(db_, "projects", library.projects);
    if (written) {
        written = write_records(db_, "pages", library.pages);
    }
    if (written) {
        written = write_contents(db_, library.contents);
    }
    if (written) {
        written = write_value(db_, "next_id", std::to_string(library.next_id));
    }
    if (written) {
        written = write_value(db_, "clock", std::to_string(library.clock));
    }
    if (written) {
        written = write_value(db_, "writing", writing_text(library.writing));
    }
    if (written) {
        written = transaction->commit();
    }
    if (!written) {
        return std::unexpected(failure("the demo's library could not be kept", written.error()));
    }
    kept_fingerprint_ = std::move(now);
    return {};
}

std::expected<void, std::string> DemoFile::restore_sessions(IdentityArea& identity)
{
    auto kept = read_value(db_, "sessions");
    if (!kept) {
        return std::unexpected(failure("the signed-in sessions could not be read", kept.error()));
    }
    if (!*kept) {
        return {};
    }
    if (!identity.restore_sessions(**kept)) {
        return std::unexpected(std::string("the kept sessions are unreadable"));
    }
    kept_sessions_ = std::move(**kept);
    return {};
}

std::expected<void, std::string> DemoFile::keep_sessions(IdentityArea& identity)
{
    std::string now = identity.kept_sessions();
    if (now == kept_sessions_) {
        return {};
    }
    if (auto written = write_value(db_, "sessions", now); !written) {
        return std::unexpected(failure("the signed-in sessions could not be kept", written.error()));
    }
    kept_sessions_ = std::move(now);
    return {};
}

std::expected<void, std::string> DemoFile::restore_rooms(CollabRoomArea& rooms)
{
    auto kept = read_value(db_, "rooms");
    if (!kept) {
        return std::unexpected(failure("the live pages' rooms could not be read", kept.error()));
    }
    if (!*kept) {
        return {};
    }
    auto const records = Json::parse(**kept, nullptr, false);
    if (!records.is_array()) {
        return std::unexpected(std::string("the kept rooms are unreadable"));
    }
    for (auto const& record : records) {
        if (!record.is_object() || !record.contains("key") || !record["key"].is_string() || !record.contains("state") ||
            !record["state"].is_string() || !record.contains("epoch")) {
            return std::unexpected(std::string("the kept rooms are unreadable"));
        }
        auto state = util::base64::decode(record["state"].get<std::string>());
        if (!state) {
            return std::unexpected(std::string("the kept rooms are unreadable"));
        }
        auto const& epoch = record["epoch"];
        rooms.restore({record["key"].get<std::string>(), std::move(*state),
                       epoch.is_number_unsigned() ? std::optional(epoch.get<std::uint64_t>()) : std::nullopt});
    }
    kept_room_changes_ = rooms.room_changes();
    return {};
}

std::expected<void, std::string> DemoFile::keep_rooms(CollabRoomArea const& rooms)
{
    auto const changes = rooms.room_changes();
    if (changes == kept_room_changes_) {
        return {};
    }
    Json records = Json::array();
    for (auto const& room : rooms.kept_rooms()) {
        records.push_back({{"key", room.key},
                           {"state", util::base64::encode(room.state)},
                           {"epoch", room.epoch ? Json(*room.epoch) : Json(nullptr)}});
    }
    if (auto written = write_value(db_, "rooms", records.dump()); !written) {
        return std::unexpected(failure("the live pages' rooms could not be kept", written.error()));
    }
    kept_room_changes_ = changes;
    return {};
}

Library& library_of(Service& service) { return service.area<ProjectsArea>().library(); }

void seat(Service& service, std::string const& password, std::optional<Library> kept)
{
    auto guard = service.lock();
    auto& identity = service.area<IdentityArea>();
    identity.accounts[email] = IdentityArea::Account{.local_id = "demo-writer", .password = password};
    auto& account = service.area<AccountArea>();
    account.email = email;
    account.profile = AccountArea::Json{{"full_name", "Demo Writer"}, {"preferred_name", "Demo"}};
    account.setup_onboarding = AccountArea::Json{{"entry_source", "joined"}, {"inviter_user_id", nullptr},
                                                 {"inviter_name", nullptr}, {"completed_at", "2026-01-02T03:04:05Z"}};
    if (kept) {
        library_of(service) = std::move(*kept);
    }
}

}  // namespace standin::demo
