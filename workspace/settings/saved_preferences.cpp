// The preferences document as the settings hold and write it.

#include "workspace/settings/saved_preferences.h"

#include <algorithm>

#include "util/log.h"
#include "connection/on_main.h"

namespace workspace::settings::saved_preferences {

namespace {

using api::preferences::Preferences;

constexpr std::string_view saved_preferences_log = "workspace::settings::saved_preferences";

// The rest of a fresh write once the document is in hand: the field, then the PATCH.
template <typename Field>
api::ApiCall<std::optional<Preferences>> write_over(api::Client const& client, std::string const& token,
                                                    Preferences const& document, FieldOf<Field>& field_of)
{
    auto field = field_of(document);
    // No field means no PATCH. The call still succeeds, with an empty optional, so the caller can
    // tell a dropped change from a failed one.
    if (!field) {
        return api::ApiCall<std::optional<Preferences>>::ready(std::optional<Preferences>{});
    }
    return client.write_preferences(token, document.revision, std::move(*field))
        .map([](api::ApiResult<Preferences> written) -> api::ApiResult<std::optional<Preferences>> {
            if (!written) {
                return std::unexpected(std::move(written.error()));
            }
            // Wrapped in an optional so that a finished write has the same type as the dropped
            // change above.
            return std::optional<Preferences>(std::move(*written));
        });
}

template <typename Field>
FreshWrite fresh_write(vorn::App& app, connection::Connection const& connection, FieldOf<Field> field_of)
{
    // Shared, as both the ensure path and the direct path may be the one that calls it.
    auto shared = std::make_shared<FieldOf<Field>>(std::move(field_of));
    // The lambdas are not mutable, so they could not call a FieldOf held by value; through the
    // shared pointer they can.
    return connection::run(app, connection, [shared](api::Client const& client, std::string const& token) {
        using Outcome = api::ApiCall<std::optional<Preferences>>;
        // The client and the token are copied into the continuation, because it runs after this
        // lambda has returned and its reference parameters may be gone.
        return client.preferences(token).then([client, token, shared](api::ApiResult<std::optional<Preferences>> read) -> Outcome {
            if (!read) {
                return Outcome::ready(std::unexpected(std::move(read.error())));
            }
            // Two layers to unwrap: `read` says whether the request worked, `*read` whether the
            // account has a document, and `**read` is that document.
            if (*read) {
                return write_over(client, token, **read, *shared);
            }
            // The ensure call answers with the document itself, so the write goes straight over
            // that reply without a second GET.
            return client.ensure_preferences(token).then([client, token, shared](api::ApiResult<Preferences> ensured) -> Outcome {
                if (!ensured) {
                    return Outcome::ready(std::unexpected(std::move(ensured.error())));
                }
                return write_over(client, token, *ensured, *shared);
            });
        });
    });
}

}  // namespace

void set_value(api::preferences::UiState& state, std::string_view key, std::string value)
{
    auto const held = std::ranges::find(state, key, &std::pair<std::string, std::string>::first);
    if (held != state.end()) {
        held->second = std::move(value);
        return;
    }
    state.emplace_back(std::string(key), std::move(value));
}

// The view points into `state` and ends with it, or as soon as that entry's string is changed.
std::optional<std::string_view> value_of(api::preferences::UiState const& state, std::string_view key)
{
    auto const held = std::ranges::find(state, key, &std::pair<std::string, std::string>::first);
    if (held == state.end()) {
        return std::nullopt;
    }
    return std::string_view(held->second);
}

FreshWrite write_from_fresh_read(vorn::App& app, connection::Connection const& connection,
                                 FieldOf<api::preferences::UiStateField> field_of)
{
    return fresh_write(app, connection, std::move(field_of));
}

FreshWrite write_from_fresh_read(vorn::App& app, connection::Connection const& connection,
                                 FieldOf<api::preferences::StoryMemoryField> field_of)
{
    return fresh_write(app, connection, std::move(field_of));
}

// The view reaches into document_, so it must not be kept past the next load or write, either of
// which can replace the document. Loading and Failed both give none, just as an absent key does.
std::optional<std::string_view> SavedPreferences::value(std::string_view key) const
{
    auto const* loaded = std::get_if<Loaded>(&document_);
    return loaded ? value_of(loaded->ui_state, key) : std::nullopt;
}

// Fills running_ without looking at it, so the caller must first see that nothing runs, as retry
// and reload do.
void SavedPreferences::load(vorn::Context<SavedPreferences>& cx)
{
    auto read = connection::run(cx, connection_,
                                [](api::Client const& client, std::string const& token) { return client.preferences(token); });
    running_ = cx.spawn([read = std::move(read)](vorn::WeakEntity<SavedPreferences> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(read);
        auto alive = self.update(cx, [&](SavedPreferences& preferences, vorn::Context<SavedPreferences>& cx) {
            // Cleared before write_next below, which fills the slot again when a change was queued
            // during the read.
            preferences.running_.reset();
            if (outcome) {
                // An account without a document reads as one with nothing in it; the first write
                // makes the document.
                preferences.document_ = Loaded{*outcome ? std::move((*outcome)->ui_state) : api::preferences::UiState{}};
            } else {
                util::log::warn(saved_preferences_log, "the saved preferences could not be read: {}", outcome.error());
                preferences.document_ = Failed{};
                if (outcome.error().session_ended()) {
                    cx.emit(SavedPreferencesEvent{SessionEnded{}});
                }
            }
            // Called after a failed read too: each write does its own read, so the waiting changes
            // do not depend on this one.
            preferences.write_next(cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(saved_preferences_log, "the settings closed while their preferences loaded");
        }
    });
}

void SavedPreferences::retry(vorn::Context<SavedPreferences>& cx)
{
    if (!std::holds_alternative<Failed>(document_) || running_) {
        return;
    }
    // Set at once so that the old failure is gone from document() while the new read is under way.
    document_ = Loading{};
    load(cx);
    cx.notify();
}

// A call made while something runs is dropped, not remembered. Once the reload starts, value gives
// none for every key until the document is back.
void SavedPreferences::reload(vorn::Context<SavedPreferences>& cx)
{
    if (running_) {
        return;
    }
    document_ = Loading{};
    load(cx);
    cx.notify();
}

// `key` stays a view through the queue, the write and the Written event, so its characters must
// outlive all three, as those of a string literal do.
void SavedPreferences::queue_change(std::string_view key, Apply apply, vorn::Context<SavedPreferences>& cx)
{
    queue_.push_back(Change{key, std::move(apply)});
    // When something does run, its end calls write_next, which picks this change up in its turn.
    if (!running_) {
        write_next(cx);
    }
}

// Takes one change, and the end of its write calls this again, so changes go out in the order they
// were queued. Two changes of one key are not merged: the second is worked out from a new read,
// after the first has ended.
void SavedPreferences::write_next(vorn::Context<SavedPreferences>& cx)
{
    if (queue_.empty()) {
        return;
    }
    Change change = std::move(queue_.front());
    queue_.pop_front();
    std::string_view const key = change.key;
    // Apply is move-only and its call operator is not const, so the plain lambda below reaches it
    // through a shared pointer.
    auto apply = std::make_shared<Apply>(std::move(change.apply));
    auto write = write_from_fresh_read(
        cx, connection_, [key, apply](api::preferences::Preferences const& document) -> std::optional<api::preferences::UiStateField> {
            auto value = (*apply)(value_of(document.ui_state, key));
            if (!value) {
                return std::nullopt;
            }
            // Starts from the freshly read state, not from document_, so that keys changed
            // elsewhere keep their new values. With a=1 and b=2 in the document and 3 as the new
            // value of b, the field sent holds a=1 and b=3.
            api::preferences::UiStateField field{document.ui_state};
            set_value(field.ui_state, key, std::move(*value));
            return field;
        });
    running_ = cx.spawn([write = std::move(write), key](vorn::WeakEntity<SavedPreferences> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto outcome = co_await std::move(write);
        auto alive = self.update(cx, [&](SavedPreferences& preferences, vorn::Context<SavedPreferences>& cx) {
            preferences.write_ended(key, std::move(outcome), cx);
        });
        if (!alive) {
            util::log::debug(saved_preferences_log, "the settings closed while their preferences were saved");
        }
    });
}

// Handles three endings: an error, an empty optional when Apply refused the held value, and the
// written document. A change that failed or was refused is not put back in the queue.
void SavedPreferences::write_ended(std::string_view key,
                                   connection::RequestResult<std::optional<api::preferences::Preferences>> outcome,
                                   vorn::Context<SavedPreferences>& cx)
{
    // Has to come before write_next, which stores the next task in the same slot.
    running_.reset();
    bool saved = false;
    if (!outcome) {
        util::log::warn(saved_preferences_log, "the preferences could not be saved: {}", outcome.error());
        if (outcome.error().session_ended()) {
            cx.emit(SavedPreferencesEvent{SessionEnded{}});
        }
    } else if (!*outcome) {
        util::log::warn(saved_preferences_log, "the saved {} could not be read, so it was left alone", key);
    } else {
        // A write that went through also ends a failed read: the reply is the whole document.
        document_ = Loaded{std::move((*outcome)->ui_state)};
        saved = true;
    }
    // Sent for all three endings, so whoever queued the change hears of it even when nothing was
    // saved. After an ended session it follows SessionEnded.
    cx.emit(SavedPreferencesEvent{Written{key, saved}});
    write_next(cx);
    cx.notify();
}

}  // namespace workspace::settings::saved_preferences
