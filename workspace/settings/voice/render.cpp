// The Voice & Style page, drawn afresh every frame from the pane's state.

#include <fmt/format.h>

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/button.h"
#include "ui/heading.h"
#include "ui/menu_layer.h"
#include "ui/select.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "workspace/ai_settings/catalog.h"
#include "workspace/settings/layout.h"
#include "workspace/settings/voice/actions.h"
#include "workspace/settings/voice/view.h"
#include "workspace/settings/voice/voice.h"

namespace workspace::settings::voice {

namespace {

using ai_settings::Feature;
using api::model_catalog::FeatureId;
using api::model_catalog::ModelFeature;
using util::SharedString;
using vorn::px;
using vorn::rems;

// The texts that differ between the two feature cards.
struct FeatureTexts {
    // The members ending in `target` name the VaelTarget wrappers round the whole card, the
    // instructions field and the Base style select; the matching `_label` members are the labels
    // those wrappers get.
    std::string_view target;
    std::string_view target_label;
    std::string_view style_description;
    std::string_view model_description;
    std::string_view instructions_description;
    std::string_view instructions_target;
    std::string_view instructions_label;
    // An anchor is used twice in `select_row`, as the select's element id and as the name given to
    // the probe, so no two rows of the page may share one.
    std::string_view style_anchor;
    std::string_view style_target;
    std::string_view style_target_label;
    std::string_view model_anchor;
};

// Filled by position, and every member is a string_view, so two swapped strings would still
// compile. Keep the order of the struct.
constexpr FeatureTexts caret_texts{"settings.voice.vevuz-uvorad",
                                   "Vevuz Uvorad voice and style",
                                   "Choose the overall voice target for generated caret suggestions.",
                                   "Choose the model used for caret completions.",
                                   "Additional behavior, style, and tone preferences.",
                                   "settings.voice.vevuz-uvorad.instructions",
                                   "Vevuz Uvorad custom instructions",
                                   "vevuz-uvorad-base-style",
                                   "settings.voice.vevuz-uvorad.style",
                                   "Vevuz Uvorad base style",
                                   "vevuz-uvorad-model"};
constexpr FeatureTexts page_texts{"settings.voice.dari-vuzar",
                                  "Dari Vuzar voice and style",
                                  "Choose the overall voice target for generated dari vuzars.",
                                  "Choose the model used for page generation.",
                                  "Voice references, world rules, POV, tense, and tone notes.",
                                  "settings.voice.dari-vuzar.instructions",
                                  "Dari Vuzar custom instructions",
                                  "dari-vuzar-base-style",
                                  "settings.voice.dari-vuzar.style",
                                  "Dari Vuzar base style",
                                  "dari-vuzar-model"};

// Any feature other than VevuzUvorad gets the page texts. The reference is to a constant, so
// callers may hold it for as long as they like.
FeatureTexts const& texts_of(Feature feature) { return feature == Feature::VevuzUvorad ? caret_texts : page_texts; }

// This stands outside FeatureTexts because only the Vevuz Uvorad card has a Length row.
constexpr std::string_view length_anchor = "vevuz-uvorad-length";

// Copies the characters, so the result does not depend on how long the viewed string lives.
SharedString render_text(std::string_view s) { return SharedString(std::string(s)); }

// What the Model select shows for the model key in force.
std::string model_label(ModelFeature const& entry, std::string const& key)
{
    // The first model with the key wins, and its display name is shown rather than the key.
    for (auto const& model : entry.models) {
        if (model.key == key) {
            return model.display_name;
        }
    }
    // A set key that the entry does not list is reported even when the list is empty: key "m1"
    // with no models gives "Selected model unavailable", not "No models available". The two texts
    // below are for an empty key.
    if (!key.empty()) {
        return "Selected model unavailable";
    }
    return entry.models.empty() ? "No models available" : "Automatic";
}

}  // namespace

// The feature selects the anchor for Base style and Model; for Length it is ignored. `select_row`
// takes its anchors from here, so a new kind of row needs a case of its own.
std::string_view anchor_of(VoiceMenu menu)
{
    switch (menu.row) {
    case RowKind::BaseStyle: return texts_of(menu.feature).style_anchor;
    case RowKind::Model: return texts_of(menu.feature).model_anchor;
    case RowKind::Length: return length_anchor;
    }
    // Reached only by a value outside the named enumerators. The switch has no default, which lets
    // a compiler that warns about unhandled enumerators point out a new one.
    return length_anchor;
}

// Draws the message with a retry button. The same sentence is written twice, as the accessible
// label of the group and as visible text, so a change of wording has to be made in both places.
vorn::AnyElement Voice::render_unreadable(vorn::Window& window, vorn::Context<Voice>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    ui::button::Button retry(vorn::ElementId("retry-voice-settings"), SharedString::from_static("Retry loading settings"));
    // The callback captures nothing: the listener hands it the pane when the click arrives, so it
    // holds no pointer or reference from this frame.
    retry.on_click = cx.listener<vorn::ClickEvent>([](Voice& voice, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Voice>& cx) {
        // A document that loaded but holds a value this pane cannot read is read again too: the
        // value may have been mended elsewhere since.
        voice.preferences.update(cx, [](saved_preferences::SavedPreferences& document, vorn::Context<saved_preferences::SavedPreferences>& c) {
            document.reload(c);
        });
    });
    return vorn::into_any_element(
        ui::type_style(vorn::div()
                           .id("voice-settings-unreadable")
                           .role(vorn::A11yRole::Group)
                           .aria_label(SharedString::from_static(
                               "Your saved writing settings could not be loaded. Retry before changing settings or generating text."))
                           .flex()
                           .flex_col()
                           .items_start()
                           .gap(rems(0.75f))
                           .p(rems(1.0f))
                           .rounded(rems(0.75f))
                           .border(px(1))
                           .border_color(theme.palette().border)
                           .bg(theme.palette().surface_muted)
                           .text_color(theme.palette().text),
                       theme::type_scale::body, theme)
            .child(SharedString::from_static(
                "Your saved writing settings could not be loaded. Retry before changing settings or generating text."))
            .child(std::move(retry).render(window, cx)));
}

// Builds one settings row, with the title and description on one side and a select on the other.
// The select's open state comes from the menu slot and its click goes to `open_choices`, so the
// row itself keeps nothing between frames. `label` and `value` are moved into the select and must
// not be used after that.
vorn::AnyElement Voice::select_row(RowKind row, Feature feature, SharedString title, SharedString description, SharedString label,
                                   SharedString value, bool disabled, vorn::Window& window, vorn::Context<Voice>& cx)
{
    // Row and feature together identify a menu. With the row alone, opening Base style on one card
    // would also show the other card's Base style select as open.
    VoiceMenu const menu{row, feature};
    std::string_view const anchor = anchor_of(menu);
    ui::select::Select select(vorn::ElementId(render_text(anchor)), std::move(label), std::move(value));
    select.disabled = disabled;
    // Openness is worked out anew each frame from the single menu slot, so opening another row's
    // menu makes this select show as closed without any call to it.
    select.open = menu_slot_.open && menu_slot_.open->owner == menu;
    // `menu` is captured by value because the click arrives after this function has returned.
    select.on_click = cx.listener<vorn::ClickEvent>([menu](Voice& voice, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Voice>& cx) {
        voice.open_choices(menu, window, cx);
    });
    // The fixed width and `flex_none` keep the select at one size, whatever the length of its
    // value or of the description beside it. The probe shares the select's box and carries the
    // same anchor name, so the two have to change together.
    vorn::AnyElement control = vorn::into_any_element(vorn::div()
                                                          .relative()
                                                          .flex_none()
                                                          .w(rems(12.0f))
                                                          .child(std::move(select).render(window, cx))
                                                          .child(anchors_.probe(render_text(anchor))));
    // Only Base style selects are wrapped as targets of their own. The wrapper is told whether the
    // menu is open, and it takes over `control`, which is then replaced by the wrapped element.
    if (row == RowKind::BaseStyle) {
        FeatureTexts const& texts = texts_of(feature);
        bool const open = menu_slot_.open && menu_slot_.open->owner == menu;
        control = vorn::into_any_element(
            ui::vael_target::VaelTarget(texts.style_target, std::move(control)).label(render_text(texts.style_target_label)).on(open));
    }
    return vorn::into_any_element(layout::row(false, cx).child(layout::row_copy(title, description, cx)).child(std::move(control)));
}

// Draws one feature's title and card. The catalog entry supplies the models, the settings supply
// the values in force, and the fixed wording comes from `texts_of`. Both cards have Base style,
// Model and Custom instructions; the part between the last two differs by feature.
vorn::AnyElement Voice::render_feature(Feature feature, ModelFeature const& entry, ai_settings::AiSettings const& settings,
                                       vorn::Window& window, vorn::Context<Voice>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    FeatureTexts const& texts = texts_of(feature);
    // Only the Vevuz Uvorad heading follows the catalog's label; the other is fixed text. The
    // heading also begins the labels of the selects, so "Dari Vuzar" gives "Dari Vuzar base style"
    // and "Dari Vuzar model".
    SharedString const heading = feature == Feature::VevuzUvorad ? render_text(entry.label) : SharedString::from_static("Dari Vuzar");

    // The Model select alone can be disabled, when the entry lists no models. It still shows a
    // value then: "No models available", or "Selected model unavailable" if a key is in force.
    vorn::Div card = layout::card(SharedString::from_static("Feature settings"), cx)
                         .child(select_row(RowKind::BaseStyle, feature, SharedString::from_static("Base style"), render_text(texts.style_description),
                                           SharedString(fmt::format("{} base style", heading.view())),
                                           render_text(ai_settings::label(settings.base_style(feature))), false, window, cx))
                         .child(select_row(RowKind::Model, feature, SharedString::from_static("Model"), render_text(texts.model_description),
                                           SharedString(fmt::format("{} model", heading.view())),
                                           SharedString(model_label(entry, effective_model(feature, settings))), entry.models.empty(),
                                           window, cx));
    // The length preset is read from the Vevuz Uvorad settings and has no counterpart on the other
    // card, which shows the characteristics here instead.
    if (feature == Feature::VevuzUvorad) {
        card = std::move(card).child(select_row(
            RowKind::Length, feature, SharedString::from_static("Length"),
            SharedString::from_static("Set the default expansion for caret insertions when the selected intent supports it."),
            SharedString(fmt::format("{} length", heading.view())), render_text(ai_settings::label(settings.vevuz_uvorad.length_preset)), false,
            window, cx));
    } else {
        card = std::move(card).child(render_characteristics(settings, window, cx));
    }
    // The text area belongs to the pane and only a view of it is placed in the card. Creating it
    // here would start a new field on every frame and lose what is being typed.
    auto const& area = instructions_of(feature).text_area;
    card = std::move(card).child(
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.75f))
            .p(rems(1.0f))
            .child(layout::row_copy(SharedString::from_static("Custom instructions"), render_text(texts.instructions_description), cx))
            .child(ui::vael_target::VaelTarget(texts.instructions_target, vorn::AnyView(area)).label(render_text(texts.instructions_label))));

    // The title's element id is the heading text itself, so the two cards need different headings.
    vorn::Div title = ui::heading(vorn::div().id(vorn::ElementId(heading)), heading, 2).text_color(theme.palette().text);
    return vorn::into_any_element(
        ui::vael_target::VaelTarget(texts.target, vorn::div()
                                                      .flex()
                                                      .flex_col()
                                                      .gap(rems(0.75f))
                                                      .w_full()
                                                      .child(ui::type_style(std::move(title), theme::type_scale::title, theme).child(heading))
                                                      .child(std::move(card)))
            .label(render_text(texts.target_label)));
}

// Puts the page together from several independent checks, not one chain of alternatives, so more
// than one notice can appear at once. The cards need both readable settings and at least one
// feature in the catalog.
vorn::AnyElement Voice::render(vorn::Window& window, vorn::Context<Voice>& cx)
{
    // The state is taken once so that the whole frame agrees on it. `loaded` points into `now` and
    // is null for every other alternative, so `now` must stay alive and unchanged while it is
    // used.
    Shown const now = shown(cx);
    auto const* loaded = std::get_if<shown::Loaded>(&now);
    // Null either when there is no catalog or when the catalog lacks the feature. Each card is
    // dropped on its own below, so a catalog with one feature still gives a page.
    ModelFeature const* caret = catalog.catalog ? ai_settings::find_feature(*catalog.catalog, FeatureId::vevuz_uvorad) : nullptr;
    ModelFeature const* page = catalog.catalog ? ai_settings::find_feature(*catalog.catalog, FeatureId::dari_vuzar) : nullptr;
    bool const has_features = caret || page;

    // The action handlers sit on the page's outermost element, to which the menu popups are added
    // as children at the end.
    vorn::Div content = layout::page(SharedString::from_static("Voice & Style"), cx)
                            .track_focus(focus_handle)
                            .on_action<ChooseLength>(cx.listener<ChooseLength>(
                                [](Voice& voice, ChooseLength const& action, vorn::Window& window, vorn::Context<Voice>& cx) {
                                    // Closing does not depend on the outcome of the choice, so
                                    // picking the value already in force also closes the menu.
                                    voice.choose_length(action, cx);
                                    voice.close_choices(window, cx);
                                }))
                            .on_action<ChooseBaseStyle>(cx.listener<ChooseBaseStyle>(
                                [](Voice& voice, ChooseBaseStyle const& action, vorn::Window& window, vorn::Context<Voice>& cx) {
                                    voice.choose_base_style(action, cx);
                                    voice.close_choices(window, cx);
                                }));
    // A catalog that is neither here nor failed counts as loading, even if the settings have
    // arrived. Once it has failed, only the settings can keep this notice up. With the settings
    // still loading and a catalog present, the shells appear without cards, since `loaded` is
    // null.
    if (std::holds_alternative<shown::Loading>(now) || (!catalog.catalog && !catalog.failed)) {
        content = std::move(content)
                      .child(view::message(SharedString::from_static("Loading voice and style settings..."), cx))
                      .child(vorn::div()
                                 .flex()
                                 .flex_col()
                                 .gap(rems(2.5f))
                                 .child(view::loading_shell("Vevuz Uvorad", window, cx))
                                 .child(view::loading_shell("Dari Vuzar", window, cx)));
    }
    // This can stand together with the loading notice, when the settings are unreadable and the
    // catalog is still awaited.
    if (std::holds_alternative<shown::Unreadable>(now)) {
        content = std::move(content).child(render_unreadable(window, cx));
    }
    // A failed refresh does not take the cards away: if an earlier catalog still offers a feature,
    // the message says so and the cards follow below. Without one, the message stands in their
    // place.
    if (catalog.failed) {
        content = std::move(content).child(view::message(
            has_features ? SharedString::from_static(
                               "Live voice and style availability is temporarily unavailable. Showing the last successful settings catalog.")
                         : SharedString::from_static("Unable to load voice and style settings right now."),
            cx));
    }
    if (save_failed_) {
        content = std::move(content).child(view::message(
            SharedString::from_static("We couldn\u2019t save that voice and style change. Your last saved settings have been restored."), cx));
    }
    // Both halves are needed: `loaded` is dereferenced for the settings, and without a feature the
    // empty column would still be added to the page.
    if (loaded && has_features) {
        vorn::Div cards = vorn::div().flex().flex_col().gap(rems(2.5f));
        if (caret) {
            cards = std::move(cards).child(render_feature(Feature::VevuzUvorad, *caret, loaded->settings, window, cx));
        }
        if (page) {
            cards = std::move(cards).child(render_feature(Feature::DariVuzar, *page, loaded->settings, window, cx));
        }
        content = std::move(content).child(std::move(cards));
    }
    // Added under no condition, so this view stays on the page during loading and after failures
    // too.
    content = std::move(content).child(vorn::AnyView(conditioning));
    // Every keystroke in the model picker's filter draws the picker again: as a layer it draws
    // alone, not with the page. The base style menus mark companion targets, which a layer may not.
    bool const picker_open = menu_slot_.open && menu_slot_.open->owner.row == RowKind::Model;
    // With no menu open `picker_open` is false, and the slot's ordinary `render` is used.
    for (auto& popup : picker_open ? ui::menu_slot::render_as_layer(menu_slot_, ui::menu_slot::host_priority, cx)
                                   : menu_slot_.render(ui::menu_slot::host_priority, window, cx)) {
        content = std::move(content).child(std::move(popup));
    }
    return vorn::into_any_element(std::move(content));
}

}  // namespace workspace::settings::voice
