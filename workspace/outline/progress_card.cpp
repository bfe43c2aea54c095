// The progress card of a long service run.

#include "workspace/outline/progress_card.h"

#include <chrono>
#include <numbers>

#include "theme/theme.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "util/shared_string.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "workspace/outline/view.h"

namespace workspace::outline::progress_card {

using std::chrono::milliseconds;
using vorn::px;
using vorn::rems;

namespace {

// The workflow stages both kinds of run report, and the step each means.
constexpr std::pair<std::string_view, Step> stages[] = {{"load_scenes", 1}, {"analyze_story", 3}, {"write_page", 4}, {"save_page", 5}};

// The first match wins: workflow stage, then step name, then task type. A report with stage
// "save_page" and step "scene_analysis" therefore gives step 5, not 2. No match gives no target,
// which is different from step 1 when rows() compares it with the current step.
std::optional<Step> target_of(StepSet const& steps, RunState const& run)
{
    for (auto const& [stage, step] : stages) {
        if (run.workflow_stage == stage) {
            return step;
        }
    }
    for (auto const& [name, step] : steps.names) {
        if (run.step == name) {
            return step;
        }
    }
    // Task types are a coarse fallback, used when neither the stage nor the step name is known.
    if (run.task_type == "composition") {
        return Step{4};
    }
    if (run.task_type == "retrieval" || run.task_type == "reasoning") {
        return Step{3};
    }
    return std::nullopt;
}

// Steps count from 1 and the array from 0, so the step must lie between 1 and 5; 0 would index
// outside it.
runtime::Duration minimum_of(StepSet const& steps, Step step) { return milliseconds(steps.minimum[step - 1]); }

}  // namespace

// Keeps only the step set and drops all progress, including was_running_, so the next running
// report starts over at step 1.
void ProgressCard::reset() { *this = ProgressCard(*steps_); }

// Gives the rest of the step's minimum time; zero or less means it has been shown long enough. A
// missing start, or one later than now, counts as no time elapsed. A 1000 ms step begun 400 ms ago
// has 600 ms left.
runtime::Duration ProgressCard::waiting(Step step, runtime::Instant now) const
{
    runtime::Duration const elapsed = started_ && *started_ <= now ? now - *started_ : runtime::Duration::zero();
    return minimum_of(*steps_, step) - elapsed;
}

// Ends the card in stages across repeated calls: the last step serves its minimum, then the hold
// runs, then the card resets. Each returned duration is the wait until the next stage; no value
// means the card is gone.
std::optional<runtime::Duration> ProgressCard::finish(runtime::Instant now)
{
    if (auto const left = waiting(last_step, now); left > runtime::Duration::zero()) {
        return left;
    }
    // Set once, so further calls measure the same hold and do not restart it. While it is set,
    // render() draws the card fully transparent.
    if (!finishing_) {
        finishing_ = now;
    }
    if (auto const held = now - *finishing_; held < finishing_hold) {
        return finishing_hold - held;
    }
    reset();
    return std::nullopt;
}

// Moves the card toward the reported step and returns how long to wait before following again, or
// nothing when no timed change is due. The caller has to come back after that time, as the card
// advances only inside this call.
std::optional<runtime::Duration> ProgressCard::follow(ProgressCard& card, RunState const& run, runtime::Instant now)
{
    // Only the change from stopped to running starts the steps afresh; later reports of the same
    // run keep the current step and its start time.
    if (run.running && !card.was_running_) {
        card.current_ = Step{1};
        card.started_ = now;
        card.finishing_.reset();
    } else if (!run.running && run.progress < 100.0f) {
        // Failed, paused for review, or never ran: nothing to show.
        card.reset();
        return std::nullopt;
    }
    card.was_running_ = run.running;
    card.target_ = target_of(*card.steps_, run);
    card.completed_ = run.stage_status == "completed";
    card.finished_ = run.progress >= 100.0f && !run.running;
    // A finished run heads for the last step whatever it last reported. An unknown target gives 1,
    // which leaves the card where it is, since it never goes back.
    Step const goal = card.finished_ ? last_step : card.target_.value_or(Step{1});

    if (card.finished_ && card.current_ == last_step) {
        return card.finish(now);
    }
    // The card is not in its final stage here, so a hold left from an earlier finish must not keep
    // it transparent.
    card.finishing_.reset();
    // The card never moves back, even when a later report points to an earlier step.
    if (!card.current_ || *card.current_ >= goal) {
        return std::nullopt;
    }
    // The step on show first serves its minimum, so a burst of reports cannot make the rows
    // flicker past.
    if (auto const left = card.waiting(*card.current_, now); left > runtime::Duration::zero()) {
        return left;
    }
    // Steps are taken one by one, and more than one in a call only where a minimum is zero. With
    // minimums of 900 and 1000 ms for steps 2 and 3 and a goal of 4, a card 900 ms into step 2
    // moves to 3 and returns 1000; the next call after that reaches 4 and returns nothing.
    for (;;) {
        card.current_ = static_cast<Step>(*card.current_ + 1);
        card.started_ = now;
        // The last step has only just started, so finish() first returns its minimum if that is
        // above zero.
        if (card.finished_ && card.current_ == last_step) {
            return card.finish(now);
        }
        if (*card.current_ >= goal) {
            return std::nullopt;
        }
        if (auto const minimum = minimum_of(*card.steps_, *card.current_); minimum > runtime::Duration::zero()) {
            return minimum;
        }
    }
}

// Derives the rows from the current step on each call. On step 3 of a running card they are Done,
// Done, Active, Waiting, Waiting.
std::array<Row, 5> ProgressCard::rows() const
{
    std::array<Row, 5> rows{Row::Waiting, Row::Waiting, Row::Waiting, Row::Waiting, Row::Waiting};
    if (!current_) {
        return rows;
    }
    for (Step step = 1; step <= last_step; ++step) {
        if (finished_ && current_ == last_step) {
            rows[step - 1] = Row::Done;
        } else if (step < *current_) {
            rows[step - 1] = Row::Done;
        } else if (step == *current_) {
            // "Completed" refers to the reported step, not the shown one. If step 4 is reported
            // completed while the card is still on 3, row 3 stays active.
            rows[step - 1] = current_ == target_ && completed_ ? Row::Done : Row::Active;
        }
    }
    return rows;
}

// Each warning follows after one space; with no warnings the message comes back unchanged.
std::string with_warnings(std::string message, std::span<std::string const> warnings)
{
    for (auto const& warning : warnings) {
        message += ' ';
        message += warning;
    }
    return message;
}

// A fixed box that does not shrink, so labels line up although the icons inside differ in size.
vorn::AnyElement leading(vorn::AnyElement element)
{
    return vorn::into_any_element(vorn::div().flex().flex_none().items_center().justify_center().size(rems(1.25f)).child(std::move(element)));
}

namespace {

constexpr theme::TypeStyle card_style{0.875f, 500.0f, 1.2858f, 0.0f, theme::Face::Sans};

vorn::Div label_text(vorn::Div div, theme::Theme const& theme) { return ui::type_style(std::move(div), card_style, theme); }

}  // namespace

vorn::AnyElement render_row(std::size_t index, Row row, std::string_view label, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    view::Colours const colours = view::colours(theme.palette());
    vorn::AnyElement icon = [&]() -> vorn::AnyElement {
        switch (row) {
        case Row::Waiting:
            return vorn::into_any_element(ui::icon::fitted_svg(ui::icon::IconName::StepPending, 0.875f).text_color(colours.card_icon));
        case Row::Active:
            // Still when the application's animations are off: a repeating animation then rests at its start.
            return vorn::into_any_element(vorn::with_animation(
                ui::icon::fitted_svg(ui::icon::IconName::StepActive, 0.875f).text_color(colours.card_active_text),
                vorn::ElementId::named_integer(util::SharedString::from_static("step-active"), index),
                vorn::Animation::make(milliseconds(420)).repeat(), [](vorn::Svg s, float x) {
                    // Maps the animation's position to radians: 0.25 gives a quarter turn and 1 a
                    // full one, so the repeat joins without a jump.
                    return std::move(s).with_transformation(vorn::Transformation::rotated(x * std::numbers::pi_v<float> * 2.0f));
                }));
        case Row::Done:
            return vorn::into_any_element(vorn::div()
                                              .flex()
                                              .items_center()
                                              .justify_center()
                                              .size(rems(1.0f))
                                              .rounded_full()
                                              .bg(colours.card_done_disc)
                                              .child(ui::icon::fitted_svg(ui::icon::IconName::StepDone, 0.5f).text_color(colours.card_done_mark)));
        }
        // Reached only for a value outside the enumeration; it gives the lambda a result on that
        // path too.
        return vorn::into_any_element(vorn::div());
    }();
    return vorn::into_any_element(label_text(vorn::div(), theme)
                                      .flex()
                                      .flex_row()
                                      .items_center()
                                      .h(rems(1.75f))
                                      .gap(rems(0.375f))
                                      .text_color(row == Row::Active ? colours.card_active_text : colours.card_text)
                                      .child(leading(std::move(icon)))
                                      .child(util::SharedString(std::string(label))));
}

std::optional<vorn::AnyElement> ProgressCard::render(std::string_view key, vorn::App& app) const
{
    if (!current_) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    view::Colours const colours = view::colours(theme.palette());
    auto const states = rows();
    // The list's 11.25 rem and the heading's 2 rem add up to the card's 13.25 rem, and overflow is
    // hidden, so a change to one height needs the others adjusted.
    auto list = vorn::div()
                    .id(util::SharedString(std::string(key) + "-steps"))
                    .aria_label(util::SharedString(std::string(key) + " steps"))
                    .flex()
                    .flex_col()
                    .justify_between()
                    .h(rems(11.25f))
                    .p_y(rems(0.625f))
                    .p_x(rems(0.875f))
                    .rounded(rems(0.75f))
                    .bg(colours.card_steps);
    // Row states and labels share the index, which is the step number minus one.
    for (std::size_t i = 0; i < states.size(); ++i) {
        list = std::move(list).child(render_row(i, states[i], steps_->labels[i], app));
    }
    auto heading = label_text(vorn::div(), theme)
                       .flex()
                       .flex_row()
                       .items_center()
                       .h(rems(2.0f))
                       .p_x(rems(0.875f))
                       .gap(rems(0.375f))
                       .text_color(colours.card_text)
                       .child(leading(vorn::into_any_element(
                           ui::icon::fitted_svg(ui::icon::IconName::GenerationScribble, 0.8125f).text_color(colours.card_icon))))
                       .child(util::SharedString(std::string(steps_->title)));
    auto card = vorn::div()
                    .flex()
                    .flex_col()
                    .w(rems(14.25f))
                    .h(rems(13.25f))
                    .overflow_hidden()
                    .rounded(rems(1.0f))
                    .bg(colours.card)
                    .shadow(theme.palette().shadow_card)
                    .child(std::move(heading))
                    .child(std::move(list));
    // The outer element covers its container with the backdrop and centres the card. During the
    // hold it stays in place at zero opacity, and it goes away once the reset clears current_.
    return vorn::into_any_element(vorn::div()
                                      .id(util::SharedString(std::string(key)))
                                      .role(vorn::A11yRole::Status)
                                      .aria_label(util::SharedString(std::string(steps_->title)))
                                      .absolute()
                                      .inset(px(0.0f))
                                      .flex()
                                      .items_center()
                                      .justify_center()
                                      .p_y(rems(1.5f))
                                      .bg(colours.card_backdrop)
                                      .opacity(finishing_ ? 0.0f : 1.0f)
                                      .child(std::move(card)));
}

}  // namespace workspace::outline::progress_card
