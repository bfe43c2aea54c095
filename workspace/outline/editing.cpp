// Editing a scene's title or description in place, saving each committed change, and deleting a
// saved scene once the service confirmed it.

#include "workspace/outline/editing.h"

#include <algorithm>

#include "ui/focus_events.h"
#include "ui/text_area/text_area.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "connection/on_main.h"
#include "workspace/outline/insert_slot.h"
#include "workspace/outline/links.h"
#include "workspace/outline/list_scroll.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/rewriting.h"
#include "workspace/outline/saves.h"
#include "workspace/outline/scene_list.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

namespace editing {

// A commit travels from the text area to the service in stages. Outline::edit parks a new area in
// OpenEdit, and a blur or a non-change event leads to finish_editing, which takes the edit and
// commits its text to scenes_. A scene with a service id then goes to save_field, one made here to
// keep_blank. Requests run through keep_saving, which holds their tasks in saves_ and hands each
// reply to a completion on the outline. When a scene made here gets its service id, blank_kept
// moves the holders of its local key to the new one.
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
    // White space counts as empty here, so "  " typed into the title of a local scene yields
    // title_placeholder. A scene the service already has keeps the same input as typed, which lets
    // its writer clear a field.
    if (scene.key.local() && util::utf8::trim_white_space(typed).empty()) {
        return std::string(placeholder(field));
    }
    return std::string(typed);
}

std::string written(scenes::OutlineScene const& scene, SceneField field)
{
    std::string const& text = text_of(scene, field);
    // Unlike initial_text, this does not look at the key, so a placeholder becomes empty text for
    // a saved scene too.
    return scenes::blank_or(text, placeholder(field)) ? std::string() : text;
}

std::string initial_text(scenes::OutlineScene const& scene, SceneField field)
{
    std::string const& text = text_of(scene, field);
    // The placeholder is dropped only for a local scene, since the area draws it as its own hint.
    // In a saved scene the same words are real text and stay editable.
    if (scene.key.local() && scenes::blank_or(text, placeholder(field))) {
        return {};
    }
    return text;
}

void OpenEdit::open(scenes::SceneKey key, SceneField field, vorn::Entity<ui::text_area::TextArea> area, vorn::Subscription blurred,
                    vorn::Subscription events)
{
    // Assigning over an open edit destroys its area handle and both subscriptions without
    // committing what was typed; text is committed through take.
    open_ = Open{std::move(key), field, std::move(area), std::move(blurred), std::move(events)};
}

std::optional<OpenEdit::Taken> OpenEdit::take()
{
    // The slot is emptied before anything is handed out, so a second take for the same edit gets
    // nothing. The two subscriptions are not part of Taken and are destroyed with this local on
    // return.
    auto open = std::exchange(open_, std::nullopt);
    if (!open) {
        return std::nullopt;
    }
    return Taken{std::move(open->key), open->field, std::move(open->area)};
}

void OpenEdit::rekey(scenes::SceneKey const& local, scenes::SceneKey const& saved)
{
    // finish_editing looks the scene up by this key, so an edit left under the local key after the
    // save could not be matched to its scene.
    if (open_ && open_->key == local) {
        open_->key = saved;
    }
}

}  // namespace editing

template <typename T, typename F>
void Outline::keep_saving(vorn::Task<connection::RequestResult<T>> request, F completion, vorn::Context<Outline>& cx)
{
    // The number is reserved before the task exists because the coroutine has to capture it, to
    // report itself done later.
    std::uint64_t const n = saves_->reserve();
    saves_->keep(n, cx.spawn([request = std::move(request), completion = std::move(completion), n](
                                  vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(request);
        // The outline is held weakly, so a pending save does not keep it alive. The completion
        // runs before done, while the task is still kept; if the outline is gone, neither runs and
        // the reply is dropped.
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   completion(outline, std::move(result), cx);
                                   outline.saves_->done(n);
                               }).has_value();
        if (!alive) {
            util::log::debug(log_target, "the outline closed as a scene change was saved");
        }
    }));
}

void Outline::edit(scenes::SceneKey const& key, editing::SceneField field, vorn::Window& window, vorn::Context<Outline>& cx)
{
    auto const* scene = scenes_->find(key);
    // A scene under rewriting cannot be opened for editing, so the rewrite and the writer do not
    // change its text at the same time.
    if (scene == nullptr || rewrite_->rewriting(key)) {
        return;
    }
    std::string const initial = editing::initial_text(*scene, field);
    auto area = cx.new_entity<ui::text_area::TextArea>([&](vorn::Context<ui::text_area::TextArea>& c) {
        ui::text_area::TextArea made(util::SharedString::from_static(field == editing::SceneField::Title ? "Scene title" : "Scene description"), c);
        made.placeholder = util::SharedString::from_static(editing::placeholder(field));
        made.type_style = field == editing::SceneField::Title ? view::scene_style : view::description_style;
        made.height = ui::text_area::Grow{1, 12};
        // Only the title submits; a description is committed by losing the focus or by another
        // event of its area that is not a change.
        made.submits = field == editing::SceneField::Title;
        made.fill = ui::text_area::TextAreaFill::Clear;
        made.content.replace(0, 0, initial);
        return made;
    });
    // Taken now because the area itself is moved into OpenEdit below, after the focus has been
    // requested.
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
        // The edit is finished before the focus moves. Moving it blurs the area, and a
        // finish_editing set off by that blur finds the slot empty instead of committing twice.
        outline.finish_editing(cx);
        window.input()->focus(outline.links_->focus(), cx);
    });
    window.input()->focus(area_focus, cx);
    edit_->open(key, field, std::move(area), std::move(blurred), std::move(events));
    cx.notify();
}

void Outline::finish_editing(vorn::Context<Outline>& cx)
{
    auto open = edit_->take();
    if (!open) {
        return;
    }
    std::string const typed = cx.read_entity(open->area).content.text.str();
    // The scene may have been removed while its field was open; the typed text then has nowhere to
    // go and is dropped.
    if (scenes_->find(open->key) == nullptr) {
        return;
    }
    // A refused commit sends nothing, but the area has been taken already, so the outline must
    // still be redrawn without it.
    if (!scenes_->commit(open->key, open->field, typed)) {
        cx.notify();
        return;
    }
    auto const* scene = scenes_->find(open->key);
    // The value sent is read back from the scene, not from typed, so the service gets what the
    // commit stored. A local scene has no id to update: it is created as a whole, and only once it
    // is no longer untouched.
    if (auto const* saved = scene->key.saved()) {
        save_field(saved->id, open->field, open->field == editing::SceneField::Title ? scene->title : scene->summary, cx);
    } else if (auto const number = scene->key.local_number(); number && !scene->untouched()) {
        keep_blank(*number, cx);
    }
    cx.notify();
}

void Outline::save_field(api::scenes::SceneId const& id, editing::SceneField field, std::string value, vorn::Context<Outline>& cx)
{
    auto sent = saves_->field_changed(id, field, std::move(value));
    // No value back means no request from this call. A later value can still go out through
    // field_saved, which asks saves_ for the next one when a reply arrives.
    if (!sent) {
        return;
    }
    // Just the edited field is filled in, so a title save carries no description and cannot
    // overwrite one with an older text.
    api::scenes::SceneUpdate update;
    (field == editing::SceneField::Title ? update.title : update.summary) = std::move(*sent);
    auto request = connection::run(cx, links_->connection(), [id, update = std::move(update)](api::Client const& client, std::string const& token) {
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
    // Cleared before the result is looked at: a success removes the message of an earlier failure,
    // and a new failure records its own below.
    saves_->clear_failure(key);
    if (!result) {
        failed("a scene change", result.error(), cx);
        saves_->failed(key, result.error().message());
    }
    // Asked after a failure as well as a success, so a failed save does not hold back a newer
    // value of the same field.
    if (auto next = saves_->field_saved(id, field)) {
        save_field(id, field, std::move(*next), cx);
    }
    cx.notify();
}

void Outline::keep_blank(std::uint64_t number, vorn::Context<Outline>& cx)
{
    auto const* scene = scenes_->find(scenes::Local{number});
    // The order matters: send_blank is asked only when the scene still exists, so a vanished scene
    // is never marked as being sent.
    if (scene == nullptr || !saves_->send_blank(number)) {
        return;
    }
    // The texts pass through written, so a scene with the title "Arrival" and an untouched
    // description is created with "Arrival" and an empty description, not the placeholder. The
    // completion gets its own copy to compare with later.
    api::scenes::NewScene made{links_->project_id(),
                               scene->page_id,
                               scene->page_number,
                               scene->sort_order,
                               editing::written(*scene, editing::SceneField::Title),
                               editing::written(*scene, editing::SceneField::Description)};
    auto request = connection::run(cx, links_->connection(), [made](api::Client const& client, std::string const& token) {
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
    saves_->clear_failure(local);
    if (!result) {
        // Still the writer's: the next commit of the scene sends it again.
        saves_->blank_failed(number);
        failed("a scene change", result.error(), cx);
        saves_->failed(local, result.error().message());
        cx.notify();
        return;
    }
    saves_->blank_saved(number);
    auto const* scene = scenes_->saved_as(number, *result);
    if (scene == nullptr) {
        // The list was read again meanwhile; it holds the scene as the service has it.
        return;
    }
    // The scroll, the open edit and the insert slot may each refer to the scene by its local key,
    // so all three are moved to the saved key before further saves start.
    scenes::SceneKey const saved = scene->key;
    scroll_->rekey(local, saved);
    edit_->rekey(local, saved);
    insert_->rekey(local, saved);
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
    // A local scene is ignored, having no id to delete by. The scene stays in the list until the
    // reply arrives, so a failed request leaves it in place.
    if (saved == nullptr || rewrite_->rewriting(key) || scenes_->find(key) == nullptr) {
        return;
    }
    auto request = connection::run(cx, links_->connection(), [id = saved->id](api::Client const& client, std::string const& token) {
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
    // The removed scene is kept because its page number is needed after it has left the list.
    // Nothing removed, as when a second delete reply arrives, means no orders to save.
    auto const removed = scenes_->remove(key);
    if (!removed) {
        return;
    }
    saves_->clear_failure(key);
    save_page_orders(removed->page_number, cx);
    cx.notify();
}

void Outline::save_page_orders(std::optional<std::uint32_t> page, vorn::Context<Outline>& cx)
{
    auto changes = scenes_->page_orders(page);
    if (!changes.empty()) {
        save_orders(std::move(changes), cx);
    }
}

void Outline::save_orders(std::vector<api::scenes::SceneChange> changes, vorn::Context<Outline>& cx)
{
    auto request = connection::run(cx, links_->connection(), [changes = std::move(changes)](api::Client const& client, std::string const& token) {
        return client.update_scenes(token, changes);
    });
    keep_saving(std::move(request),
                [](Outline& outline, connection::RequestResult<std::vector<api::scenes::Scene>> result, vorn::Context<Outline>& cx) {
                    // The returned scenes are not read, and a failure is reported for the outline
                    // as a whole, with no message kept against a single scene as field_saved does.
                    if (!result) {
                        outline.failed("a scene change", result.error(), cx);
                    }
                },
                cx);
}

}  // namespace workspace::outline
