// Drawing the outline panel's foot.

#include "workspace/outline/footer.h"

#include <cmath>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/icon_button.h"
#include "ui/tooltip.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "workspace/outline/drafting.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/view.h"

namespace workspace::outline {

using vorn::rems;

namespace footer {

// Turns the story's readiness and the state of the two runs into the foot of the panel.
// Outline::render_footer gathers those values, footer_state decides from them which texts show and
// which buttons are disabled, and the rest of the render lays out the result. The decisions depend
// on nothing but the arguments, so they can be checked without a window. Clicks go back to the
// outline, which opens the settings, plans scenes or drafts pages.
FooterState footer_state(std::uint64_t readiness, bool planning, bool drafting, float progress)
{
    FooterState state;
    state.context_line = readiness < enough_story;
    // Planning is tested first, so a run in progress explains the disabled button even when
    // readiness is below enough_story. The context line does not depend on planning and can show
    // at the same time.
    if (planning) {
        state.regenerate_tooltip = "Generating scenes";
    } else if (readiness < enough_story) {
        state.regenerate_tooltip = needs_context;
    } else {
        state.regenerate_tooltip = "Regenerate scenes";
    }
    // Readiness equal to enough_story is sufficient, as the comparison is strict. A drafting run
    // does not disable regenerating.
    state.regenerate_disabled = planning || readiness < enough_story;
    // The percent is rounded to the nearest whole number, halves away from zero: 49.4 shows as 49%
    // and 49.5 as 50%. While only planning runs, the button is disabled but keeps its plain label.
    state.draft_label = drafting ? fmt::format("Drafting page... {}%", static_cast<long long>(std::lround(progress))) : std::string("Draft Page");
    // Low readiness does not block drafting; only a run of either kind does.
    state.draft_disabled = drafting || planning;
    return state;
}

// The container of the settings control: its tooltip only while the popover is closed.
vorn::Div settings_control(bool open)
{
    auto control = vorn::div().id("generation-settings-control");
    // The tooltip is left out while the popover is open, so the two do not appear over each other.
    if (!open) {
        control = std::move(control).tooltip(ui::tooltip::tooltip(util::SharedString::from_static("Settings")));
    }
    return control;
}

}  // namespace footer

vorn::AnyElement Outline::render_footer(vorn::Window& window, vorn::Context<Outline>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    view::Colours const colours = view::colours(theme.palette());
    auto const state = footer::footer_state(readiness(cx), planning_->running(), drafting_->running(), drafting_->progress());
    // One reading of the menu drives both the button's toggled look and the missing tooltip, so
    // they agree within a frame.
    bool const settings_open = menu_->open.has_value();

    auto column = vorn::div().flex().flex_col().gap(rems(0.5f));
    // The line is added before the toolbar row so that it sits above it. It states the need for
    // context, and its tooltip carries the longer advice.
    if (state.context_line) {
        column = std::move(column).child(ui::type_style(vorn::div(), theme::type_scale::small, theme)
                                             .id("story-context")
                                             .text_color(colours.text_secondary)
                                             .tooltip(ui::tooltip::tooltip(util::SharedString::from_static(context_advice)))
                                             .child(util::SharedString::from_static(needs_context)));
    }
    ui::icon_button::IconButton settings(vorn::ElementId("generation-settings"), util::SharedString::from_static("Generation settings"),
                                         ui::icon::IconName::GenerationSettings);
    settings.toggled = settings_open;
    settings.on_click = cx.listener<vorn::ClickEvent>(
        [](Outline& outline, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Outline>& cx) { outline.open_settings(window, cx); });
    // This label stays the same in every state; the reason the button is disabled is given by the
    // tooltip on the div around it.
    ui::icon_button::IconButton regenerate(vorn::ElementId("regenerate-scenes"), util::SharedString::from_static("Regenerate scenes"),
                                           ui::icon::IconName::RegenerateScenes);
    regenerate.disabled = state.regenerate_disabled;
    // The click passes true to plan_scenes and needs no check of its own, since the disabled flag
    // above already reflects readiness and a planning run.
    regenerate.on_click = cx.listener<vorn::ClickEvent>(
        [](Outline& outline, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Outline>& cx) { outline.plan_scenes(true, cx); });
    // Each icon button sits in its own container, which carries the tooltip. The settings
    // container also holds the anchor probe, beside the button, under the name
    // "outline-generation-settings".
    auto toolbar = vorn::div()
                       .id("outline-toolbar")
                       .flex()
                       .flex_row()
                       .items_center()
                       .gap(rems(0.125f))
                       .p(rems(0.125f))
                       .rounded(rems(0.5f))
                       .bg(theme.palette().surface_raised)
                       .shadow(theme.palette().shadow_card)
                       .child(footer::settings_control(settings_open)
                                  .child(anchors_->probe(util::SharedString::from_static("outline-generation-settings")))
                                  .child(ui::vael_target::VaelTarget("editor.outline.settings", std::move(settings).render(window, cx))
                                             .label(util::SharedString::from_static("Dari Vuzar generation settings"))))
                       .child(vorn::div()
                                  .id("regenerate-scenes-control")
                                  .tooltip(ui::tooltip::tooltip(util::SharedString::from_static(state.regenerate_tooltip)))
                                  .child(std::move(regenerate).render(window, cx)));
    ui::button::Button draft(vorn::ElementId("draft-page"), util::SharedString(state.draft_label));
    draft.size = ui::ControlSize::Small;
    draft.disabled = state.draft_disabled;
    draft.on_click = cx.listener<vorn::ClickEvent>(
        [](Outline& outline, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Outline>& cx) { outline.draft_pages(cx); });
    // The row pushes its two children apart, the toolbar to the start and the draft button to the
    // end.
    column = std::move(column).child(vorn::div()
                                         .flex()
                                         .flex_row()
                                         .items_center()
                                         .justify_between()
                                         .gap(rems(0.5f))
                                         .child(std::move(toolbar))
                                         .child(ui::vael_target::VaelTarget("editor.page_draft", std::move(draft).render(window, cx))
                                                    .label(util::SharedString::from_static("Draft a page from its outline"))));
    return vorn::into_any_element(std::move(column));
}

}  // namespace workspace::outline
