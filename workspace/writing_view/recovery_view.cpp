// The recovery screen: what was retained, the ways out, and each version's text to look at.

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/disclosure.h"
#include "ui/error_screen.h"
#include "ui/selectable/region.h"
#include "ui/selectable/text.h"
#include "ui/type_styled.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/elements/styled_text.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::writing_view {

namespace {

using recovery_screen::Source;
using ui::button::Button;
using ui::button::ButtonVariant;

// Turns a callable taking view, window and context into a click handler, so the buttons and
// disclosures below can name a view method without spelling out the event they ignore. The
// callable runs on a click, not while the screen is drawn.
template <typename F>
ui::press::ClickHandler on_view(vorn::Context<WritingView>& cx, F f)
{
    // The callable is moved into the handler, which outlives this call; anything it captures must
    // therefore be held by value, as the source is in render_source.
    return cx.listener<vorn::ClickEvent>(
        [f = std::move(f)](WritingView& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<WritingView>& cx) {
            f(view, window, cx);
        });
}

// Fills in a button's fields in one expression so that the result can be passed straight to a
// child call.
Button button(vorn::ElementId id, util::SharedString label, ButtonVariant variant, bool disabled, ui::press::ClickHandler click)
{
    Button made(std::move(id), std::move(label));
    made.variant = variant;
    made.disabled = disabled;
    made.on_click = std::move(click);
    return made;
}

// True only when an operation is under way and it is of kind P. An empty optional and another kind
// both give false, so a caller that needs to know whether anything runs has to test the optional
// itself.
template <typename P>
bool pending_is(std::optional<recovery_screen::Pending> const& pending)
{
    return pending && std::holds_alternative<P>(*pending);
}

}  // namespace

Button recovery_screen::back_to_projects(bool disabled, ui::press::ClickHandler click)
{
    return button("back-to-projects", "Back to Projects", ButtonVariant::Secondary, disabled, std::move(click));
}

// Draws one version's text under a disclosure. Whether it is open is not kept in the element: it
// is read from the screen's sources at each draw, and a toggle only asks the view to change that
// list through toggle_source.
vorn::AnyElement WritingView::render_source(recovery_screen::RecoveryScreen const& screen, Source source,
                                            util::SharedString label, vorn::Context<WritingView>& cx)
{
    auto const id = recovery_screen::source_id(source);
    ui::disclosure::Disclosure disclosure(vorn::ElementId(util::SharedString(id)), std::move(label));
    disclosure.on_toggle = on_view(cx, [source](WritingView& view, vorn::Window&, vorn::Context<WritingView>& cx) {
        view.toggle_source(source, cx);
    });
    // Searches the pairs by their first member. Reaching the end means the disclosure is closed,
    // so the iterator may be dereferenced only inside the open branch below.
    auto const open = std::ranges::find(screen.sources, source, &std::pair<Source, util::SharedString>::first);
    disclosure.open = open != screen.sources.end();
    // The text element is built only while the disclosure is open, from the text stored beside the
    // source, so a closed version costs no layout however long it is.
    if (disclosure.open) {
        auto const& theme = theme::ActiveTheme::theme(cx);
        auto text = ui::type_style(vorn::div(), theme::type_scale::body, theme)
                        .id(vorn::ElementId(util::SharedString(std::string(id) + "-text")))
                        .w_full()
                        .min_w(vorn::px(0))
                        // Source reads line by line from the left, unlike the centred screen around it.
                        .text_left()
                        .child(ui::selectable::text::SelectableText(vorn::StyledText(open->second)));
        // The child call consumes the disclosure and hands it back, so the result has to be
        // assigned again. The region around the text is what the selectable text sits in.
        disclosure = std::move(disclosure).child(
            ui::selectable::region::Selectable(std::nullopt, vorn::into_any_element(std::move(text))));
    }
    return vorn::into_any_element(std::move(disclosure));
}

// Builds the screen from what was retained. An unloaded page offers a retry and whatever texts
// exist; kept versions offer the download and the saved version, and a conflict adds recovering as
// a new page. The last problem and notice follow in both cases.
vorn::AnyElement WritingView::render_recovery(recovery_screen::RecoveryScreen const& screen, vorn::Window&,
                                              vorn::Context<WritingView>& cx)
{
    auto const& palette = theme::ActiveTheme::theme(cx).palette();
    // True for any operation under way, whichever kind. The kept versions' buttons are disabled by
    // it, while the two progress labels look at the exact kind.
    bool const pending = screen.pending.has_value();
    // Passes false for disabled, so the download stays usable during any pending operation. Both
    // branches use the same element id, which is fine because only one of them is drawn.
    auto download = [&](util::SharedString label) {
        return button("download-recovery", label, ButtonVariant::Secondary, false,
                      on_view(cx, [](WritingView& view, vorn::Window&, vorn::Context<WritingView>& cx) { view.download_recovery(cx); }));
    };
    // The caller decides about disabling: an unloaded page can be left even while it retries, but
    // with kept versions leaving waits for the pending operation.
    auto back = [&](bool disabled) {
        return recovery_screen::back_to_projects(disabled, on_view(cx, [](WritingView&, vorn::Window&, vorn::Context<WritingView>& cx) {
                                                     cx.emit(WritingEvent{events::BackToProjects{}});
                                                 }));
    };

    auto error_screen = [](util::SharedString title, util::SharedString message) {
        return ui::error_screen::ErrorScreen("page-recovery", std::move(title), std::move(message));
    };
    // Empty until one of the branches below emplaces a screen with its own title and message. Each
    // path does so before the first dereference, and a new path must do the same.
    std::optional<ui::error_screen::ErrorScreen> shown;
    if (auto const* unloaded = std::get_if<recovery_screen::Unloaded>(&screen.retained)) {
        bool const retrying = pending_is<recovery_screen::Retrying>(screen.pending);
        shown.emplace(error_screen("This page needs recovery", unloaded->problem));
        *shown = std::move(*shown).child(button("retry-loading", retrying ? util::SharedString("Retrying…") : util::SharedString("Retry loading"), ButtonVariant::Primary,
                                                retrying, on_view(cx, [](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
                                                    view.retry_loading(window, cx);
                                                })));
        // Offered when at least one text was retained. A page that could not be read and has no
        // kept draft shows only the retry and the way back, since a file would hold no version of
        // it.
        if (unloaded->original || unloaded->kept) {
            *shown = std::move(*shown).child(download("Download recovery file"));
        }
        *shown = std::move(*shown).child(back(false));
        if (unloaded->original) {
            *shown = std::move(*shown).child(render_source(screen, Source::StoredContent, "View original stored content", cx));
        }
        if (unloaded->kept) {
            *shown = std::move(*shown).child(render_source(screen, Source::LocalDraft, "View local draft", cx));
        }
    } else {
        // Retained has two alternatives and the first was ruled out above, so this get cannot
        // throw.
        auto const& versions = std::get<recovery_screen::KeptVersions>(screen.retained);
        bool const conflict = std::holds_alternative<recovery_screen::Conflict>(versions.kept);
        if (conflict) {
            shown.emplace(error_screen("Two versions of this page are available",
                                       "This computer has unsaved writing based on a different saved version. Recover it as a separate page to keep both versions."));
            // Label and disabling are decided separately: while the saved version is being taken
            // the button is disabled but still reads "Recover as a new page", and it changes to
            // "Recovering…" only for its own operation.
            bool const recovering = pending_is<recovery_screen::Recovering>(screen.pending);
            *shown = std::move(*shown).child(button("recover-as-page", recovering ? util::SharedString("Recovering…") : util::SharedString("Recover as a new page"),
                                                    ButtonVariant::Primary, pending,
                                                    on_view(cx, [](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
                                                        view.recover_as_page(window, cx);
                                                    })));
        } else {
            // The kept content is not a document here, so there is nothing to make a page from and
            // no recover button; the draft can still be viewed as text and downloaded.
            shown.emplace(error_screen("Your draft on this computer needs recovery",
                                       "The draft kept on this computer could not be read safely. It has been retained for download alongside the saved page."));
        }
        *shown = std::move(*shown)
                     .child(download("Download both versions"))
                     .child(button("use-saved-version", "Use saved version", ButtonVariant::Ghost, pending,
                                   on_view(cx, [](WritingView& view, vorn::Window& window, vorn::Context<WritingView>& cx) {
                                       view.use_saved_version(window, cx);
                                   })))
                     .child(back(pending))
                     .child(render_source(screen, Source::LocalDraft, "View local draft", cx))
                     .child(render_source(screen, Source::SavedVersion, "View saved version", cx));
    }
    // Problem and notice are independent, so a failed action and a finished download can be shown
    // together, the problem first.
    if (screen.problem) {
        *shown = std::move(*shown).child(vorn::div().id("recovery-problem").text_color(palette.danger_text).child(util::SharedString(*screen.problem)));
    }
    if (screen.notice) {
        *shown = std::move(*shown).child(vorn::div().id("recovery-saved").text_color(palette.text_secondary).child(util::SharedString(*screen.notice)));
    }
    return vorn::into_any_element(std::move(*shown));
}

}  // namespace workspace::writing_view
