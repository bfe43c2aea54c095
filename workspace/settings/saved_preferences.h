#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "api/preferences.h"
#include "vorn/app/app.h"
#include "connection/connection.h"

// The writer's preferences document as the settings hold it: read once, then the panes' changes of
// their own UI-state keys, written one at a time, each over a fresh read of the document.
namespace workspace::settings::saved_preferences {

// Gives the new value of a key (compact JSON) from the one the document holds now (none when the
// key is absent); none when the value held makes no sense to it, which drops the change. It runs
// on the I/O runtime, so it may only look at what it is given.
using Apply = std::move_only_function<std::optional<std::string>(std::optional<std::string_view>)>;

struct Change {
    std::string_view key;
    Apply apply;
};

struct Loading {};
struct Loaded {
    api::preferences::UiState ui_state;
};
struct Failed {};
using Document = std::variant<Loading, Loaded, Failed>;

// A queued change ended: `saved` only when the service took it and returned the document.
struct Written {
    std::string_view key;
    bool saved = false;
};
struct SessionEnded {};
using SavedPreferencesEvent = std::variant<Written, SessionEnded>;

// Sets `key` in `state`: an existing key keeps its place, a new one goes last.
void set_value(api::preferences::UiState& state, std::string_view key, std::string value);
std::optional<std::string_view> value_of(api::preferences::UiState const& state, std::string_view key);

// One write over a fresh read: GET the document (POST ensure when the account has none), let
// `field_of` make the field from it, and PATCH that with the read's revision; the client sends the
// identical PATCH once more when the service was out of reach or failed. None when `field_of`
// gave none, and nothing was written. All under one identity token.
template <typename Field>
using FieldOf = std::move_only_function<std::optional<Field>(api::preferences::Preferences const&)>;

using FreshWrite = vorn::Task<connection::RequestResult<std::optional<api::preferences::Preferences>>>;

FreshWrite write_from_fresh_read(vorn::App& app, connection::Connection const& connection,
                                 FieldOf<api::preferences::UiStateField> field_of);
FreshWrite write_from_fresh_read(vorn::App& app, connection::Connection const& connection,
                                 FieldOf<api::preferences::StoryMemoryField> field_of);

class SavedPreferences {
public:
    explicit SavedPreferences(connection::Connection connection) : connection_(std::move(connection)) {}

    // Starts the one read of the document.
    void load(vorn::Context<SavedPreferences>& cx);
    // Reads again after a failed read, when nothing runs; otherwise does nothing.
    void retry(vorn::Context<SavedPreferences>& cx);
    // Reads again when nothing runs, loaded or not: a pane that cannot read its own key in a loaded
    // document has no other way to ask for a newer one.
    void reload(vorn::Context<SavedPreferences>& cx);
    // Queues a change of `key` and writes it when nothing runs; it does not wait for the read.
    void queue_change(std::string_view key, Apply apply, vorn::Context<SavedPreferences>& cx);

    Document const& document() const { return document_; }
    // The value under `key` once the document is read (compact JSON); none before, or when absent.
    std::optional<std::string_view> value(std::string_view key) const;
    bool running() const { return running_.has_value(); }

private:
    // Starts the front change's write; only while nothing runs.
    void write_next(vorn::Context<SavedPreferences>& cx);
    void write_ended(std::string_view key, connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                     vorn::Context<SavedPreferences>& cx);

    connection::Connection connection_;
    std::deque<Change> queue_;
    Document document_ = Loading{};
    std::optional<vorn::Task<void>> running_;  // the one load or write under way
};

}  // namespace workspace::settings::saved_preferences
