// The Theme row's three-way switch.

#include "workspace/settings/preferences/theme_control.h"

#include <sys/random.h>

#include <algorithm>
#include <cmath>

#include "vorn/elements/text.h"
#include "theme/actions.h"
#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/elements/animation.h"
#include "vorn/window/window.h"
#include "workspace/settings/preferences/preferences.h"

namespace workspace::settings::preferences::theme_control {

namespace {

using util::SharedString;
using vorn::px;
using vorn::rems;

constexpr std::string_view theme_control_log = "workspace::settings::preferences::theme_control";
constexpr theme::TypeStyle label_style = theme::type_scale::caption;

// Turns a preference into its place in options, which is also its place in the slots. A preference
// that is not listed counts as the first option.
std::size_t position_of(theme::ThemePreference preference)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].preference == preference) {
            return i;
        }
    }
    return 0;
}

// One option's left edge and width in pixels, measured from the track's left edge.
struct Slot {
    float left = 0.0f;
    float width = 0.0f;
};

// The options' slots in pixels: each label's measured width plus its padding, icon and gap.
std::array<Slot, 3> slots_of(vorn::Window& window, theme::Theme const& theme)
{
    float const rem = window.rem_size().value;
    std::array<Slot, 3> slots{};
    // The first slot starts after the track's own padding of 0.125 rem, which is 2 px at a rem of
    // 16.
    float left = 0.125f * rem;
    for (std::size_t i = 0; i < options.size(); ++i) {
        float const label = ui::type_width(options[i].label, label_style, theme, window);
        // The terms are the left padding, the icon, the gap and the right padding that
        // render_option sets; change them together, or the highlight no longer fits its option. At
        // a rem of 16, "Light" adds 1.875 rem, so a label measuring 30 px gives a slot 60 px wide.
        slots[i] = Slot{left, label + (0.375f + options[i].icon_size + 0.1875f + 0.5f) * rem};
        // The extra 0.125 rem is the track's gap between options. With the slot above, the next
        // one starts at 2 + 60 + 2 = 64 px.
        left += slots[i].width + 0.125f * rem;
    }
    return slots;
}

// The glyph is set in the labels' face; the text system's fallback draws it from the colour
// emoji face, which has no letters to be a face of its own.
vorn::AnyElement render_burst(Burst const& burst, float option_width)
{
    float const rise = burst.rise;
    vorn::Div glyph = vorn::div()
                          .absolute()
                          .left(px(burst.position * option_width))
                          .bottom(px(rise))
                          .text_size(px(16.0f))
                          .child(SharedString(burst.glyph));
    auto const duration = std::chrono::duration_cast<vorn::Duration>(burst.duration);
    // The key is new for each glyph, so two glyphs over one option animate under separate ids, and
    // a later press starts its own animation instead of continuing an old one.
    return vorn::into_any_element(vorn::with_animation(
        std::move(glyph), vorn::ElementId::named_integer("theme-burst", burst.key), vorn::Animation::make(duration),
        [rise](vorn::Div g, float t) {
            float opacity = 1.0f;
            // Fades in over the first 18% of the time and out over the last 28%, and is opaque
            // between. At t = 0.09 and at t = 0.86 the opacity is one half.
            if (t < 0.18f) {
                opacity = t / 0.18f;
            } else if (t > 0.72f) {
                opacity = (1.0f - t) / 0.28f;
            }
            // Over its run the glyph climbs 54 px, from 6 px below its rise to 48 px above it,
            // drifts 4 px to the right and grows from 11.52 to 16.64 px. The clamp keeps rounding
            // at either end from leaving the range 0 to 1.
            return std::move(g)
                .bottom(px(rise - 6.0f + 54.0f * t))
                .ml(px(-8.0f + 4.0f * t))
                .text_size(px(16.0f * (0.72f + 0.32f * t)))
                .opacity(std::clamp(opacity, 0.0f, 1.0f));
        }));
}

}  // namespace

// The state must not be zero, because the shifts and xors would then give zero for good;
// fresh_seed sees to that.
float Draws::next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The shift by 40 leaves 24 bits, at most 2^24 - 1. That many fit a float's precision exactly,
    // so the result cannot round up to 1.
    return static_cast<float>(static_cast<double>(state_ >> 40) * 0x1p-24);
}

std::uint64_t fresh_seed()
{
    std::uint64_t seed = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&seed);
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for, so the loop goes on from where the last
    // call stopped.
    while (filled < sizeof seed) {
        ssize_t const got = getrandom(bytes + filled, sizeof seed - filled, 0);
        if (got <= 0) {
            break;  // the seed only varies the glyphs' places; a short read still draws them
        }
        filled += static_cast<std::size_t>(got);
    }
    // Setting the lowest bit also covers a failed first call: the seed is then 0 and becomes 1.
    return seed | 1;  // xorshift never leaves a zero state
}

// The result depends only on the seed, the option and the key counter. Positions are drawn first,
// then a rise and a duration for each glyph, so changing the order of the draws changes what a
// given seed produces.
std::vector<Burst> make_bursts(std::uint64_t seed, ThemeOption const& option, std::uint64_t& next_key)
{
    Draws draws(seed);
    std::vector<float> positions;
    // The first draw is accepted at once, as there is nothing to compare it with, so at least one
    // glyph comes out. The limit of 48 draws ends the search if no second place is found.
    for (int draw = 0; draw < 48 && positions.size() < 2; ++draw) {
        // Places run from 0.14 to 0.86 of the width, clear of both ends. After a first place of
        // 0.5, a draw of 0.6 is refused and one of 0.75 is kept.
        float const p = draws.next() * 0.72f + 0.14f;
        if (std::ranges::all_of(positions, [p](float q) { return std::fabs(p - q) >= 0.2f; })) {
            positions.push_back(p);
        }
    }
    std::vector<Burst> bursts;
    for (float const position : positions) {
        float const rise = draws.next() * 8.0f - 2.0f;
        // Lasts between about 0.95 and 1.25 seconds, which is shorter than burst_life, so a glyph
        // has faded out before the list is cleared.
        float const duration = draws.next() * 0.3f + 0.95f;
        // The counter is raised before use, so it is left holding the last key handed out and the
        // next caller gets a new one.
        bursts.push_back(Burst{std::chrono::duration<float>(duration), option.glyph, ++next_key, position, rise, option.preference});
    }
    return bursts;
}

theme::ThemePreference ThemeControl::shown(vorn::App const& app) const
{
    return pending_.value_or(theme::ActiveTheme::theme(app).preference);
}

// Compares with the option shown, not the one applied. With Light applied and Dark pending, a
// press on Light still counts and turns the choice back, while a second press on Dark does
// nothing.
void ThemeControl::press(ThemeOption const& option, vorn::Context<Preferences>& cx)
{
    theme::ThemePreference const current = shown(cx);
    if (option.preference == current) {
        return;
    }
    // Bursts and the highlight draw from one counter. A new key gives the slide a new animation
    // id, so it starts from the beginning on each accepted press.
    indicator_key_ = ++next_key_;
    // Taken from the value read before pending_ changes; reading shown() after the next line would
    // give the new option and leave nothing to slide from.
    indicator_from_ = current;
    pending_ = option.preference;
    // System has no glyph, so pressing it starts no burst. One still rising from an earlier press
    // stays in the list until its own timer clears it.
    if (!cx->reduced_motion && !option.glyph.empty()) {
        burst(option, cx);
    }
    choose(option, cx);
    cx.notify();
}

void ThemeControl::burst(ThemeOption const& option, vorn::Context<Preferences>& cx)
{
    // Replaces the glyphs of an earlier press, and the assignment below replaces that press's
    // clearing task too, so that its timer does not cut the new burst short.
    bursts_ = make_bursts(fresh_seed(), option, next_key_);
    clearing_ = cx.spawn([](vorn::WeakEntity<Preferences> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(burst_life);
        auto alive = self.update(cx, [](Preferences& pane, vorn::Context<Preferences>& cx) {
            // The control is reached through the pane and not captured, because it lives inside
            // the pane, which may be gone once the wait is over. The weak handle reports that
            // case.
            pane.theme_control().bursts_.clear();
            cx.notify();
        });
        if (!alive) {
            util::log::debug(theme_control_log, "the settings closed during a theme burst");
        }
    });
}

// Each press stores its task over the previous one. If Dark and then System are pressed within 240
// ms, System is the choice to be applied.
void ThemeControl::choose(ThemeOption const& option, vorn::Context<Preferences>& cx)
{
    theme::ThemePreference const chosen = option.preference;
    choosing_ = cx.spawn([chosen](vorn::WeakEntity<Preferences> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        co_await cx.background_executor().timer(apply_delay);
        auto alive = self.update(cx, [chosen](Preferences& pane, vorn::Context<Preferences>& cx) {
            // Ends the override, so from here on shown() follows the theme itself.
            pane.theme_control().pending_.reset();
            cx->dispatch_action(theme::SetTheme(chosen));
            cx.notify();
        });
        if (!alive) {
            util::log::debug(theme_control_log, "the settings closed before the theme applied");
        }
    });
}

// The width is used just to place burst glyphs; the element's own width comes from its content and
// padding.
vorn::AnyElement ThemeControl::render_option(ThemeOption const& option, std::size_t position, float width, vorn::Window& window,
                                             vorn::Context<Preferences>& cx) const
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    bool const current = option.preference == shown(cx);
    vorn::Hsla const colour = current ? theme.palette().text : theme.palette().text_secondary;
    vorn::Div element = vorn::div()
                            .id(vorn::ElementId(SharedString(option.label)))
                            .role(vorn::A11yRole::Button)
                            .aria_label(SharedString(option.label))
                            .aria([current](vorn::AriaProperties& aria) { aria.toggled = current ? vorn::A11yToggled::True : vorn::A11yToggled::False; })
                            .relative()
                            .flex()
                            .flex_row()
                            .items_center()
                            .flex_none()
                            .h(rems(1.5f))
                            .pl(rems(0.375f))
                            .pr(rems(0.5f))
                            .gap(rems(0.1875f))
                            .rounded_full()
                            .cursor_pointer()
                            .text_color(colour)
                            .child(ui::icon::Icon{option.icon, option.icon_size, colour}.render(window, cx))
                            .child(ui::type_style(vorn::div(), label_style, theme).child(SharedString(option.label)));
    // The current option gets no hover style, since pressing it has no effect and it already has
    // the stronger text colour.
    if (!current) {
        element = std::move(element).hover([&](vorn::StyleRefinement s) {
            s.background = vorn::solid_background(theme.palette().item_hover);
            s.text.color = theme.palette().text;
            return s;
        });
    }
    // Tab reaches each choice, and Return or Space chooses it as a click does.
    element = ui::reachable(std::move(element), vorn::ElementId(SharedString(option.label)), 0.75f * window.rem_size().value,
                            window, cx);
    // Captures the position and looks the option up again on a click, so the listener holds no
    // reference into this call.
    element = std::move(element).on_click(cx.listener<vorn::ClickEvent>(
        [position](Preferences& pane, vorn::ClickEvent const&, vorn::Window&, vorn::Context<Preferences>& cx) {
            pane.theme_control().press(options[position], cx);
        }));
    // Bursts are children of the option they rose from, so their left and bottom offsets are
    // measured from that option. The list may still belong to an option that is no longer current.
    for (Burst const& burst : bursts_) {
        if (burst.option == option.preference) {
            element = std::move(element).child(render_burst(burst, width));
        }
    }
    return vorn::into_any_element(std::move(element));
}

vorn::AnyElement ThemeControl::render(vorn::Window& window, vorn::Context<Preferences>& cx) const
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const slots = slots_of(window, theme);
    // Aims at the option shown, so the highlight moves at the press and does not wait for the
    // theme to be applied.
    Slot const to = slots[position_of(shown(cx))];
    vorn::Div indicator = vorn::div()
                              .absolute()
                              .top(rems(0.125f))
                              .h(rems(1.5f))
                              .rounded(rems(1.0f))
                              .bg(theme.palette().surface_raised)
                              .shadow(theme.palette().shadow_card);
    auto at = [](vorn::Div d, Slot slot) { return std::move(d).left(px(slot.left)).w(px(slot.width)); };

    vorn::Div track = vorn::div()
                          .id("theme-control")
                          .role(vorn::A11yRole::Group)
                          .aria_label(SharedString::from_static("Theme"))
                          .relative()
                          .flex()
                          .flex_row()
                          .flex_none()
                          .h(rems(1.75f))
                          .p(rems(0.125f))
                          .gap(rems(0.125f))
                          .rounded_full()
                          .bg(theme.palette().surface_muted);
    // Stands still when there has been no press, when motion is reduced, or when start and end are
    // the same option. The last happens if, after a press from Light to Dark, the theme is set
    // back to Light elsewhere.
    if (!indicator_from_ || *indicator_from_ == shown(cx) || cx->reduced_motion) {
        track = std::move(track).child(at(std::move(indicator), to));
    } else {
        Slot const from = slots[position_of(*indicator_from_)];
        track = std::move(track).child(vorn::with_animation(
            std::move(indicator), vorn::ElementId::named_integer("theme-indicator", indicator_key_),
            vorn::Animation::make(slide_time).with_easing(vorn::easing::ease_out_quint()), [from, to, at](vorn::Div d, float eased) {
                // Moves the left edge and the width together, as the slots differ in width. From a
                // slot at 2 px, 60 wide, to one at 64 px, 59 wide, the halfway point is at 33 px
                // and 59.5 wide.
                return at(std::move(d), Slot{from.left + (to.left - from.left) * eased, from.width + (to.width - from.width) * eased});
            }));
    }
    // Added after the highlight, so the labels and icons are drawn over it.
    for (std::size_t i = 0; i < options.size(); ++i) {
        track = std::move(track).child(render_option(options[i], i, slots[i].width, window, cx));
    }
    return vorn::into_any_element(std::move(track));
}

}  // namespace workspace::settings::preferences::theme_control
