// The header above the page.

#include "workspace/writing_view/header.h"

#include <memory>

#include <fmt/format.h>

#include "theme/theme.h"
#include "theme/type_scale.h"
#include "ui/chrome_button.h"
#include "ui/heading.h"
#include "ui/shimmer.h"
#include "ui/tooltip.h"
#include "ui/vael_target.h"
#include "ui/type_styled.h"
#include "vorn/element/kept_element.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"

namespace workspace::writing_view::header {

// Builds the strip above the page: breadcrumb, status, word count and buttons. Checks and the save
// are reported side by side, so a running check and a running save give two entries, while an
// edited page waiting to be saved adds none. "Saved" appears just while flashing and with no
// checks running. The band uses such a list twice, as spoken text and as the elements from
// save_status, and it keeps the button row apart from the rest so that a new word count need not
// redraw it.
std::vector<Status> statuses(bool checks_running, autosave::Status const& save, bool flashing)
{
    std::vector<Status> shown;
    if (checks_running) {
        shown.push_back({Status::Kind::InProgress, "Running checks"});
    }
    if (auto const* failed = std::get_if<autosave::Failed>(&save)) {
        shown.push_back({Status::Kind::Failed, "Save failed", failed->message});
    } else if (auto const* stopped = std::get_if<autosave::Stopped>(&save)) {
        shown.push_back({Status::Kind::Failed, "Save failed", stopped->message});
    } else if (std::holds_alternative<autosave::Saving>(save)) {
        shown.push_back({Status::Kind::InProgress, "Saving"});
    } else if (std::holds_alternative<autosave::Saved>(save) && flashing && !checks_running) {
        shown.push_back({Status::Kind::Done, "Saved"});
    }
    return shown;
}

std::vector<vorn::AnyElement> save_status(std::vector<Status> const& statuses, vorn::App& app)
{
    auto const& palette = theme::ActiveTheme::theme(app).palette();
    std::vector<vorn::AnyElement> drawn;
    drawn.reserve(statuses.size());
    for (auto const& status : statuses) {
        // The text serves as the element's id, so two entries in one row must not share a text.
        // The list built above holds to this: it has at most one entry for the checks and one for
        // the save.
        vorn::ElementId const id(status.text);
        switch (status.kind) {
        case Status::Kind::InProgress:
            drawn.push_back(vorn::into_any_element(
                ui::shimmer::Shimmer(id, status.text, palette.text_secondary, theme::type_scale::body)));
            break;
        case Status::Kind::Done:
            drawn.push_back(vorn::into_any_element(vorn::div().id(id).text_color(palette.text_secondary).child(util::SharedString(status.text))));
            break;
        case Status::Kind::Failed: {
            auto failed = vorn::div().id(id).text_color(palette.danger_text).child(util::SharedString(status.text));
            // A failure without a message gets no tooltip, rather than an empty one.
            if (!status.reason.empty()) {
                failed = std::move(failed).tooltip(ui::tooltip::tooltip(status.reason));
            }
            drawn.push_back(vorn::into_any_element(std::move(failed)));
            break;
        }
        }
    }
    return drawn;
}

util::SharedString word_count(std::size_t words)
{
    // One is the sole singular; zero falls through and reads "0 words".
    if (words == 1) {
        return "1 word";
    }
    return util::SharedString(fmt::format("{} words", words));
}

float closed_inset(float rem)
{
    // The sidebar's width at the window's edge, the window buttons (three chrome buttons and the
    // gaps between them) and a little air, less the border the sidebar no longer draws.
    constexpr float chrome_button = 1.75f;
    constexpr float chrome_gap = 0.375f;
    // The terms add up to 12.5 rem: 6.5 for the first four, 5.25 for the buttons and 0.75 for the
    // gaps. At 16 pixels to the rem that is 200, less 3, so 197 pixels.
    return (1.0f + 4.0f + 1.25f + 0.25f + 3 * chrome_button + 2 * chrome_gap) * rem - 3.0f;
}

float end_inset(float rem, WindowButtonsReach const* reach)
{
    constexpr float own = 0.375f;
    // The band's own inset is added to the reach, not replaced by it: at 16 pixels to the rem, a
    // reach of 8 gives 134 pixels. A null or zero reach leaves 6.
    return (reach != nullptr && reach->rems > 0 ? reach->rems + own : own) * rem;
}

namespace {

// A small chrome button's side and the gap between the buttons, in rems.
constexpr float button_side = 1.75f;
constexpr float button_gap = 0.375f;

// Three sides and two gaps make 6 rem by 1.75. The drawn row and the style given to the kept
// element both come from here, so their sizes agree; a fourth button would have to change this
// sum.
vorn::Div buttons_box(vorn::Div row) { return std::move(row).flex_none().w(vorn::rems(3 * button_side + 2 * button_gap)).h(vorn::rems(button_side)); }

vorn::AnyElement buttons_row(Buttons buttons)
{
    ui::chrome_button::ChromeButton outline("toggle-outline",
                                            buttons.outline_shown ? util::SharedString("Hide outline") : util::SharedString("Show outline"),
                                            ui::icon::IconName::Outline);
    outline.size = ui::ControlSize::Small;
    outline.on_content = true;
    outline.selected = buttons.outline_shown;
    outline.pressed = buttons.outline_shown;
    outline.on_click = std::move(buttons.on_outline);
    // The outline button goes by another target name while the outline is shown and carries its
    // label just while it is hidden. Chat and options keep one name and pass their state through
    // on.
    auto outline_target = buttons.outline_shown
                              ? ui::vael_target::VaelTarget("editor.outline.open", std::move(outline))
                              : ui::vael_target::VaelTarget("editor.outline", std::move(outline)).label("Open the page outline");

    ui::chrome_button::ChromeButton chat("toggle-chat", "Chat", ui::icon::IconName::Chat);
    chat.size = ui::ControlSize::Small;
    chat.on_content = true;
    chat.selected = buttons.chat_shown;
    chat.pressed = buttons.chat_shown;
    chat.on_click = std::move(buttons.on_chat);

    ui::chrome_button::ChromeButton options("page-options", "Page options", ui::icon::IconName::Dots);
    options.size = ui::ControlSize::Small;
    options.on_content = true;
    options.selected = buttons.options_open;
    // This button opens a menu, so its state goes to expanded where the two toggles set pressed.
    options.expanded = buttons.options_open;
    options.on_click = std::move(buttons.on_options);

    return vorn::into_any_element(
        buttons_box(vorn::div())
            .flex()
            .flex_row()
            .items_center()
            .gap(vorn::rems(button_gap))
            .child(std::move(outline_target))
            .child(ui::vael_target::VaelTarget("editor.chat", std::move(chat)).label("Open project chat").on(buttons.chat_shown))
            .child(ui::vael_target::VaelTarget("editor.options", std::move(options))
                       .label("Open editor options")
                       .on(buttons.options_open)));
}

// Every key rebuilds the band for its word count; the buttons stay as they were drawn until what
// they show changes, so they are kept under a key of that. The probe over the options button, the
// last of the row, stays outside: it records the button's place every frame, also where a copy of
// the row moved, so the menu lines up with the button.
vorn::AnyElement kept_buttons(Buttons buttons)
{
    // The three flags print as words, such as "truefalsefalse", so each combination has its own
    // key. Whatever else the row comes to show must join the key, or the kept drawing would go on
    // showing the old look.
    std::string key = fmt::format("{}{}{}", buttons.outline_shown, buttons.chat_shown, buttons.options_open);
    // Taken out first, because buttons is moved into the closure below while the probe still needs
    // the anchors.
    ui::anchors::Anchors const anchors = buttons.anchors;
    auto style = std::make_shared<vorn::StyleRefinement const>(buttons_box(vorn::div()).style());
    // The outer box is relative so that the probe's zero offsets count from the row: a square of
    // one button side at the top right lies exactly over the options button. The builder passes
    // buttons_row a copy, so its callbacks are still there when the row has to be drawn again.
    return vorn::into_any_element(
        vorn::div()
            .relative()
            .flex_none()
            .child(vorn::kept_element(vorn::ElementId("page-buttons"), std::move(key), std::move(style),
                                      [buttons = std::move(buttons)](vorn::Window&, vorn::App&) { return buttons_row(buttons); }))
            .child(vorn::div()
                       .absolute()
                       .top(vorn::px(0))
                       .right(vorn::px(0))
                       .w(vorn::rems(button_side))
                       .h(vorn::rems(button_side))
                       .child(anchors.probe(util::SharedString(options_anchor)))));
}

}  // namespace

vorn::Div band(Shown shown, vorn::App& app)
{
    auto const& theme = theme::ActiveTheme::theme(app);
    auto const& palette = theme.palette();
    // Each title is needed twice, as the spoken label and as the drawn child. The child takes the
    // one in shown by move, so the label uses this copy.
    util::SharedString const project_title = shown.project_title;
    util::SharedString const page_title = shown.page_title;
    // The breadcrumb takes the width the right-hand group leaves over. The project title may fill
    // at most half of it, and the zero minimum widths let the page title shrink below its text and
    // end in an ellipsis instead of pushing the buttons out.
    auto breadcrumb = vorn::div()
                          .id("breadcrumb")
                          .role(vorn::A11yRole::Navigation)
                          .aria_label("Breadcrumb")
                          .flex()
                          .flex_row()
                          .flex_1()
                          .min_w(vorn::px(0))
                          .items_center()
                          .gap(vorn::rems(0.5f))
                          .child(vorn::div()
                                     .id("breadcrumb-project")
                                     .role(vorn::A11yRole::Label)
                                     .aria_label(project_title)
                                     .flex_none()
                                     .max_w(vorn::relative(0.5f))
                                     .overflow_hidden()
                                     .whitespace_nowrap()
                                     .text_ellipsis()
                                     .text_color(palette.text_secondary)
                                     .child(std::move(shown.project_title)))
                          .child(vorn::div().flex_none().text_color(palette.text_secondary).child("/"))
                          .child(vorn::div()
                                     .id("breadcrumb-page")
                                     .role(vorn::A11yRole::Label)
                                     .aria_label(page_title)
                                     .min_w(vorn::px(0))
                                     .overflow_hidden()
                                     .whitespace_nowrap()
                                     .text_ellipsis()
                                     .text_color(palette.text)
                                     .child(std::move(shown.page_title)));

    // Texts are joined with commas and reasons with spaces, so running checks beside a failed save
    // are spoken as "Running checks, Save failed", with the save's message as the reason.
    std::string spoken;
    std::string reasons;
    for (Status const& status : shown.statuses) {
        spoken += spoken.empty() ? "" : ", ";
        spoken += status.text.view();
        if (!status.reason.empty()) {
            reasons += reasons.empty() ? "" : " ";
            reasons += status.reason.view();
        }
    }
    // The row is built even when there is no status, with an empty spoken text, so the element
    // stays in place from frame to frame and a status that appears later changes its text.
    auto status_row = ui::status(vorn::div().id("save-status"), util::SharedString(spoken)).flex().flex_row().flex_none().items_center().gap(vorn::rems(0.5f));
    if (!reasons.empty()) {
        // Read with the status, so a screen reader hears why the page is not saved.
        status_row = std::move(status_row).aria([&](vorn::AriaProperties& aria) { aria.description = util::SharedString(reasons); });
    }
    // The margin depends on there being a status, since an empty row would otherwise leave a gap
    // before the word count.
    if (!shown.statuses.empty()) {
        status_row = std::move(status_row).mr(vorn::rems(0.75f));
    }
    auto right = vorn::div().flex().flex_row().flex_none().items_center().child(
        std::move(status_row).children(save_status(shown.statuses, app)));
    if (shown.word_count) {
        right = std::move(right).child(std::move(*shown.word_count));
    }
    // The divider belongs to the buttons: without them neither is drawn, and the word count or
    // status ends the band.
    if (shown.buttons) {
        right = std::move(right)
                    .child(vorn::div().w(vorn::px(1)).h(vorn::rems(0.75f)).ml(vorn::rems(1.0f)).mr(vorn::rems(1.0f)).rounded_full().bg(palette.border))
                    .child(kept_buttons(std::move(*shown.buttons)));
    }
    // Paddings handed in are pixels already scaled by the caller, while the fallbacks are in rems
    // and follow the text size. The fallback at the end equals what end_inset gives without a
    // reach.
    auto const left = shown.left_padding ? vorn::DefiniteLength(vorn::px(*shown.left_padding)) : vorn::DefiniteLength(vorn::rems(1.0f));
    auto const end = shown.right_padding ? vorn::DefiniteLength(vorn::px(*shown.right_padding)) : vorn::DefiniteLength(vorn::rems(0.375f));

    // The height is fixed and the band does not shrink, so long titles cannot change where the
    // page below begins.
    return ui::type_style(vorn::div()
                              .flex()
                              .flex_row()
                              .flex_none()
                              .items_center()
                              .h(vorn::rems(band_height_rem))
                              .pl(left)
                              .pr(end)
                              .gap(vorn::rems(1.0f))
                              .border_b(vorn::px(1))
                              .border_color(palette.border_subtle),
                          theme::type_scale::body, theme)
        .child(std::move(breadcrumb))
        .child(std::move(right));
}

}  // namespace workspace::writing_view::header
