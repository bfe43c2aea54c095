// Renaming the page in place.

#include "workspace/writing_view/title.h"

#include "theme/theme.h"
#include "ui/focus_events.h"
#include "ui/heading.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"
#include "workspace/titles.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::writing_view {

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;

namespace title {

// The width from which the page title takes its larger size.
constexpr float wide_window = 1281.0f;

// Shows the page title as a heading and lets it be renamed in place through a text field, both in
// the style chosen here from the window's width. The state in title_ goes from Showing to
// Renaming, then to Saving while the service answers, and back to Showing; a cancelled or
// unchanged rename skips Saving. A change of state is followed by show_title, which passes the
// title, the field and the confirming flag to the PageTitle entity. That entity keeps only what it
// draws and reports a click by emitting RenameAsked.
theme::TypeStyle page_title_style(float content_width)
{
    if (content_width >= wide_window) {
        return {3.0f, 500.0f, 1.2084f, -0.022f, theme::Face::Sans};
    }
    return {2.0f, 500.0f, 1.1875f, -0.02f, theme::Face::Sans};
}

void PageTitle::show(util::SharedString shown, std::optional<vorn::Entity<TextField>> field, bool confirming,
                     vorn::Context<PageTitle>& cx)
{
    // Two absent fields count as the same. Comparing presence first means field_ is dereferenced
    // only when both are there.
    bool const same_field = field.has_value() == field_.has_value() && (!field || field->entity_id() == field_->entity_id());
    // Nothing new to show means no notice, so the title isn't drawn again for an unchanged call.
    if (shown == shown_ && same_field && confirming == confirming_) {
        return;
    }
    shown_ = std::move(shown);
    field_ = std::move(field);
    confirming_ = confirming;
    cx.notify();
}

vorn::AnyElement PageTitle::render(vorn::Window& window, vorn::Context<PageTitle>& cx)
{
    // While a field is set it stands in for the heading, so there is no click target that could
    // ask for a second rename.
    if (field_) {
        return vorn::into_any_element(vorn::div().w_full().child(vorn::AnyView(*field_)));
    }
    auto const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();
    // A title still being confirmed by the service shows in the quieter colour.
    auto const colour = confirming_ ? palette.text_secondary : palette.text;
    // The width is read at each drawing, so the heading's size follows the window.
    auto shown = ui::heading(ui::type_style(vorn::div(), page_title_style(window.viewport_size().width.value), theme).id("page-title"),
                             shown_, 1)
                     .w_full()
                     .rounded(vorn::rems(0.375f))
                     .cursor_text()
                     .text_color(colour)
                     .child(util::SharedString(shown_))
                     .on_click(cx.listener<vorn::ClickEvent>([](PageTitle&, vorn::ClickEvent const&, vorn::Window&,
                                                               vorn::Context<PageTitle>& cx) { cx.emit(RenameAsked{}); }));
    return vorn::into_any_element(ui::vael_target::VaelTarget("editor.page-title", std::move(shown)).label("Rename the page"));
}

}  // namespace title

// Starts only from Showing. A call while a field is open or a save is under way is ignored, so
// typed text isn't lost and two renames don't overlap.
void WritingView::start_rename(vorn::Window& window, vorn::Context<WritingView>& cx)
{
    if (!std::holds_alternative<title::Showing>(title_)) {
        return;
    }
    auto const style = title::page_title_style(window.viewport_size().width.value);
    // The record's title, not the shown one: a rename still being confirmed is not built upon.
    auto field = cx.new_entity<TextField>([&](vorn::Context<TextField>& fcx) {
        TextField made = TextField(util::SharedString("Page title"), fcx).with_text(page_.title);
        made.type_style = style;
        return made;
    });
    auto events = cx.subscribe_in(field, window, [](WritingView& view, vorn::Entity<TextField> const&, TextFieldEvent const& event,
                                                    vorn::Window& window, vorn::Context<WritingView>& cx) {
        // Submitting saves and returns the focus to the page.
        if (event == TextFieldEvent::Submit) {
            view.finish_rename(true, window, cx);
        } else if (event == TextFieldEvent::Cancel) {
            // The state leaves Renaming before the focus moves, so the blur this causes finds
            // nothing to finish and can't save the cancelled text.
            view.title_ = title::Showing{};
            view.show_title(cx);
            view.focus_editor(window, cx);
            cx.notify();
        }
    });
    // A copy of the handle, needed because the field itself is moved into title_ below.
    auto const field_focus = cx.read_entity(field).focus_handle;
    // Deferred, so that the click that took the focus away is handled first.
    auto blurred = ui::focus_events::after_blur(field_focus, window, cx, [](WritingView& view, vorn::Window& window,
                                                                           vorn::Context<WritingView>& cx) {
        // Leaving the field saves as submitting does, but the focus stays where the writer put it.
        view.finish_rename(false, window, cx);
    });
    window.input()->focus(field_focus, cx);
    // The state owns the field and both subscriptions, so they live just as long as the renaming
    // does.
    title_ = title::Renaming{std::move(field), style, std::move(events), std::move(blurred)};
    show_title(cx);
    cx.notify();
}

void WritingView::finish_rename(bool refocus, vorn::Window& window, vorn::Context<WritingView>& cx)
{
    auto* renaming = std::get_if<title::Renaming>(&title_);
    // A submit moves the focus away and so can be followed by a blur. The second call stops here,
    // which keeps it to one request.
    if (renaming == nullptr) {
        return;
    }
    // Copied into a string of its own, because the field goes away when title_ changes.
    // Surrounding white space is dropped, so "  Novel " counts as "Novel".
    std::string const typed(util::utf8::trim_white_space(cx.read_entity(renaming->field).content.text.view()));
    // An empty or unchanged title ends the rename without a request, and the old title stays.
    if (typed.empty() || typed == page_.title) {
        title_ = title::Showing{};
        show_title(cx);
        if (refocus) {
            focus_editor(window, cx);
        }
        cx.notify();
        return;
    }
    // The typed title shows at once; the one it replaces is kept for a failure.
    auto previous = std::exchange(shown_title_, util::SharedString(typed));
    auto request = connection::run(cx, connection_, [page = page_.id, typed](api::Client const& client, std::string const& token) {
        return client.rename_page(token, page, typed);
    });
    // The task holds the view weakly, so a page can close while the service is still answering.
    auto task = cx.spawn([request = std::move(request), previous = std::move(previous)](
                             vorn::WeakEntity<WritingView> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto renamed = co_await std::move(request);
        auto alive = self.update(cx, [&](WritingView& view, vorn::Context<WritingView>& cx) {
            view.title_ = title::Showing{};
            if (renamed) {
                // What the service returned is shown, which need not be exactly what was typed.
                view.shown_title_ = workspace::shown_title(renamed->title);
                // The record is copied here before the event below moves it away.
                view.page_ = *renamed;
                cx.emit(WritingEvent{events::Renamed{std::move(*renamed)}});
            } else {
                util::log::warn(title::target, "renaming the page failed: {}", renamed.error());
                // An ended session is announced as well, and the old title still comes back below.
                if (renamed.error().session_ended()) {
                    cx.emit(WritingEvent{events::SessionEnded{}});
                }
                view.shown_title_ = previous;
            }
            view.show_title(cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(title::target, "the page closed while it was renamed");
        }
    });
    // Saving holds the task and keeps start_rename from opening another field until the answer
    // arrives.
    title_ = title::Saving{std::move(task)};
    show_title(cx);
    // Done after the state has become Saving, so the blur from moving the focus doesn't start a
    // second save.
    if (refocus) {
        focus_editor(window, cx);
    }
    cx.notify();
}

void WritingView::show_title(vorn::Context<WritingView>& cx)
{
    // The field is passed only while renaming; in the other states an empty one brings the heading
    // back.
    auto const* renaming = std::get_if<title::Renaming>(&title_);
    std::optional<vorn::Entity<TextField>> field;
    if (renaming != nullptr) {
        field = renaming->field;
    }
    // True only while a save is awaited, which gives the heading its quieter colour.
    bool const confirming = std::holds_alternative<title::Saving>(title_);
    cx.update_entity(page_title_, [&](title::PageTitle& shown, vorn::Context<title::PageTitle>& tcx) {
        shown.show(shown_title_, std::move(field), confirming, tcx);
    });
}

}  // namespace workspace::writing_view
