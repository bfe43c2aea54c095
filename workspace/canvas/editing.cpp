// A card's title or body edited where the card lies: every change goes into the canvas's copy of
// the card at once and reaches the service half a second after the last change to that field.

#include "workspace/canvas/editing.h"

#include "document/card_body.h"
#include "ui/focus_events.h"
#include "util/log.h"
#include "util/utf8.h"
#include "workspace/canvas/keep_saving.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/saves.h"
#include "workspace/canvas/typed_saves.h"
#include "workspace/canvas/viewport.h"
#include "connection/connection.h"
#include "connection/on_main.h"

namespace workspace::canvas {

namespace editing {

namespace {

constexpr std::string_view editing_target = "workspace::canvas::editing";

}  // namespace

// Only the size follows the zoom: at zoom 2 it is 1.75 instead of 0.875. Titles and bodies differ
// in the two values that depend on the field.
theme::TypeStyle style(Field field, double zoom)
{
    return {static_cast<float>(0.875 * zoom), field == Field::Title ? 500.0f : 400.0f, field == Field::Title ? 1.2858f : 1.4286f,
            -0.004f, theme::Face::Sans};
}

void Editing::follow_zoom(double zoom, vorn::App& app) const
{
    auto const next = style(field_, zoom);
    app.update_entity(text_area_, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& cx) {
        // Notifying only on a real change spares the text area a redraw when the zoom stays the
        // same.
        if (area.type_style != next) {
            area.type_style = next;
            cx.notify();
        }
    });
}

}  // namespace editing

namespace {

// What the service keeps of what the writer typed into `field`.
std::string stored_value(editing::Field field, std::string_view typed)
{
    // A title loses the white space around it; a body is turned into its stored form, the
    // counterpart of the read in Canvas::edit.
    return field == editing::Field::Title ? std::string(util::utf8::trim_white_space(typed)) : document::card_body::write(typed);
}

}  // namespace

// Opens a text area on one field of a card. Asking for the field that is already open only gives
// it the focus again, so what was typed there is kept.
void Canvas::edit(api::canvas::CardId const& id, editing::Field field, vorn::Window& window, vorn::Context<Canvas>& cx)
{
    if (editing_ && editing_->edits(id, field)) {
        window.input()->focus(cx.read_entity(editing_->text_area()).focus_handle, cx);
        return;
    }
    // The open edit ends before the card is looked up, so it is closed even when the new card
    // turns out not to exist.
    finish_editing(cx);
    auto const* shown = card(id);
    if (!shown) {
        return;
    }
    // A body is stored in another form than the one it is typed in, so it is converted first; a
    // title is used as it is.
    std::string const starting = field == editing::Field::Body ? document::card_body::read(shown->body) : shown->title;
    double const zoom = viewport_->camera().zoom;
    auto area = cx.new_entity<ui::text_area::TextArea>([&](vorn::Context<ui::text_area::TextArea>& c) {
        ui::text_area::TextArea made(util::SharedString::from_static(field == editing::Field::Title ? "Card title" : "Card body"), c);
        made.type_style = editing::style(field, zoom);
        made.fill = ui::text_area::TextAreaFill::Clear;
        made.height = ui::text_area::Fill{};
        made.submits = field == editing::Field::Title;
        made.muted = field == editing::Field::Body;
        // The starting text goes in before the subscription to changes below exists, so it is not
        // taken for typing.
        made.content.replace(0, 0, starting);
        return made;
    });
    auto const area_focus = cx.read_entity(area).focus_handle;
    std::vector<vorn::Subscription> subscriptions;
    subscriptions.push_back(ui::focus_events::after_blur(area_focus, window, cx, [](Canvas& canvas, vorn::Window&,
                                                                                    vorn::Context<Canvas>& cx) {
        canvas.finish_editing(cx);
    }));
    subscriptions.push_back(cx.subscribe_in(area, window, [](Canvas& canvas, vorn::Entity<ui::text_area::TextArea> const&,
                                                             ui::text_area::TextAreaEvent const& event, vorn::Window& window,
                                                             vorn::Context<Canvas>& cx) {
        // Every event other than a change ends the edit and returns the focus to the stage, so
        // that its keys work again.
        if (event == ui::text_area::TextAreaEvent::Changed) {
            canvas.typed(cx);
            return;
        }
        canvas.finish_editing(cx);
        window.input()->focus(canvas.links_->focus(), cx);
    }));
    window.input()->focus(area_focus, cx);
    // The edit owns its subscriptions, so they last exactly as long as it does.
    editing_ = std::make_unique<editing::Editing>(id, field, std::move(area), std::move(subscriptions));
    cx.notify();
}

void Canvas::typed(vorn::Context<Canvas>& cx)
{
    if (!editing_) {
        return;
    }
    auto* shown = card(editing_->card());
    if (!shown) {
        return;
    }
    std::string const text = cx.read_entity(editing_->text_area()).content.text.str();
    std::string value = stored_value(editing_->field(), text);
    std::string& stored = editing_->field() == editing::Field::Title ? shown->title : shown->body;
    // The comparison is between stored forms, so a space typed after the title "Ana" changes
    // nothing and starts no save.
    if (value == stored) {
        return;
    }
    stored = std::move(value);
    save_typed(editing_->card(), editing_->field(), cx);
    cx.notify();
}

void Canvas::finish_editing(vorn::Context<Canvas>& cx)
{
    // The edit is taken out of the member first, so a further call finds nothing open, while the
    // local pointer keeps the card's id valid for the steps below.
    auto open = std::exchange(editing_, nullptr);
    if (!open) {
        cx.notify();
        return;
    }
    // A title may not stay empty once its edit ends, whereas a body may.
    if (open->field() == editing::Field::Title) {
        if (auto* shown = card(open->card()); shown && shown->title.empty()) {
            shown->title = "Untitled";
            save_typed(open->card(), editing::Field::Title, cx);
        }
    }
    cx.notify();
}

// Waiting saves are keyed by card and field, so the title and the body of one card wait
// independently.
void Canvas::save_typed(api::canvas::CardId const& id, editing::Field field, vorn::Context<Canvas>& cx)
{
    typed_saves_->wait({id, field}, cx.spawn([id, field](vorn::WeakEntity<Canvas> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(editing::typed_delay);
        // The task holds the canvas weakly, as the canvas may close while the timer runs.
        bool const alive = self.update(cx, [&](Canvas& canvas, vorn::Context<Canvas>& cx) {
                                   if (canvas.typed_saves_->due({id, field})) {
                                       canvas.send_typed(id, field, cx);
                                   }
                               }).has_value();
        if (!alive) {
            util::log::debug(editing::editing_target, "the canvas closed before typed text was saved");
        }
    }));
}

namespace {

// The update that carries `field` of `card` as the canvas shows it now.
api::canvas::CardUpdate typed_update(api::canvas::Card const& card, editing::Field field)
{
    // Only the given field is set, so the update carries nothing of the other one.
    api::canvas::CardUpdate update;
    if (field == editing::Field::Title) {
        // The title can be empty here while its text area is still open, when the writer clears it
        // and pauses. The service then gets "Untitled", and the canvas goes on showing the empty
        // title until the edit ends.
        update.title = card.title.empty() ? std::string("Untitled") : card.title;
    } else {
        update.body = card.body;
    }
    return update;
}

}  // namespace

void Canvas::send_typed(api::canvas::CardId const& id, editing::Field field, vorn::Context<Canvas>& cx)
{
    auto const key = std::pair{id, field};
    auto const* shown = card(id);
    // A card that is gone has nothing to send, so its entry is dropped instead of being left
    // behind.
    if (!shown) {
        typed_saves_->forget(key);
        return;
    }
    typed_saves_->sent(key);
    // The update is built from the card as it is now; text typed while the request is under way
    // needs a send of its own.
    auto request = connection::run(cx, links_->connection(), [project = links_->project_id(), id, update = typed_update(*shown, field)](
                                                       api::Client const& client, std::string const& token) {
        return client.update_card(token, project, id, update);
    });
    keep_saving<api::canvas::Card>(
        std::move(request),
        [key](Canvas& canvas, connection::RequestResult<api::canvas::Card> saved, vorn::Context<Canvas>& cx) {
            // A failure is reported without returning, because answered() must be told of every
            // answer, failed or not. When it returns true, the field is sent again with the text
            // the canvas shows by then.
            if (!saved) {
                canvas.failed_to_save(saved.error(), "a canvas card's text", cx);
            }
            if (canvas.typed_saves_->answered(key)) {
                canvas.send_typed(key.first, key.second, cx);
            }
        },
        cx);
}

// Sends the waiting fields without their delay. The requests are returned unawaited, so the caller
// must hold them and deal with their results.
std::vector<vorn::Task<connection::RequestResult<api::canvas::Card>>> Canvas::send_typed_now(vorn::App& app)
{
    std::vector<vorn::Task<connection::RequestResult<api::canvas::Card>>> sends;
    for (auto const& key : typed_saves_->take_waiting()) {
        auto const* shown = card(key.first);
        if (!shown) {
            continue;
        }
        sends.push_back(connection::run(app, links_->connection(), [project = links_->project_id(), id = key.first, update = typed_update(*shown, key.second)](
                                                             api::Client const& client, std::string const& token) {
            return client.update_card(token, project, id, update);
        }));
    }
    return sends;
}

}  // namespace workspace::canvas
