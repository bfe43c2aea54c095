// The saves of the writer's changes to scenes: the order of a field's saves, the failures shown,
// the blank scenes on their way.
#include "workspace/outline/saves.h"

#include <algorithm>

namespace workspace::outline::editing {

void Saves::keep(std::uint64_t number, vorn::Task<void> request)
{
    // `emplace` does not replace: a number already in the map keeps its first request, so each
    // request needs its own number from `reserve()`.
    requests_.emplace(number, std::move(request));
}

std::optional<std::string> Saves::field_changed(api::scenes::SceneId const& id, SceneField field, std::string value)
{
    // An entry here is itself the mark that a save of the field runs. With "A" being sent,
    // committing "B" and then "C" returns none twice and leaves "C" alone in `next`.
    auto const waiting = std::ranges::find_if(field_saves_, [&](FieldSave const& s) { return s.id == id && s.field == field; });
    if (waiting != field_saves_.end()) {
        waiting->next = std::move(value);
        return std::nullopt;
    }
    field_saves_.push_back(FieldSave{id, field, std::nullopt});
    return value;
}

std::optional<std::string> Saves::field_saved(api::scenes::SceneId const& id, SceneField field)
{
    auto const entry = std::ranges::find_if(field_saves_, [&](FieldSave const& s) { return s.id == id && s.field == field; });
    if (entry == field_saves_.end()) {
        return std::nullopt;
    }
    // Moved out before the erase destroys the entry. The entry goes even when a value waited;
    // `field_changed` is what marks the field as saving again.
    auto next = std::move(entry->next);
    field_saves_.erase(entry);
    return next;
}

void Saves::failed(scenes::SceneKey key, std::string text)
{
    // Clearing first keeps one failure per scene, and has to come before `key` is moved from.
    clear_failure(key);
    failures_.push_back(SaveFailure{std::move(key), std::move(text)});
}

void Saves::clear_failure(scenes::SceneKey const& key)
{
    std::erase_if(failures_, [&](SaveFailure const& f) { return f.key == key; });
}

std::optional<std::string_view> Saves::failure_of(scenes::SceneKey const& key) const
{
    auto const found = std::ranges::find(failures_, key, &SaveFailure::key);
    if (found == failures_.end()) {
        return std::nullopt;
    }
    // A view into the stored text, valid until `failures_` next changes.
    return found->text;
}

bool Saves::send_blank(std::uint64_t number)
{
    auto const blank = std::ranges::find(blanks_, number, &Blank::number);
    // An unknown number, such as a blank already saved, is refused like one on its way.
    if (blank == blanks_.end() || blank->sending) {
        return false;
    }
    blank->sending = true;
    return true;
}

void Saves::blank_failed(std::uint64_t number)
{
    auto const blank = std::ranges::find(blanks_, number, &Blank::number);
    if (blank != blanks_.end()) {
        blank->sending = false;
    }
}

void Saves::blank_saved(std::uint64_t number)
{
    std::erase_if(blanks_, [&](Blank const& b) { return b.number == number; });
}

}  // namespace workspace::outline::editing
