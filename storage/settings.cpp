// Keeping and reading the settings and the window's placement.

#include <algorithm>

#include "storage/query.h"
#include "storage/store.h"
#include "util/try.h"

namespace storage {

namespace {

// Keeps settings as key and value rows and the window's placement as a single row, each operation
// starting from connect() and passing its SQL through the query helpers. A window mode is stored
// as a word, and both directions of that translation read this one table, so a word written here
// can be read back.
constexpr std::array<std::pair<WindowMode, std::string_view>, 3> MODE_WORDS{{
    {WindowMode::Windowed, "windowed"},
    {WindowMode::Maximized, "maximized"},
    {WindowMode::FullScreen, "full_screen"},
}};

}  // namespace

std::string_view window_mode_word(WindowMode mode)
{
    for (auto const& [known, word] : MODE_WORDS) {
        if (known == mode) {
            return word;
        }
    }
    // Reached only by a value outside the three enumerators; it still gives a word the reader
    // knows.
    return "windowed";
}

std::optional<WindowMode> window_mode_from_word(std::string_view word)
{
    for (auto const& [mode, known] : MODE_WORDS) {
        if (known == word) {
            return mode;
        }
    }
    // The match is exact, so "Maximized" gives none; read_placement turns that into a
    // corrupt-store error.
    return std::nullopt;
}

StorageResult<Settings> Store::settings() const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement = query::prepare(*connection, "SELECT key, value FROM settings", {});
    ORLITH_TRY(statement);
    auto pairs = query::every_row(*statement, query::columns<std::string, std::string>);
    ORLITH_TRY(pairs);
    // The query asks for no order, so the rows are sorted by key here before they go into the
    // result.
    std::ranges::stable_sort(*pairs, {}, [](auto const& pair) -> std::string const& { return std::get<0>(pair); });
    Settings settings;
    for (auto& [key, value] : *pairs) {
        settings.insert_or_assign(std::move(key), std::move(value));
    }
    return settings;
}

StorageResult<void> Store::keep_settings(SettingPairs const& pairs) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    // The pairs are kept together or not at all: leaving early destroys the uncommitted
    // transaction, which rolls back. It is declared after the connection so that it goes first,
    // while the connection it points to still exists.
    auto transaction = query::begin(*connection);
    ORLITH_TRY(transaction);
    for (auto const& [key, value] : pairs) {
        // A key already stored gets the new value, so if `pairs` names a key twice, first with "a"
        // and then with "b", "b" stays.
        auto kept = query::run(*connection,
                               "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               {key, value});
        ORLITH_TRY(kept);
    }
    return query::commit(*transaction);
}

StorageResult<void> Store::forget_setting(std::string_view key) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    // Deleting a key that is not there changes no row and still succeeds.
    return query::run(*connection, "DELETE FROM settings WHERE key = ?1", {key});
}

namespace {

[[nodiscard]] StorageResult<WindowPlacement> read_placement(sqlite::Statement const& row)
{
    auto columns = query::columns<std::optional<std::string>, std::string, double, double, double, double>(row);
    ORLITH_TRY(columns);
    auto& [display, word, x, y, width, height] = *columns;
    // The table accepts any text as the mode, so the word is checked here.
    auto mode = window_mode_from_word(word);
    if (!mode) {
        return std::unexpected(StorageError::corrupt("an unknown window mode"));
    }
    return WindowPlacement{std::move(display), *mode, static_cast<float>(x), static_cast<float>(y),
                           static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

StorageResult<std::optional<WindowPlacement>> Store::window_placement() const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement = query::prepare(
        *connection, "SELECT display, mode, x, y, width, height FROM window_placement WHERE id = 1", {});
    ORLITH_TRY(statement);
    // With no placement kept yet, this is an empty optional and not an error.
    return query::first_row(*statement, read_placement);
}

StorageResult<void> Store::keep_window_placement(WindowPlacement const& placement) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    // The id is fixed at 1, as the table's CHECK demands, so a later placement overwrites the
    // earlier one.
    auto statement = query::prepare(*connection,
                                    "INSERT INTO window_placement (id, display, mode, x, y, width, height) "
                                    "VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6) "
                                    "ON CONFLICT (id) DO UPDATE SET display = excluded.display, "
                                    "mode = excluded.mode, x = excluded.x, y = excluded.y, "
                                    "width = excluded.width, height = excluded.height",
                                    {});
    ORLITH_TRY(statement);
    // A missing display is stored as NULL. The view borrows from `placement`, which outlives the
    // binding.
    std::optional<std::string_view> const display =
        placement.display ? std::optional<std::string_view>(*placement.display) : std::nullopt;
    // The order must follow the SQL: display is ?1, the mode's word ?2, then x, y, width and
    // height as ?3 to ?6.
    auto bound = query::bind(*statement, 1, display, window_mode_word(placement.mode),
                             static_cast<double>(placement.x), static_cast<double>(placement.y),
                             static_cast<double>(placement.width), static_cast<double>(placement.height));
    ORLITH_TRY(bound);
    return query::run(*statement);
}

}  // namespace storage
