// The start cards and the project list's problem on the library home.

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/button.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "workspace/home/home.h"
#include "workspace/home/text.h"
#include "workspace/menus/transfers_lock.h"

namespace workspace::home {

namespace {

using vorn::px;
using vorn::rems;

// Builds the block that reports a failed project list and the pair of cards that offer a way to
// begin writing. Both cards come from start_action, which draws and labels a card but gives it no
// press; render_start_writing attaches the presses through pressed_does. Nothing is kept between
// calls: texts, flags and actions arrive as arguments, colours come from the active theme, and the
// click closures own their copies of the actions.
constexpr std::string_view kept_sentence = "Showing your library as this computer last kept it.";

// Runs `action` on a primary press of `element`.
vorn::Div pressed_does(vorn::Div element, Action action)
{
    // The closure owns the action, so the element can outlive the handlers it was copied from. The
    // action must hold a function: calling an empty std::function throws at the press.
    return std::move(element).on_click(
        [action = std::move(action)](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) { action(window, app); });
}

}  // namespace

vorn::AnyElement render_projects_problem(util::SharedString message, bool showing_kept, Action retry, vorn::Window& window,
                                         vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    // The label joins both sentences into one text, the kept one first, in the order the children
    // below show them. It reads the message here, before the message is moved into its own child;
    // moving it earlier could leave the label without it.
    vorn::Div block = ui::type_style(vorn::div()
                                         .id("projects-failed")
                                         .role(vorn::A11yRole::Label)
                                         .aria_label(util::SharedString(
                                             showing_kept ? std::string(kept_sentence) + " " + std::string(message.view()) : std::string(message.view())))
                                         .flex()
                                         .flex_col()
                                         .items_start()
                                         .gap(rems(0.5f))
                                         .mb(rems(1.5f)),
                                     theme::type_scale::body, theme);
    // Without a kept library this line is left out and the message stands alone, in the label as
    // on screen.
    if (showing_kept) {
        block = std::move(block).child(vorn::div()
                                           .text_color(theme.palette().text_secondary)
                                           .child(util::SharedString(kept_sentence)));
    }
    ui::button::Button button(vorn::ElementId("retry-projects"), util::SharedString("Retry"));
    // Last use of retry, so it is moved into the closure; as with the cards, it must not be empty.
    button.on_click = [retry = std::move(retry)](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) { retry(window, app); };
    return vorn::into_any_element(std::move(block)
                                      .child(vorn::div().text_color(theme.palette().danger_text).child(std::move(message)))
                                      .child(std::move(button).render(window, app)));
}

vorn::Div start_action(std::string_view id, ui::icon::IconName icon, std::string_view title, std::string_view description,
                       std::optional<util::SharedString> notice, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& p = theme.palette();
    // The same palette entry plays two parts: surface_secondary is the resting colour in the light
    // theme and the hover colour in the dark one, where the card rests on surface_raised.
    vorn::Hsla const surface = theme.is_dark ? p.surface_raised : p.surface_secondary;
    vorn::Hsla const hovered = theme.is_dark ? p.surface_secondary : p.selection;
    // A notice is joined to the title with a dash, so "Import manuscript" with the notice "Locked"
    // would be announced as "Import manuscript — Locked". The description is not part of the
    // label.
    std::string label(title);
    if (notice) {
        label += " \u2014 ";
        label += notice->view();
    }
    // Cards in one row grow by equal shares through flex_1. The zero minimum width, here and on
    // the text column, lets them become narrower than their text; a flex item's automatic minimum
    // would otherwise let a long description push the row wider.
    vorn::Div card = vorn::div()
                         .id(vorn::ElementId(util::SharedString(id)))
                         .role(vorn::A11yRole::Button)
                         .aria_label(util::SharedString(label))
                         .flex()
                         .flex_row()
                         .flex_1()
                         .items_center()
                         .min_w(px(0.0f))
                         .min_h(rems(6.0f))
                         .p(rems(1.25f))
                         .gap(rems(1.0f))
                         .rounded(rems(0.75f))
                         .bg(surface)
                         .hover([&](vorn::StyleRefinement s) {
                             s.background = vorn::solid_background(hovered);
                             return s;
                         })
                         .cursor_pointer()
                         .child(ui::icon::Icon{icon, 1.0f, p.text})
                         .child(vorn::div()
                                    .flex()
                                    .flex_col()
                                    .gap(rems(0.25f))
                                    .min_w(px(0.0f))
                                    .child(text_style(vorn::div(), theme, 500.0f, rems(0.9375f), vorn::relative(1.3334f), -0.006f)
                                               .text_color(p.text)
                                               .child(util::SharedString(title)))
                                    .child(text_style(vorn::div(), theme, 400.0f, rems(0.8125f), vorn::relative(1.3847f), 0.0f)
                                               .text_color(p.text_secondary)
                                               .child(util::SharedString(description))));
    // The automatic left margin takes up the row's free space and so puts the lock at the card's
    // far end; flex_none keeps it from shrinking when the text is long.
    if (notice) {
        // The notice itself is heard, not shown: the lock marks the card, and its press explains.
        card = std::move(card).child(
            vorn::div().ml(vorn::auto_length).flex_none().child(ui::icon::Icon{ui::icon::IconName::TransferLock, 0.875f, p.text_muted}));
    }
    return card;
}

vorn::AnyElement render_start_writing(bool transfers_available, HomeHandlers const& handlers, vorn::App& app)
{
    // This card never carries a notice: starting a project does not depend on transfers.
    auto new_project = pressed_does(start_action("start-new-project", ui::icon::IconName::Plus, "New project",
                                                 "Your writing will appear here.", std::nullopt, app),
                                    handlers.new_project);
    // Stays empty while transfers are available, which leaves both the lock and the longer label
    // off the import card.
    std::optional<util::SharedString> notice;
    if (!transfers_available) {
        notice = util::SharedString(menus::transfers_notice);
    }
    // The handler is attached whether or not transfers are available, so import_manuscript is also
    // called from a locked card and has to deal with that case itself.
    auto import = pressed_does(start_action("start-import", ui::icon::IconName::DocumentImport, "Import manuscript",
                                            "Bring in a DOCX, Markdown, or text file.", std::move(notice), app),
                               handlers.import_manuscript);
    // section returns a titled column that is still open, and the row of cards becomes its next
    // child. The new-project card is wrapped as a named target after its press is attached, so the
    // wrapper holds the finished card.
    return vorn::into_any_element(section("Start writing", app)
                                      .child(vorn::div()
                                                 .flex()
                                                 .flex_row()
                                                 .gap(rems(1.0f))
                                                 .child(ui::vael_target::VaelTarget("library.create_project_card", std::move(new_project))
                                                            .label(util::SharedString("Create a new project")))
                                                 .child(std::move(import))));
}

}  // namespace workspace::home
