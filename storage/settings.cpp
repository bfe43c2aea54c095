#include <algorithm>

#include "storage/query.h"
#include "storage/store.h"
#include "util/try.h"

namespace storage {

namespace {

using query::failed;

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
    return "windowed";
}

std::optional<WindowMode> window_mode_from_word(std::string_view word)
{
    for (auto const& [mode, known] : MODE_WORDS) {
        if (known == word) {
            return mode;
        }
    }
    return std::nullopt;
}

StorageResult<Settings> Store::settings() const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement = connection->prepare("SELECT key, value FROM settings");
    if (!statement) {
        return failed(statement);
    }
    SettingPairs pairs;
    while (true) {
        auto row = statement->step();
        if (!row) {
            return failed(row);
        }
        if (!*row) {
            break;
        }
        auto key = statement->text(0);
        if (!key) {
            return failed(key);
        }
        auto value = statement->text(1);
        if (!value) {
            return failed(value);
        }
        pairs.emplace_back(std::move(*key), std::move(*value));
    }
    std::ranges::stable_sort(pairs, {}, &SettingPairs::value_type::first);
    Settings settings;
    for (auto& [key, value] : pairs) {
        settings.insert_or_assign(std::move(key), std::move(value));
    }
    return settings;
}

StorageResult<void> Store::keep_settings(SettingPairs const& pairs) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto transaction = sqlite::Transaction::begin(*connection);
    if (!transaction) {
        return failed(transaction);
    }
    for (auto const& [key, value] : pairs) {
        auto kept = query::run(*connection,
                               "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               {key, value});
        if (!kept) {
            return kept;
        }
    }
    if (auto committed = transaction->commit(); !committed) {
        return failed(committed);
    }
    return {};
}

StorageResult<void> Store::forget_setting(std::string_view key) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    return query::run(*connection, "DELETE FROM settings WHERE key = ?1", {key});
}

StorageResult<std::optional<WindowPlacement>> Store::window_placement() const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement = connection->prepare("SELECT display, mode, x, y, width, height FROM window_placement WHERE id = 1");
    if (!statement) {
        return failed(statement);
    }
    auto row = statement->step();
    if (!row) {
        return failed(row);
    }
    if (!*row) {
        return std::nullopt;
    }
    auto display = statement->optional_text(0);
    if (!display) {
        return failed(display);
    }
    auto word = statement->text(1);
    if (!word) {
        return failed(word);
    }
    std::array<float, 4> bounds{};
    for (int i = 0; i < 4; ++i) {
        auto number = statement->real(2 + i);
        if (!number) {
            return failed(number);
        }
        bounds[static_cast<std::size_t>(i)] = static_cast<float>(*number);
    }
    auto mode = window_mode_from_word(*word);
    if (!mode) {
        return std::unexpected(StorageError::corrupt("an unknown window mode"));
    }
    return WindowPlacement{std::move(*display), *mode, bounds[0], bounds[1], bounds[2], bounds[3]};
}

StorageResult<void> Store::keep_window_placement(WindowPlacement const& placement) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement = query::prepare(*connection,
                                    "INSERT INTO window_placement (id, display, mode, x, y, width, height) "
                                    "VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6) "
                                    "ON CONFLICT (id) DO UPDATE SET display = excluded.display, "
                                    "mode = excluded.mode, x = excluded.x, y = excluded.y, "
                                    "width = excluded.width, height = excluded.height",
                                    {});
    if (!statement) {
        return failed(statement);
    }
    std::optional<std::string_view> const display =
        placement.display ? std::optional<std::string_view>(*placement.display) : std::nullopt;
    for (auto bound : {statement->bind(1, display), statement->bind(2, window_mode_word(placement.mode)),
                       statement->bind(3, static_cast<double>(placement.x)),
                       statement->bind(4, static_cast<double>(placement.y)),
                       statement->bind(5, static_cast<double>(placement.width)),
                       statement->bind(6, static_cast<double>(placement.height))}) {
        if (!bound) {
            return failed(bound);
        }
    }
    if (auto ran = statement->run(); !ran) {
        return failed(ran);
    }
    return {};
}

}  // namespace storage
