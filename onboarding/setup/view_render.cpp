// The set-up's drawing: one question at a time in a centred column, in the palette the theme
// chooses (unlike the sign-in screens, the set-up is part of the app proper). Rebuilt each frame
// from the view's state.

#include <string>

#include "onboarding/layout/frame.h"
#include "onboarding/setup/view.h"
#include "ui/button.h"
#include "ui/focus.h"
#include "ui/heading.h"
#include "ui/input.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/text.h"
#include "vorn/window_input/window_input.h"

namespace onboarding::setup {

namespace {

namespace type {
// Where these styles are used, an explicit line height follows each of them: 2 rem for the title,
// 17 px for a choice label.
inline constexpr theme::TypeStyle title{1.75f, 500.0f, 1.2143f, -0.02f, theme::Face::Sans};
inline constexpr theme::TypeStyle choice_label{0.875f, 500.0f, 1.2858f, -0.004f, theme::Face::Sans};
using layout::type::body;
}  // namespace type

// In pixels, shared by the answer column and the problem line, so a long message wraps within the
// width of the controls above it.
constexpr float answer_width = 356.0f;
constexpr auto shake_duration = std::chrono::milliseconds(420);

// Gives a view of the field's text, not a copy, so use it at once, before the field can be edited.
std::string_view field_text(vorn::Entity<ui::text_field::TextField> const& field, vorn::App const& app)
{
    return field.read(app).content.text.view();
}

}  // namespace

// Moves the element by a relative left offset, so its neighbours stay where they are. The count
// names the animation and also picks the side the shake starts on: left for an even count, right
// for an odd one.
vorn::AnyElement shaking(std::uint64_t shakes, vorn::AnyElement element, bool on, vorn::Window& window)
{
    if (!on || shakes == 0) {
        return element;
    }
    // A quarter of a rem, so the movement grows with the text: 4 px to each side at a 16 px rem.
    float const amplitude = window.rem_size().value / 4.0f;
    auto animation = vorn::Animation::make(shake_duration).with_easing([](float t) { return shake_easing.ease(t); });
    // The shake is how a rejected answer is told, so it plays under reduced motion too.
    animation.ignores_reduced_motion = true;
    // The count is part of the id: a new rejection starts over, a redraw with the same count does not.
    return vorn::into_any_element(vorn::with_animation(
        vorn::div().relative().child(std::move(element)), vorn::ElementId::named_integer(util::SharedString::from_static("setup-shake"), shakes),
        std::move(animation), [amplitude, shakes](vorn::Div shaken, float p) {
            // With an amplitude of 4 and a count of 2, p = 0.25 gives -4, p = 0.5 gives 4 and p =
            // 1 gives 0, so the content ends where it started.
            return std::move(shaken).left(vorn::px(shake_offset(p, amplitude, shakes)));
        }));
}

// Reads the step, fields, answers, problem, shake count and running task, and changes none of
// them. Loading returns early with no title or controls. The other steps share one layout and
// differ in what fills the answer: a text field, or the cards of render_choices().
vorn::AnyElement SetupOnboarding::render(vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    vorn::Div root = vorn::div()
                         .id("setup-onboarding")
                         // The view holds the focus until a question's control takes it (while the
                         // account is read, nothing else can): a node of its own, so that assistive
                         // technology has the screen to read rather than the whole window.
                         .role(vorn::A11yRole::Group)
                         .aria_label(util::SharedString::from_static("Set up"))
                         .track_focus(focus_handle_)
                         .size_full()
                         .overflow_y_scroll()
                         .bg(palette.app_background)
                         .text_color(palette.text);
    if (step_ == SetupStep::Loading) {
        return vorn::into_any_element(ui::focus_navigation(std::move(root).child(vorn::div().id("setup-loading").aria([](vorn::AriaProperties& aria) {
            aria.role = vorn::A11yRole::Status;
            aria.label = util::SharedString::from_static("Loading onboarding");
        }))));
    }

    bool const typed = step_ == SetupStep::Name || step_ == SetupStep::Birthday;
    bool const invalid = problem_ && problem_->kind == Problem::Kind::Invalid;
    // The title is given twice, as the heading's accessible name and as its visible child.
    vorn::Div header = vorn::div()
                           .flex()
                           .flex_col()
                           .items_center()
                           .gap(vorn::rems(0.375f))
                           .max_w(vorn::relative(1.0f))
                           .child(ui::type_style(ui::heading(vorn::div().id("setup-title"),
                                                             util::SharedString::from_static(title(step_)), 1),
                                                 type::title, theme)
                                      .line_height(vorn::rems(2.0f))
                                      .text_color(palette.text)
                                      .child(util::SharedString::from_static(title(step_))))
                           .child(ui::type_style(vorn::div(), type::body, theme)
                                      .text_color(palette.text_secondary)
                                      .child(util::SharedString(subtitle(step_, date_order_))));

    vorn::AnyElement content = vorn::into_any_element(vorn::div());
    bool enabled = true;
    if (typed) {
        auto const& field = step_ == SetupStep::Name ? name_field_ : birthday_field_;
        ui::input::Input input(field);
        input.size = ui::ControlSize::Large;
        input.background = ui::input::InputBackground::Raised;
        // Every problem marks the field, while the shake is kept for the Invalid kind.
        input.invalid = problem_.has_value();
        content = vorn::into_any_element(std::move(input));
        // White space alone counts as empty, so a field holding two spaces and a tab leaves
        // Continue disabled.
        enabled = !util::utf8::trim_white_space(field_text(field, cx)).empty();
    } else {
        content = render_choices(window, cx);
        // The writing type leaves Continue enabled with nothing chosen, so a press can be answered
        // with a message and a shake. The help area waits for a choice first.
        enabled = step_ == SetupStep::WritingType || help_area_.has_value();
    }

    vorn::Div answer = vorn::div()
                           .flex()
                           .flex_col()
                           .w_full()
                           .max_w(vorn::px(answer_width))
                           .gap(vorn::rems(typed ? 0.5f : 1.0f))
                           .child(std::move(content))
                           .child(render_controls(enabled, cx));

    // The header shakes only on the typed steps; on the others render_choices() has already
    // wrapped the cards, so one rejection never moves both.
    vorn::Div inner = vorn::div()
                          .flex()
                          .flex_col()
                          .w_full()
                          .max_w(vorn::px(740.0f))
                          .items_center()
                          .content_center()
                          .text_center()
                          .gap(vorn::rems(2.0f))
                          .child(shaking(shakes_, vorn::into_any_element(std::move(header)), typed && invalid, window))
                          .child(std::move(answer));
    if (problem_) {
        vorn::Div line = vorn::div().id("setup-problem").aria([&](vorn::AriaProperties& aria) {
            aria.role = vorn::A11yRole::Alert;
            aria.label = problem_->message;
        });
        // Zero size with clipped overflow hides the text but keeps its node in the tree, and
        // absolute positioning keeps it from adding a gap to the column.
        if (!typed && invalid) {
            // The cards shake instead; the message is still read out.
            line = std::move(line).absolute().w(vorn::px(0)).h(vorn::px(0)).overflow_hidden();
        } else {
            // The column puts 2 rem between its children. The negative margin draws the message up
            // towards the controls, leaving 14 px of 32 at a 16 px rem.
            line = ui::type_style(std::move(line), type::body, theme)
                       .text_color(palette.danger_text)
                       .text_center()
                       .max_w(vorn::px(answer_width))
                       .mt(vorn::px(-18.0f));
        }
        inner = std::move(inner).child(std::move(line).child(problem_->message));
    }
    // A minimum height, not a fixed one: a short question is centred, and one taller than the
    // window grows and is scrolled by the root.
    vorn::Div outer = vorn::div()
                          .flex()
                          .flex_col()
                          .min_h(vorn::relative(1.0f))
                          .p(vorn::rems(1.5f))
                          .items_center()
                          .justify_center()
                          .content_center()
                          .child(std::move(inner));
    return vorn::into_any_element(ui::focus_navigation(std::move(root).child(std::move(outer))));
}

// Draws the current step's table as a column of cards. render() calls it only for the writing type
// and the help area, which is why any step but HelpArea can read writing_type_. While task_ is set
// the cards take no clicks, so the answer being saved cannot be changed here.
vorn::AnyElement SetupOnboarding::render_choices(vorn::Window& window, vorn::Context<SetupOnboarding>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    std::span<Choice const> const table = choices(step_);
    std::optional<std::string_view> const answer = step_ == SetupStep::HelpArea ? help_area_ : writing_type_;
    float const radius = window.rem_size().value;
    vorn::Div list = vorn::div().flex().flex_col().w_full().gap(vorn::rems(0.5f));
    // Each card needs a focus handle, so the smaller size bounds the loop and neither the handles
    // nor the table are read past their end.
    for (std::size_t i = 0; i < std::min(choice_focus_.size(), table.size()); ++i) {
        Choice const choice = table[i];
        bool const selected = answer == choice.label;
        // At a 16 px rem the height is the sum of its parts: 12 + 17 + 5 + 16 + 12 = 62, for
        // padding, label, gap, description and padding. A change to one of them affects the fixed
        // height too.
        vorn::Div card =
            vorn::div()
                .id(vorn::ElementId::named_integer(util::SharedString::from_static("setup-choice"), i))
                .track_focus(choice_focus_[i])
                .aria([&](vorn::AriaProperties& aria) {
                    aria.role = vorn::A11yRole::Button;
                    aria.label = util::SharedString(std::string(choice.label) + ", " + std::string(choice.description));
                })
                .relative()
                .flex()
                .flex_col()
                .justify_center()
                .w_full()
                .h(vorn::px(62.0f))
                .p_y(vorn::rems(0.75f))
                .p_x(vorn::px(18.0f))
                .gap(vorn::px(5.0f))
                .border_1()
                .rounded(vorn::rems(1.0f))
                .text_left();
        if (selected) {
            card = std::move(card).bg(palette.accent_soft).border_color(palette.accent);
        } else {
            // The border stays, only transparent, so the text does not move when a card is
            // selected.
            card = std::move(card).bg(palette.surface_secondary).border_color(vorn::transparent_black());
            if (task_) {
                card = std::move(card).opacity(0.62f);
            } else {
                card = std::move(card).hover([&](vorn::StyleRefinement s) {
                    s.background = vorn::solid_background(palette.control_hover);
                    return s;
                });
            }
        }
        if (!task_) {
            // The listener keeps the label itself, since the loop's choice is gone by the time of
            // a click.
            card = std::move(card).cursor_pointer().on_click(
                cx.listener<vorn::ClickEvent>([label = choice.label](SetupOnboarding& view, vorn::ClickEvent const&, vorn::Window&,
                                                                     vorn::Context<SetupOnboarding>& cx) { view.choose(label, cx); }));
        }
        card = std::move(card)
                   .child(ui::type_style(vorn::div(), type::choice_label, theme)
                              .line_height(vorn::px(17.0f))
                              .text_color(palette.text)
                              .child(util::SharedString::from_static(choice.label)))
                   .child(ui::type_style(vorn::div(), type::body, theme)
                              .line_height(vorn::px(16.0f))
                              .text_color(palette.text_muted)
                              .child(util::SharedString::from_static(choice.description)));
        if (ui::shows_focus_ring(choice_focus_[i], window)) {
            // The ring lies 4 px outside the card, so its radius is 4 px more than the card's 1
            // rem to keep the curves parallel: 20 px at a 16 px rem.
            float const ring = radius > 0.0f ? radius + 4.0f : 4.0f;
            card = std::move(card).child(vorn::div()
                                             .absolute()
                                             .inset(vorn::px(-4.0f))
                                             .border_2()
                                             .border_color(palette.accent_bright)
                                             .rounded(vorn::px(ring)));
        }
        list = std::move(list).child(std::move(card));
    }
    bool const invalid = problem_ && problem_->kind == Problem::Kind::Invalid;
    // Once a card is chosen the list is no longer wrapped, even if problem_ is still set.
    return shaking(shakes_, vorn::into_any_element(std::move(list)), !answer && invalid, window);
}

// The rule for enabling differs by step, so render() decides it and passes it in; the loading
// state is read from task_ here.
vorn::AnyElement SetupOnboarding::render_controls(bool enabled, vorn::Context<SetupOnboarding>& cx)
{
    ui::button::Button button("setup-continue", util::SharedString::from_static("Continue"));
    button.size = ui::ControlSize::Large;
    button.variant = ui::button::ButtonVariant::Primary;
    button.tone = ui::button::ButtonTone::Own;
    button.full_width = true;
    button.disabled = !enabled;
    button.loading = task_.has_value();
    button.on_click = cx.listener<vorn::ClickEvent>(
        [](SetupOnboarding& view, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<SetupOnboarding>& cx) {
            view.submit(window, cx);
        });
    return vorn::into_any_element(std::move(button));
}

}  // namespace onboarding::setup
