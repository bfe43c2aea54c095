// The model picker popover.

#include "workspace/settings/voice/model_picker.h"

#include <fmt/format.h>

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/icon/icon.h"
#include "ui/pressed_outside.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/elements/uniform_list.h"
#include "vorn/window/window.h"
#include "workspace/account/names.h"

namespace workspace::settings::voice::model_picker {

namespace {

using api::model_catalog::CatalogModel;
using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;
using util::SharedString;
using vorn::px;
using vorn::rems;

constexpr theme::TypeStyle body_type{0.875f, 400.0f, 1.4286f, -0.004f, theme::Face::Sans};
// Smaller type for the vendor, the description and the message shown when nothing matches.
constexpr theme::TypeStyle small_type{0.8125f, 400.0f, 1.3847f, 0.0f, theme::Face::Sans};

SharedString picker_text(std::string_view s) { return SharedString(std::string(s)); }

// Pairs a label with a pointer to the score's member, so that render_preview can draw the scores
// in one loop.
struct Metric {
    std::string_view label;
    std::uint8_t api::model_catalog::ModelMetrics::*field;
};

// The order here is the order on screen. The size is written out: a further entry needs it raised,
// and a size above the number of entries would leave a null member pointer for render_preview to
// read through.
constexpr std::array<Metric, 5> metrics{{
    {"Intelligence", &api::model_catalog::ModelMetrics::intelligence},
    {"Speed", &api::model_catalog::ModelMetrics::speed},
    {"Creative writing", &api::model_catalog::ModelMetrics::creative_writing},
    {"Longform writing", &api::model_catalog::ModelMetrics::longform_writing},
    {"Cost", &api::model_catalog::ModelMetrics::cost},
}};

}  // namespace

// A label that is empty or holds nothing but white space is shown as Other, so the vendor line and
// the row's accessible label are not left blank.
std::string shown_vendor(CatalogModel const& model)
{
    auto const trimmed = util::utf8::trim_white_space(model.vendor_label);
    return trimmed.empty() ? std::string("Other") : std::string(trimmed);
}

ModelPicker::ModelPicker(std::vector<CatalogModel> models, std::optional<std::string> selected, bool opens_left,
                         vorn::Context<ModelPicker>& cx)
    : models_(std::move(models)),
      selected_(std::move(selected)),
      filter_(cx.new_entity<TextField>([](vorn::Context<TextField>& c) {
          TextField field(SharedString::from_static("Filter models"), c);
          field.set_placeholder(SharedString::from_static("Filter models"), c);
          return field;
      })),
      opens_left_(opens_left),
      focus_handle_(cx.focus_handle())
{
    // The search text and the row texts are built once and share their indices with models_. Code
    // that reorders or removes models must do the same to all three lists.
    for (auto const& model : models_) {
        // Lower-cased here, so filtering has just the query to convert. The vendor label goes in
        // as it stands, so the substitute word Other is not part of the search text.
        haystacks_.push_back(account::lower_case(fmt::format("{} {}", model.display_name, model.vendor_label)));
        // The shared strings are made once, which spares copying the key and the names at each
        // redraw.
        rows_.push_back({picker_text(model.key), picker_text(model.display_name),
                         SharedString(fmt::format("{}, {}", model.display_name, shown_vendor(model)))});
    }
    // A change needs no more than a redraw, because render reads the filter's text afresh. Submit
    // chooses nothing, and Cancel closes the picker.
    subscription_ = cx.subscribe(filter_, [](ModelPicker&, vorn::Entity<TextField>, TextFieldEvent const& event, vorn::Context<ModelPicker>& cx) {
        switch (event) {
        case TextFieldEvent::Changed: cx.notify(); break;
        case TextFieldEvent::Submit: break;
        case TextFieldEvent::Cancel: cx.emit(vorn::DismissEvent{}); break;
        }
    });
}

// Returns positions in models_, in catalog order, so that a caller can reach the model, its search
// text and its row texts through the same number.
std::vector<std::size_t> ModelPicker::shown_indices(vorn::App& app) const
{
    // Trimming means that stray blanks around the query do not hide everything, and a query of
    // blanks alone counts as empty.
    std::string const query = account::lower_case(util::utf8::trim_white_space(app.read_entity(filter_).content.text.view()));
    std::vector<std::size_t> passing;
    for (std::size_t i = 0; i < models_.size(); ++i) {
        // A plain substring test over name, space and vendor. For a name Alpha One with vendor
        // Beta, both "one" and "one b" match, while "beta alpha" does not, as the words must stand
        // in that order.
        if (query.empty() || haystacks_[i].find(query) != std::string::npos) {
            passing.push_back(i);
        }
    }
    return passing;
}

// The pointers lead into models_, so they hold only as long as the picker lives and its list is
// unchanged.
std::vector<CatalogModel const*> ModelPicker::shown(vorn::App& app) const
{
    std::vector<CatalogModel const*> passing;
    for (std::size_t const i : shown_indices(app)) {
        passing.push_back(&models_[i]);
    }
    return passing;
}

// Picks the model for the side panel: the one hovered last, else the selected one. Null means that
// render draws no panel.
CatalogModel const* ModelPicker::preview() const
{
    // Searches the whole list and not the filtered one, so the preview stays when the filter hides
    // its row.
    auto const find = [&](std::string const& key) -> CatalogModel const* {
        for (auto const& model : models_) {
            if (model.key == key) {
                return &model;
            }
        }
        return nullptr;
    };
    // A hovered key settles the matter even if it is not found; the selected model is not tried
    // after it.
    if (hovered_) {
        return find(*hovered_);
    }
    return selected_ ? find(*selected_) : nullptr;
}

void ModelPicker::hover(std::string const& key, vorn::Context<ModelPicker>& cx)
{
    // Staying on the same row causes no redraw. While nothing has been hovered the optional is
    // empty and equals no key, so the first hover always gets through.
    if (hovered_ == key) {
        return;
    }
    hovered_ = key;
    cx.notify();
}

void ModelPicker::choose(std::string key, vorn::Context<ModelPicker>& cx)
{
    // The choice goes out before the dismissal, because the closing of the menu is where Voice
    // drops its subscription to ModelChosen.
    cx.emit(ModelChosen{std::move(key)});
    cx.emit(vorn::DismissEvent{});
}

// Draws one row. The index is a position in models_, not the row's place on screen; render
// translates between them through the passing indices.
vorn::AnyElement ModelPicker::render_option(std::size_t index, vorn::Window&, vorn::Context<ModelPicker>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    CatalogModel const& model = models_[index];
    RowTexts const& texts = rows_[index];
    // With nothing selected the comparison is false for every row.
    bool const highlighted = selected_ == model.key;
    // The listeners below hold their own copy of the key, so they keep meaning this model even if
    // the filter has moved the rows since.
    vorn::Div row = vorn::div()
                        .id(vorn::ElementId(texts.key))
                        .role(vorn::A11yRole::MenuItem)
                        .aria_label(texts.label)
                        .flex()
                        .flex_row()
                        .items_center()
                        .flex_none()
                        .h(rems(1.75f))
                        .p_x(rems(0.5f))
                        .gap(rems(0.5f))
                        .rounded(rems(0.375f))
                        .cursor_pointer()
                        .text_color(theme.palette().text)
                        .hover([&](vorn::StyleRefinement s) {
                            s.background = vorn::solid_background(theme.palette().item_hover);
                            return s;
                        })
                        .on_hover(cx.listener<bool>([key = model.key](ModelPicker& picker, bool const& entered, vorn::Window&,
                                                                      vorn::Context<ModelPicker>& cx) {
                            // Leaving a row is ignored on purpose of the layout: the last hovered
                            // model stays in the preview while the pointer crosses to it.
                            if (entered) {
                                picker.hover(key, cx);
                            }
                        }))
                        .on_click(cx.listener<vorn::ClickEvent>([key = model.key](ModelPicker& picker, vorn::ClickEvent const&, vorn::Window&,
                                                                                   vorn::Context<ModelPicker>& cx) { picker.choose(key, cx); }));
    // The selected row wears the hover colour all the time, so it stands out without the pointer.
    if (highlighted) {
        row = std::move(row).bg(theme.palette().item_hover);
    }
    // The icon stands centred in its cell as it would in an icon's own square, one box fewer.
    return vorn::into_any_element(
        ui::type_style(std::move(row), body_type, theme)
            .child(vorn::div()
                       .flex()
                       .items_center()
                       .justify_center()
                       .flex_none()
                       .size(rems(1.25f))
                       .child(ui::icon::fitted_svg(ui::icon::IconName::Model, 0.875f).text_color(theme.palette().text)))
            .child(vorn::div().flex_1().min_w(px(0)).overflow_hidden().whitespace_nowrap().text_ellipsis().child(texts.name)));
}

// Draws the panel beside the list: name and vendor, one meter for each score, and a description.
vorn::AnyElement ModelPicker::render_preview(CatalogModel const& model, vorn::Window& window, vorn::Context<ModelPicker>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    vorn::Div scores = vorn::div().flex().flex_col().gap(rems(0.25f)).pb(rems(0.875f)).border_b(px(1)).border_color(theme.palette().divider);
    for (Metric const& metric : metrics) {
        // Reads the score through the stored member pointer, so a new metric needs an entry in the
        // table and no code here.
        unsigned const value = model.metrics.*metric.field;
        vorn::Div meter = vorn::div()
                              .id(vorn::ElementId(picker_text(metric.label)))
                              .role(vorn::A11yRole::Slider)
                              .aria_label(SharedString(fmt::format("{} out of 5", value)))
                              .flex()
                              .flex_row()
                              .gap(rems(0.25f));
        // Segments count from 1, so a score of 3 fills the first three and leaves two muted. A
        // score of 0 fills none, and one above 5 fills all five while the label still gives the
        // number itself.
        for (unsigned segment = 1; segment <= 5; ++segment) {
            meter = std::move(meter).child(vorn::div()
                                               .w(rems(0.875f))
                                               .h(rems(0.25f))
                                               .rounded(rems(0.125f))
                                               .bg(value >= segment ? theme.palette().primary : theme.palette().surface_muted));
        }
        scores = std::move(scores).child(ui::type_style(vorn::div()
                                                            .flex()
                                                            .flex_row()
                                                            .items_center()
                                                            .justify_between()
                                                            .gap(rems(0.75f))
                                                            .min_h(rems(1.5f))
                                                            .text_color(theme.palette().text),
                                                        body_type, theme)
                                             .child(picker_text(metric.label))
                                             .child(std::move(meter)));
    }
    // A missing description and an empty one are treated alike, and both fall back to the balanced
    // text. The view refers to the model's own string, which picker_text copies further down.
    std::string_view const description =
        model.preview_description && !model.preview_description->empty() ? std::string_view(*model.preview_description) : balanced_description;
    vorn::Div panel = vorn::div()
                          .id("model-preview")
                          .role(vorn::A11yRole::Group)
                          .aria_label(picker_text(model.display_name))
                          .flex()
                          .flex_col()
                          .flex_none()
                          .w(px(256))
                          .p(rems(0.875f))
                          .gap(rems(0.875f))
                          .rounded(rems(0.75f))
                          .bg(theme.palette().surface_raised)
                          .shadow(theme.palette().shadow_popover);
    // The negative margin is on the side that faces the list, so the panels overlap by 6 px: 220
    // and 256 take up 470 together. The shift of 250 in Voice::open_model_picker depends on these
    // widths.
    panel = opens_left_ ? std::move(panel).mr(px(-6)) : std::move(panel).ml(px(-6));
    (void)window;
    return vorn::into_any_element(
        std::move(panel)
            .child(vorn::div()
                       .flex()
                       .flex_row()
                       .items_center()
                       .gap(rems(0.625f))
                       .child(vorn::div()
                                  .flex()
                                  .items_center()
                                  .justify_center()
                                  .flex_none()
                                  .size(rems(2.25f))
                                  .rounded(rems(0.5f))
                                  .border(px(1))
                                  .border_color(theme.palette().border)
                                  .child(ui::icon::Icon{ui::icon::IconName::Model, 1.25f, theme.palette().text}.render(window, cx)))
                       .child(vorn::div()
                                  .flex()
                                  .flex_col()
                                  .min_w(px(0))
                                  .child(ui::type_style(vorn::div().text_color(theme.palette().text), theme::TypeStyle{0.875f, 500.0f, 1.4286f, 0.0f, theme::Face::Sans}, theme)
                                             .child(picker_text(model.display_name)))
                                  .child(ui::type_style(vorn::div().text_color(theme.palette().text_secondary), small_type, theme)
                                             .child(SharedString(shown_vendor(model))))))
            .child(std::move(scores))
            .child(ui::type_style(vorn::div().text_color(theme.palette().text_secondary), small_type, theme).child(picker_text(description))));
}

// Builds the whole popover from the current filter, with the list first and the preview beside it.
// Nothing is kept from one redraw to the next but the members, such as the scroll position.
vorn::AnyElement ModelPicker::render(vorn::Window& window, vorn::Context<ModelPicker>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const passing = shown_indices(cx);
    float const rem = window.rem_size().value;
    // The panel is at most the window's height less two rems; the filter's header takes about three.
    float const room = window.viewport_size().height.value - 5.0f * rem;
    // A row of 1.75 rems plus a gap of 0.125. With a rem of 16 that is 28 + 2 = 30 px, and it must
    // follow the height set in render_option.
    vorn::Pixels const row_height = vorn::px(1.875f * rem);
    // Begins as the message for an empty result; the branch below replaces it as soon as one model
    // passes.
    vorn::AnyElement options = vorn::into_any_element(ui::type_style(vorn::div()
                                                                         .id("no-matching-models")
                                                                         .flex()
                                                                         .items_center()
                                                                         .justify_center()
                                                                         .min_h(rems(2.75f))
                                                                         .p(rems(0.75f))
                                                                         .text_color(theme.palette().text_secondary),
                                                                     small_type, theme)
                                                          .child(SharedString::from_static("No matching models")));
    if (!passing.empty()) {
        // The extra half rem is the list's padding, a quarter above and a quarter below. Four rows
        // at a rem of 16 need 4 * 30 + 8 = 128 px.
        float const rows_height = row_height.value * static_cast<float>(passing.size()) + 0.5f * rem;
        // The height is the smaller of what the rows need and what the window leaves. At a rem of
        // 16 in a window 600 px high the room is 520, so twenty rows, needing 608, are held to 520
        // and scroll. In a very low window the limit does not fall below one row.
        options = vorn::into_any_element(
            vorn::uniform_list("available-models", passing.size(), row_height, list_scroll_, window,
                               // The list's own cell of each row is a row's height and the gap below it, so
                               // that all rows are as high.
                               [&](std::size_t i) { return render_option(passing[i], window, cx); })
                .role(vorn::A11yRole::List)
                .aria_label(SharedString::from_static("Available models"))
                .h(px(std::min(rows_height, std::max(room, row_height.value))))
                .p(rems(0.25f)));
    } else {
        // The message is wrapped in the same id, role and label as the filled list, so the element
        // can be found under one name in both cases.
        options = vorn::into_any_element(vorn::div().id("available-models").role(vorn::A11yRole::List)
                                             .aria_label(SharedString::from_static("Available models")).p(rems(0.25f)).child(std::move(options)));
    }
    // Holds the filter above the options. The width is fixed and does not shrink, so the names are
    // cut with an ellipsis and the preview keeps its place.
    vorn::Div list = vorn::div()
                         .id("model-list")
                         .flex()
                         .flex_col()
                         .flex_none()
                         .w(px(220))
                         .max_h(px(window.viewport_size().height.value - 2.0f * rem))
                         .rounded(rems(0.75f))
                         .bg(theme.palette().surface_raised)
                         .shadow(theme.palette().shadow_popover)
                         .child(vorn::div()
                                    .flex()
                                    .flex_row()
                                    .items_center()
                                    .gap(rems(0.5f))
                                    .p(rems(0.5f))
                                    .border_b(px(1))
                                    .border_color(theme.palette().divider)
                                    .child(ui::icon::Icon{ui::icon::IconName::Search, 0.875f, theme.palette().text_secondary}.render(window, cx))
                                    .child(vorn::div().flex_1().min_w(px(0)).child(vorn::AnyView(filter_))))
                         .child(std::move(options));
    // Takes the full width of list and preview even when no preview is shown, so the list does not
    // move when one appears.
    vorn::Div outer = vorn::div()
                          .id("model-picker")
                          .role(vorn::A11yRole::Dialog)
                          .aria_label(SharedString::from_static("Model options"))
                          .track_focus(focus_handle_)
                          .flex()
                          .items_start()
                          .w(px(width_px))
                          .on_mouse_down_out(cx.listener<vorn::MouseDownEvent>(
                              [](ModelPicker&, vorn::MouseDownEvent const&, vorn::Window&, vorn::Context<ModelPicker>& cx) {
                                  // Sent ahead of the dismissal, so that a listener already knows
                                  // a press outside was the cause when the picker closes.
                                  cx.emit(ui::menu_slot::PressedOutside{});
                                  cx.emit(vorn::DismissEvent{});
                              }))
                          .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) {
                              // A press inside ends here and does not go on to what lies beneath
                              // the popover.
                              app.stop_propagation();
                          });
    // Reversing the row puts the preview on the left while the list stays the first child, so the
    // children are added in the same order for both directions.
    outer = opens_left_ ? std::move(outer).flex_row_reverse() : std::move(outer).flex_row();
    outer = std::move(outer).child(std::move(list));
    // With nothing hovered or selected the list stands alone.
    if (CatalogModel const* model = preview()) {
        outer = std::move(outer).child(render_preview(*model, window, cx));
    }
    return vorn::into_any_element(std::move(outer));
}

}  // namespace workspace::settings::voice::model_picker
