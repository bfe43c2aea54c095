// The choice menus of the Base style and Length rows, and the Characteristics row's leanings.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/popup_opening.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/text.h"
#include "ui/focus.h"
#include "ui/context_menu.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "workspace/ai_settings/catalog.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/voice/model_picker.h"
#include "workspace/settings/voice/actions.h"
#include "workspace/settings/voice/voice.h"

namespace workspace::settings::voice {

namespace {

using ai_settings::BaseStyle;
using ai_settings::Feature;
using ai_settings::LengthPreset;
using util::SharedString;
using vorn::px;
using vorn::rems;

// There is no default case, so a compiler that warns about unhandled enumerators can point at a
// style added without its text.
std::string_view description(BaseStyle style)
{
    switch (style) {
    case BaseStyle::Default: return "Balanced and adaptive";
    case BaseStyle::Literary: return "Layered and evocative";
    case BaseStyle::Commercial: return "Fast and punchy";
    case BaseStyle::Lyrical: return "Poetic and sensory";
    case BaseStyle::Minimalist: return "Spare and precise";
    }
    // Reached for a value that none of the enumerators names; the entry would then have an empty
    // description.
    return "";
}

std::string_view description(LengthPreset length)
{
    switch (length) {
    case LengthPreset::Short: return "Shortest, most surgical insertions.";
    case LengthPreset::Default: return "Balanced insertion length for most vevuz uvorads.";
    case LengthPreset::Long: return "Broader insertions when a fuller beat is appropriate.";
    }
    return "";
}

// Copies the characters into an owned string, so the result does not depend on how long the viewed
// text lives.
SharedString menu_text(std::string_view s) { return SharedString(std::string(s)); }

// A popup arrives from slightly small, transparent and 2 px low.
ui::motion::Pose entering(ui::motion::Origin origin) { return {0.0f, 0.95f, 2.0f, origin}; }

}  // namespace

// Opens the choices of one row below that row's anchor. Nothing opens while the anchor has no
// recorded bounds or the settings are not loaded, because the bounds give the place and the
// settings give the checked entry. Model rows take their own path, as their popup is a picker and
// not a context menu.
void Voice::open_choices(VoiceMenu menu, vorn::Window& window, vorn::Context<Voice>& cx)
{
    if (menu.row == RowKind::Model) {
        open_model_picker(menu.feature, window, cx);
        return;
    }
    auto const bounds = anchors_.get(anchor_of(menu));
    if (!bounds) {
        return;
    }
    Shown const now = shown(cx);
    auto const* loaded = std::get_if<shown::Loaded>(&now);
    if (!loaded) {
        return;
    }
    // Copied out of the local state, because the function that builds the entries captures the
    // settings by value and then needs nothing from this call's locals.
    ai_settings::AiSettings const settings = loaded->settings;
    vorn::FocusHandle const opener = focus_handle;
    open_popup(menu, ui::menu_slot::Placement::below(*bounds), entering(ui::motion::Origin::Top),
               [&](vorn::Window& window, vorn::Context<Voice>& cx) {
                   return ui::context_menu::ContextMenu::make(
                       opener, window, cx, [menu, settings](ui::context_menu::ContextMenu built, vorn::Window&, vorn::App&) {
                           built = std::move(built).width(13.75f);
                           // Length belongs to one feature here: the checked preset comes from
                           // vevuz_uvorad whatever menu.feature says, and ChooseLength carries no
                           // feature.
                           if (menu.row == RowKind::Length) {
                               for (auto const preset : ai_settings::length_presets) {
                                   // Each entry joins the label, whether it is the current preset,
                                   // and the action that choose_length takes.
                                   built = std::move(built)
                                               .option(menu_text(ai_settings::label(preset)), preset == settings.vevuz_uvorad.length_preset,
                                                       ChooseLength(preset))
                                               .description(menu_text(description(preset)));
                               }
                               return built;
                           }
                           // Model rows left at the top and Length rows have returned, so what
                           // remains is treated as a base style row.
                           bool const caret = menu.feature == Feature::VevuzUvorad;
                           built = std::move(built).wrap(ui::vael_target::mark(
                               caret ? "settings.voice.vevuz-uvorad.style.options" : "settings.voice.dari-vuzar.style.options",
                               caret ? SharedString::from_static("Vevuz Uvorad base style choices")
                                     : SharedString::from_static("Dari Vuzar base style choices")));
                           for (auto const style : ai_settings::base_styles) {
                               // Here the feature travels in the action, because both features
                               // have a base style and choose_base_style must know which one to
                               // change.
                               built = std::move(built)
                                           .option(menu_text(ai_settings::label(style)), style == settings.base_style(menu.feature),
                                                   ChooseBaseStyle(menu.feature, style))
                                           .description(menu_text(description(style)));
                           }
                           return built;
                       });
               },
               window, cx);
}

// Dismisses an open Base style or Length menu after a choice. With no popup open, or with the
// model picker open, it does nothing; the picker asks for its own dismissal in
// ModelPicker::choose.
void Voice::close_choices(vorn::Window& window, vorn::Context<Voice>& cx)
{
    auto const& open = menu_slot_.open;
    // The view is held without its type, and the handle made below assumes a ContextMenu, so the
    // entity's type is compared before the conversion.
    if (!open || open->owner.row == RowKind::Model || open->view.entity().entity_type() != vorn::TypeId::of<ui::context_menu::ContextMenu>()) {
        return;
    }
    // Checked entries keep a menu open for another choice; these menus hold one choice each.
    vorn::Entity<ui::context_menu::ContextMenu>(open->view.entity()).update(cx, [&](ui::context_menu::ContextMenu& menu, vorn::Context<ui::context_menu::ContextMenu>& c) {
        menu.dismiss(window, c);
    });
}

// Opens the model picker for a feature and turns its choice into a settings change. It works in a
// fixed order: check the data, place the popup, build the picker, focus its filter, then subscribe
// to its choice.
void Voice::open_model_picker(Feature feature, vorn::Window& window, vorn::Context<Voice>& cx)
{
    VoiceMenu const menu{RowKind::Model, feature};
    auto bounds = anchors_.get(anchor_of(menu));
    Shown const now = shown(cx);
    auto const* loaded = std::get_if<shown::Loaded>(&now);
    // The settings give the selected model, the catalog gives the list and the anchor gives the
    // place, so without any one of them there is nothing to open.
    if (!loaded || !bounds || !catalog.catalog) {
        return;
    }
    auto const* entry = ai_settings::find_feature(*catalog.catalog, feature == Feature::VevuzUvorad
                                                                         ? api::model_catalog::FeatureId::vevuz_uvorad
                                                                         : api::model_catalog::FeatureId::dari_vuzar);
    if (!entry) {
        return;
    }
    // Near the window's right edge the picker opens toward the left, its preview beside the list.
    bool const opens_left = bounds->origin.x.value + model_picker::width_px > window.viewport_size().width.value - 8.0f;
    if (opens_left) {
        // The shift equals the preview's 256 px less the 6 px by which it overlaps the list, since
        // the preview now stands on the left. An anchor at 900 puts the picker at 650.
        bounds->origin.x = vorn::px(bounds->origin.x.value - 250.0f);
    }
    // An empty key means no model is selected; it becomes nullopt below, and then no row is
    // highlighted.
    std::string const selected = effective_model(feature, loaded->settings);
    // A copy, because the picker takes the vector by move and the catalog must keep its own.
    auto models = entry->models;
    // Filled by the function that builds the view, so it tells afterwards whether open_popup
    // really made a picker.
    std::optional<vorn::Entity<model_picker::ModelPicker>> made;
    open_popup(menu, ui::menu_slot::Placement::below(*bounds), entering(ui::motion::Origin::TopLeft),
               [&](vorn::Window& window, vorn::Context<Voice>& cx) {
                   auto picker = cx.new_entity<model_picker::ModelPicker>([&](vorn::Context<model_picker::ModelPicker>& c) {
                       return model_picker::ModelPicker(std::move(models), selected.empty() ? std::nullopt : std::optional(selected),
                                                        opens_left, c);
                   });
                   made = picker;
                   (void)window;
                   return picker;
               },
               window, cx);
    if (!made) {
        return;  // the press that closed this picker a moment ago
    }
    // Focus goes to the filter field, so that typing narrows the list at once. It has to wait
    // until the picker exists, and it is skipped if the window has no input.
    if (vorn::WindowInput* input = window.input()) {
        input->focus(cx.read_entity(cx.read_entity(*made).filter()).focus_handle, cx);
    }
    // The subscription lives in a member, so it outlasts this call; opening another picker
    // replaces it and menu_closed drops it. The feature is captured because ModelChosen carries
    // just the key.
    model_chosen = cx.subscribe(*made, [feature](Voice& voice, vorn::Entity<model_picker::ModelPicker>, model_picker::ModelChosen const& chosen,
                                                 vorn::Context<Voice>& cx) {
        voice.change(ai_settings::changes::Model{feature, chosen.key}, cx);
    });
}

void Voice::menu_closed(VoiceMenu const& menu, vorn::Context<Voice>&)
{
    // The context menus report choices through actions, so the model picker's subscription is the
    // one thing to release here.
    if (menu.row == RowKind::Model) {
        model_chosen.reset();
    }
}

// Records where the thumb has to slide from and then asks for the change. The settings are the
// source of the current leaning, so nothing happens until they are loaded.
void Voice::lean(ai_settings::Trait trait, ai_settings::Leaning leaning, vorn::Context<Voice>& cx)
{
    Shown const now = shown(cx);
    auto const* loaded = std::get_if<shown::Loaded>(&now);
    if (!loaded) {
        return;
    }
    auto const current = loaded->settings.dari_vuzar.characteristics.of(trait);
    // Choosing the leaning that already holds would send a needless change and record a slide from
    // a place to itself.
    if (current == leaning) {
        return;
    }
    // The number becomes part of the animation's element id in render_leaning, so it has to differ
    // for each recorded change.
    leaning_counter += 1;
    // At most one transition is kept for a trait, so the search in render_leaning finds the
    // latest. If change number 4 went from A to B and number 5 goes from B to C, just number 5
    // with previous B remains.
    std::erase_if(leaning_transitions, [trait](LeaningTransition const& t) { return t.trait == trait; });
    leaning_transitions.push_back({current, trait, leaning_counter});
    // Comes after the transition is recorded, so that a redraw caused by the change already finds
    // where the slide begins.
    change(ai_settings::changes::Characteristic{trait, leaning}, cx);
}

// Draws one trait's name and its row of leanings, with a raised thumb behind the chosen one. The
// thumb is positioned by computed pixels while the segments are laid out by flex, so the paddings,
// gaps and type used in both must agree.
vorn::AnyElement Voice::render_leaning(ai_settings::Trait trait, ai_settings::Leaning current, vorn::Window& window,
                                       vorn::Context<Voice>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    SharedString const name = menu_text(ai_settings::label(trait));
    float const rem = window.rem_size().value;
    // Each segment is its label plus half a rem each side, a gap of an eighth of a rem apart, so
    // the thumb behind the chosen one is placed from the labels' widths.
    struct Segment {
        float left = 0.0f;
        float width = 0.0f;
    };
    std::array<Segment, ai_settings::leanings.size()> segments{};
    // Starts at the control's own padding of an eighth of a rem. With a rem of 16 and a first
    // label 30 px wide, the first segment has left 2 and width 46, and the second begins at 2 + 46
    // + 2 = 50.
    float left = 0.125f * rem;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Measured in the caption type that the segments are drawn in; another type here would
        // leave the thumb too wide or too narrow. The added rem is the half rem of padding on each
        // side.
        float const width = ui::type_width(ai_settings::label(ai_settings::leanings[i]), theme::type_scale::caption, theme, window) + rem;
        segments[i] = Segment{left, width};
        left += width + 0.125f * rem;
    }
    // Gives the position in leanings, which is the order segments was filled in. The leaning has
    // to be in that list for the result to be a valid index.
    auto const place = [](ai_settings::Leaning leaning) {
        return static_cast<std::size_t>(std::ranges::find(ai_settings::leanings, leaning) - ai_settings::leanings.begin());
    };
    // A function and not a value, because building moves the element and the thumb may be made
    // twice, once still and once animated. Its top and bottom are fixed, so only left and width
    // remain to be set.
    auto const thumb = [&theme] {
        return vorn::div()
            .absolute()
            .top(rems(0.125f))
            .bottom(rems(0.125f))
            .rounded(rems(0.375f))
            .bg(theme.palette().surface_raised)
            .shadow(theme.palette().shadow_card);
    };
    auto at = [](vorn::Div d, Segment segment) { return std::move(d).left(vorn::px(segment.left)).w(vorn::px(segment.width)); };
    Segment const to = segments[place(current)];
    auto const transition = std::ranges::find(leaning_transitions, trait, &LeaningTransition::trait);
    // The thumb at rest is the default; it also serves when motion is reduced or no change has
    // been recorded for this trait.
    vorn::AnyElement shown_thumb = vorn::into_any_element(at(thumb(), to));
    // The previous leaning equals the current one while a change has not reached the settings, or
    // after it has been undone; there is then no distance to slide.
    if (transition != leaning_transitions.end() && transition->previous != current && !cx->reduced_motion) {
        Segment const from = segments[place(transition->previous)];
        // The id holds the transition's number, so a second change of the same trait counts as a
        // new animation and not as the finished one.
        shown_thumb = vorn::into_any_element(vorn::with_animation(
            thumb(), vorn::ElementId::named_integer("leaning-indicator", transition->id),
            vorn::Animation::make(leaning_slide).with_easing(vorn::easing::ease_out_quint()), [from, to, at](vorn::Div d, float eased) {
                // Left and width move together, since labels differ in width. Halfway from left 2,
                // width 46 to left 50, width 36 the thumb has left 26 and width 41.
                return at(std::move(d), Segment{from.left + (to.left - from.left) * eased, from.width + (to.width - from.width) * eased});
            }));
    }
    // Being relative makes the control the frame for the thumb's offsets. The thumb is added first
    // so that the labels are painted over it.
    vorn::Div control = vorn::div()
                            .relative()
                            .flex()
                            .flex_row()
                            .gap(rems(0.125f))
                            .p(rems(0.125f))
                            .rounded(rems(0.5f))
                            .bg(theme.palette().surface_muted)
                            .child(std::move(shown_thumb));
    for (auto const leaning : ai_settings::leanings) {
        // Follows the settings and not the click, so the text colour and the toggled state change
        // together with the thumb's target.
        bool const on = leaning == current;
        vorn::Div segment = vorn::div()
                                .id(vorn::ElementId(menu_text(ai_settings::label(leaning))))
                                .role(vorn::A11yRole::Button)
                                .aria_label(menu_text(ai_settings::label(leaning)))
                                .aria([on](vorn::AriaProperties& aria) { aria.toggled = on ? vorn::A11yToggled::True : vorn::A11yToggled::False; })
                                .relative()
                                .p_x(rems(0.5f))
                                .p_y(rems(0.125f))
                                .rounded(rems(0.375f))
                                .cursor_pointer()
                                .text_color(on ? theme.palette().text : theme.palette().text_secondary)
                                .on_click(cx.listener<vorn::ClickEvent>([trait, leaning](Voice& voice, vorn::ClickEvent const&, vorn::Window&,
                                                                                         vorn::Context<Voice>& cx) {
                                    voice.lean(trait, leaning, cx);
                                }));
        // Tab reaches each leaning of each characteristic, and Return or Space chooses it.
        segment = ui::reachable(std::move(segment),
                                vorn::ElementId(SharedString(fmt::format("{}-{}", name.view(), ai_settings::label(leaning)))),
                                0.375f * window.rem_size().value, window, cx);
        // The caption type here is the one measured above; change both together.
        control = std::move(control).child(ui::type_style(std::move(segment), theme::type_scale::caption, theme).child(menu_text(ai_settings::label(leaning))));
    }
    return vorn::into_any_element(ui::type_style(vorn::div()
                                                     .id(vorn::ElementId(name))
                                                     .role(vorn::A11yRole::Group)
                                                     .aria_label(SharedString(fmt::format("{} characteristic", name.view())))
                                                     .flex()
                                                     .flex_row()
                                                     .items_center()
                                                     .justify_between()
                                                     .text_color(theme.palette().text),
                                                 theme::type_scale::body, theme)
                                      .child(name)
                                      .child(std::move(control)));
}

// Stacks one line for each trait under a shared heading. The leanings come from the settings
// passed in and belong to dari_vuzar, the feature that lean changes too.
vorn::AnyElement Voice::render_characteristics(ai_settings::AiSettings const& settings, vorn::Window& window, vorn::Context<Voice>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    vorn::Div lines = vorn::div().flex().flex_col().gap(rems(0.5f));
    for (auto const trait : ai_settings::traits) {
        lines = std::move(lines).child(render_leaning(trait, settings.dari_vuzar.characteristics.of(trait), window, cx));
    }
    return vorn::into_any_element(
        ui::vael_target::VaelTarget("settings.voice.dari-vuzar.traits",
                                    vorn::div()
                                        .flex()
                                        .flex_col()
                                        .gap(rems(0.75f))
                                        .p_y(rems(0.625f))
                                        .p_x(rems(1.0f))
                                        .border_b(px(1))
                                        .border_color(theme.palette().divider)
                                        .child(layout::row_copy(SharedString::from_static("Characteristics"),
                                                                SharedString::from_static("Fine-tune traits on top of your base style."), cx))
                                        .child(std::move(lines)))
            .label(SharedString::from_static("Dari Vuzar writing characteristics")));
}

}  // namespace workspace::settings::voice
