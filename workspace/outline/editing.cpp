// Editing a scene's title or description in place, saving each committed change, and deleting a
// saved scene once the service confirmed it.

#include "workspace/outline/editing.h"

#include <algorithm>

#include "ui/focus_events.h"
#include "util/log.h"
#include "util/utf8.h"
#include "workspace/connection/on_main.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/view.h"
#include "workspace/outline/state.h"

namespace workspace::outline {

namespace editing {

std::string_view placeholder(SceneField field)
{
    return field == SceneField::Title ? scenes::title_placeholder : scenes::description_placeholder;
}

std::string_view name(SceneField field) { return field == SceneField::Title ? "title" : "description"; }

std::string const& text_of(scenes::OutlineScene const& scene, SceneField field)
{
    return field == SceneField::Title ? scene.title : scene.summary;
}

std::string committed_value(scenes::OutlineScene const& scene, SceneField field, std::string_view typed)
{
    if (scene.key.local() && util::utf8::trim_white_space(typed).empty()) {
        return std::string(placeholder(field));
    }
    return std::string(typed);
}

std::string written(scenes::OutlineScene const& scene, SceneField field)
{
    std::string const& text = text_of(scene, field);
    return scenes::blank_or(text, placeholder(field)) ? std::string() : text;
}

std::string initial_text(scenes::OutlineScene const& scene, SceneField field)
{
    std::string const& text = text_of(scene, field);
    if (scene.key.local() && scenes::blank_or(text, placeholder(field))) {
        return {};
    }
    return text;
}

}  // namespace editing

template <typename T, typename F>
void Outline::keep_saving(vorn::Task<connection::RequestResult<T>> request, F completion, vorn::Context<Outline>& cx)
{
    std::uint64_t const n = state_->next_save++;
    state_->saves.emplace(n, cx.spawn([request = std::move(request), completion = std::move(completion), n](
                                  vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(request);
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   completion(outline, std::move(result), cx);
                                   outline.state_->saves.erase(n);
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed as a scene change was saved");
        }
    }));
}

void Outline::edit(scenes::SceneKey const& key, editing::SceneField field, vorn::Window& window, vorn::Context<Outline>& cx)
{
    auto const* scene = scenes::find(state_->scenes, key);
    if (scene == nullptr || state_->rewrite.rewriting(key)) {
        return;
    }
    std::string const initial = editing::initial_text(*scene, field);
    auto area = cx.new_entity<ui::text_area::TextArea>([&](vorn::Context<ui::text_area::TextArea>& c) {
        ui::text_area::TextArea made(util::SharedString::from_static(field == editing::SceneField::Title ? "Scene title" : "Scene description"), c);
        made.placeholder = util::SharedString::from_static(editing::placeholder(field));
        made.type_style = field == editing::SceneField::Title ? view::scene_style : view::description_style;
        made.height = ui::text_area::Grow{1, 12};
        made.submits = field == editing::SceneField::Title;
        made.fill = ui::text_area::TextAreaFill::Clear;
        made.content.replace(0, 0, initial);
        return made;
    });
    auto const area_focus = cx.read_entity(area).focus_handle;
    auto blurred = ui::focus_events::after_blur(area_focus, window, cx, [](Outline& outline, vorn::Window&, vorn::Context<Outline>& cx) {
        outline.finish_editing(cx);
    });
    auto events = cx.subscribe_in(area, window, [](Outline& outline, vorn::Entity<ui::text_area::TextArea> const&,
                                                   ui::text_area::TextAreaEvent const& event, vorn::Window& window,
                                                   vorn::Context<Outline>& cx) {
        if (event == ui::text_area::TextAreaEvent::Changed) {
            return;
        }
        outline.finish_editing(cx);
        window.input()->focus(outline.state_->focus_handle, cx);
    });
    window.input()->focus(area_focus, cx);
    state_->editing = editing::Editing{key, field, std::move(area), std::move(blurred), std::move(events)};
    cx.notify();
}

void Outline::finish_editing(vorn::Context<Outline>& cx)
{
    auto open = std::exchange(state_->editing, std::nullopt);
    if (!open) {
        return;
    }
    std::string const typed = cx.read_entity(open->area).content.text.str();
    auto* scene = scenes::find(state_->scenes, open->key);
    if (scene == nullptr) {
        return;
    }
    std::string value = editing::committed_value(*scene, open->field, typed);
    std::string& text = open->field == editing::SceneField::Title ? scene->title : scene->summary;
    if (value == text) {
        cx.notify();
        return;
    }
    text = value;
    if (auto const* saved = scene->key.saved()) {
        save_field(saved->id, open->field, std::move(value), cx);
    } else if (auto const number = scene->key.local_number(); number && !scene->untouched()) {
        keep_blank(*number, cx);
    }
    cx.notify();
}

void Outline::save_field(api::scenes::SceneId const& id, editing::SceneField field, std::string value, vorn::Context<Outline>& cx)
{
    auto const waiting = std::ranges::find_if(state_->field_saves, [&](editing::FieldSave const& s) { return s.id == id && s.field == field; });
    if (waiting != state_->field_saves.end()) {
        waiting->next = std::move(value);
        return;
    }
    state_->field_saves.push_back(editing::FieldSave{id, field, std::nullopt});
    api::scenes::SceneUpdate update;
    (field == editing::SceneField::Title ? update.title : update.summary) = std::move(value);
    auto request = connection::run(cx, state_->connection, [id, update = std::move(update)](api::Client const& client, std::string const& token) {
        return client.update_scene(token, id, update);
    });
    keep_saving(std::move(request),
                [id, field](Outline& outline, connection::RequestResult<api::scenes::Scene> result, vorn::Context<Outline>& cx) {
                    outline.field_saved(id, field, std::move(result), cx);
                },
                cx);
}

void Outline::field_saved(api::scenes::SceneId const& id, editing::SceneField field, connection::RequestResult<api::scenes::Scene> result,
                          vorn::Context<Outline>& cx)
{
    scenes::SceneKey const key = scenes::Saved{id};
    std::erase_if(state_->save_failures, [&](editing::SaveFailure const& f) { return f.key == key; });
    if (!result) {
        failed("a scene change", result.error(), cx);
        state_->save_failures.push_back(editing::SaveFailure{key, result.error().message()});
    }
    auto const entry = std::ranges::find_if(state_->field_saves, [&](editing::FieldSave const& s) { return s.id == id && s.field == field; });
    std::optional<std::string> next;
    if (entry != state_->field_saves.end()) {
        next = std::move(entry->next);
        state_->field_saves.erase(entry);
    }
    if (next) {
        save_field(id, field, std::move(*next), cx);
    }
    cx.notify();
}

void Outline::keep_blank(std::uint64_t number, vorn::Context<Outline>& cx)
{
    auto const blank = std::ranges::find(state_->blanks, number, &editing::Blank::number);
    auto const* scene = scenes::find(state_->scenes, scenes::Local{number});
    if (blank == state_->blanks.end() || blank->sending || scene == nullptr) {
        return;
    }
    blank->sending = true;
    api::scenes::NewScene made{state_->project_id,
                               scene->page_id,
                               scene->page_number,
                               scene->sort_order,
                               editing::written(*scene, editing::SceneField::Title),
                               editing::written(*scene, editing::SceneField::Description)};
    auto request = connection::run(cx, state_->connection, [made](api::Client const& client, std::string const& token) {
        return client.create_scene(token, made);
    });
    keep_saving(std::move(request),
                [number, made](Outline& outline, connection::RequestResult<api::scenes::Scene> result, vorn::Context<Outline>& cx) {
                    outline.blank_kept(number, made, std::move(result), cx);
                },
                cx);
}

void Outline::blank_kept(std::uint64_t number, api::scenes::NewScene sent, connection::RequestResult<api::scenes::Scene> result,
                         vorn::Context<Outline>& cx)
{
    scenes::SceneKey const local = scenes::Local{number};
    auto const blank = std::ranges::find(state_->blanks, number, &editing::Blank::number);
    std::erase_if(state_->save_failures, [&](editing::SaveFailure const& f) { return f.key == local; });
    if (!result) {
        // Still the writer's: the next commit of the scene sends it again.
        if (blank != state_->blanks.end()) {
            blank->sending = false;
        }
        failed("a scene change", result.error(), cx);
        state_->save_failures.push_back(editing::SaveFailure{local, result.error().message()});
        cx.notify();
        return;
    }
    if (blank != state_->blanks.end()) {
        state_->blanks.erase(blank);
    }
    auto* scene = scenes::find(state_->scenes, local);
    if (scene == nullptr) {
        // The list was read again meanwhile; it holds the scene as the service has it.
        return;
    }
    scenes::SceneKey const saved = scenes::Saved{result->id};
    // On the service an unwritten text is empty; so it is in the list from now on, where a
    // placeholder stands only for a scene that has not been sent.
    scene->title = editing::written(*scene, editing::SceneField::Title);
    scene->summary = editing::written(*scene, editing::SceneField::Description);
    scene->key = saved;
    scene->updated_at = result->updated_at;
    for (auto* held : {&state_->selected, &state_->revealed}) {
        if (*held == local) {
            *held = saved;
        }
    }
    if (state_->editing && state_->editing->key == local) {
        state_->editing->key = saved;
    }
    if (state_->insert && state_->insert->at == local) {
        state_->insert->at = saved;
    }
    // What was committed while the scene was on its way.
    if (scene->title != sent.title) {
        save_field(result->id, editing::SceneField::Title, scene->title, cx);
    }
    if (scene->summary != sent.summary) {
        save_field(result->id, editing::SceneField::Description, scene->summary, cx);
    }
    save_page_orders(scene->page_number, cx);
    cx.notify();
}

void Outline::delete_scene(scenes::SceneKey const& key, vorn::Context<Outline>& cx)
{
    auto const* saved = key.saved();
    if (saved == nullptr || state_->rewrite.rewriting(key) || scenes::find(state_->scenes, key) == nullptr) {
        return;
    }
    auto request = connection::run(cx, state_->connection, [id = saved->id](api::Client const& client, std::string const& token) {
        return client.delete_scene(token, id);
    });
    keep_saving(std::move(request),
                [key](Outline& outline, connection::RequestResult<void> result, vorn::Context<Outline>& cx) {
                    if (result) {
                        outline.deleted(key, cx);
                    } else {
                        outline.failed("a deleted scene", result.error(), cx);
                    }
                },
                cx);
}

void Outline::deleted(scenes::SceneKey const& key, vorn::Context<Outline>& cx)
{
    auto const index = scenes::index_of(state_->scenes, key);
    if (!index) {
        return;
    }
    auto const page = state_->scenes[*index].page_number;
    state_->scenes.erase(state_->scenes.begin() + static_cast<std::ptrdiff_t>(*index));
    scenes::renumber_page(state_->scenes, page);
    if (state_->selected == key) {
        state_->selected.reset();
    }
    std::erase_if(state_->save_failures, [&](editing::SaveFailure const& f) { return f.key == key; });
    save_page_orders(page, cx);
    cx.notify();
}

void Outline::save_page_orders(std::optional<std::uint32_t> page, vorn::Context<Outline>& cx)
{
    std::vector<api::scenes::SceneChange> changes;
    for (auto const& scene : state_->scenes) {
        if (auto const* saved = scene.key.saved(); saved != nullptr && scene.page_number == page) {
            changes.push_back(api::scenes::SceneChange{saved->id, api::scenes::SceneUpdate{.sort_order = scene.sort_order}});
        }
    }
    if (!changes.empty()) {
        save_orders(std::move(changes), cx);
    }
}

void Outline::save_orders(std::vector<api::scenes::SceneChange> changes, vorn::Context<Outline>& cx)
{
    auto request = connection::run(cx, state_->connection, [changes = std::move(changes)](api::Client const& client, std::string const& token) {
        return client.update_scenes(token, changes);
    });
    keep_saving(std::move(request),
                [](Outline& outline, connection::RequestResult<std::vector<api::scenes::Scene>> result, vorn::Context<Outline>& cx) {
                    if (!result) {
                        outline.failed("a scene change", result.error(), cx);
                    }
                },
                cx);
}

}  // namespace workspace::outline
