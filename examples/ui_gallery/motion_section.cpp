// The gallery's section of motion and effects.

#include "examples/ui_gallery/motion_section.h"

#include <array>

#include <fmt/format.h>

#include "examples/ui_gallery/parts.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/faded_end.h"
#include "ui/icon/artwork.h"
#include "ui/motion/height.h"
#include "ui/motion/motion.h"
#include "ui/motion/transition.h"
#include "ui/scroll_fade.h"
#include "ui/shimmer.h"
#include "ui/skeleton.h"
#include "ui/spinner.h"
#include "ui/thinking_avatar.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace gallery {

namespace {

using std::chrono::milliseconds;
using vorn::px;
using vorn::rems;

// Draws a wrapping row of cards, each showing one effect, from a little state: an entrance
// counter, an open flag, the lines of text and a scroll handle. Presses do not touch that state
// directly; `render` wraps each change in `update`, which finds the section through a weak handle,
// applies the change and notifies, so that the next render shows it. The reduced-motion switch
// takes another path, since its flag belongs to the application: it flips the flag there and
// refreshes the windows.
constexpr ui::motion::Timing arrive{{0.16f, 1.0f, 0.3f, 1.0f}, milliseconds(220)};
constexpr ui::motion::Timing reveal{{0.2f, 0.0f, 0.0f, 1.0f}, milliseconds(180)};
constexpr ui::motion::Timing grow{{0.2f, 0.0f, 0.0f, 1.0f}, milliseconds(180)};

constexpr std::array<std::string_view, 6> more_lines{
    "The lamp guttered and came back.",
    "Somewhere below, the sea went on rehearsing.",
    "She wrote the date, then crossed it out.",
    "Nobody had climbed the stairs since March.",
    "The logbook smelled of salt and pencil.",
    "By dawn the fog had made up its mind.",
};

constexpr std::array<std::string_view, 3> long_titles{
    "The lighthouse keeper's second winter, and what the fog kept",
    "Chapter eleven: a letter that arrives after the funeral",
    "Notes toward an ending nobody asked for",
};

// A small button that runs `press`.
vorn::Div button(vorn::ElementId id, util::SharedString label, std::function<void(vorn::App&)> press)
{
    // Adapts a callback that wants just the App to the three arguments of a click handler. The
    // button comes back inside a `Div`, which lets callers go on to set layout such as
    // `self_start` on it.
    ui::button::Button b(std::move(id), std::move(label));
    b.size = ui::ControlSize::Small;
    b.on_click = [press = std::move(press)](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { press(app); };
    return vorn::div().flex().child(std::move(b));
}

}  // namespace

// Starts with one line, and `append_line` counts on it: its index is the size less one, which
// would wrap around on an empty list.
MotionSection::MotionSection() : lines_{"It was raining when Ana lit the lamp."} {}

// The size less one is the number of lines added so far, so the six texts come in order and then
// repeat. With one line the index is 0; with seven, 6 % 6 is 0 again.
void MotionSection::append_line() { lines_.emplace_back(more_lines[(lines_.size() - 1) % more_lines.size()]); }

vorn::Div MotionSection::render(vorn::Window& window, vorn::Context<MotionSection>& cx)
{
    vorn::App& app = cx.app();
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    // Read once, so that the entrance animation and the switch work from the same value in this
    // render.
    bool const reduced = app.reduced_motion;
    vorn::WeakEntity<MotionSection> const self = cx.weak_entity();
    // Turns a change to the section into a callback on the App. `self` and `f` are captured by
    // value because the callback runs after `render` has returned. If the section is gone by then,
    // `upgrade` yields nothing and the press has no effect. Without the notify, the state would
    // change but nothing would ask for a new render.
    auto update = [self](auto f) {
        return [self, f](vorn::App& app) {
            if (auto section = self.upgrade()) {
                app.update_entity(*section, [&](MotionSection& s, vorn::Context<MotionSection>& cx) {
                    f(s);
                    cx.notify();
                });
            }
        };
    };

    // Arriving: from nearly invisible at 95 % to rest, again on each press.
    vorn::Div arriving_card = vorn::div()
                                  .p(rems(0.75f))
                                  .rounded(rems(0.5f))
                                  .bg(palette.surface_secondary)
                                  .text_color(palette.text)
                                  .child("A draft, freshly arrived.");
    // The counter is part of the animation's id. Each replay raises it, from 0 to 1 and so on, and
    // under an id not seen before the animation starts from the beginning. With a fixed id, a
    // press would leave the card at rest.
    vorn::Div arriving = vorn::div()
                             .flex()
                             .flex_col()
                             .gap(rems(0.5f))
                             .child(ui::motion::animate(vorn::ElementId::named_integer("entering", std::uint64_t(entrance_)),
                                                        std::move(arriving_card),
                                                        {{0.0f, 0.95f, 0.0f, ui::motion::Origin::Center}, ui::motion::resting},
                                                        arrive, reduced))
                             .child(button("replay", "Play again", update([](MotionSection& s) { s.replay(); }))
                                        .self_start());

    // A row whose description fades and opens as it is toggled.
    float const open = ui::motion::transition::toggled("row-description", row_open_, reveal, window, app);
    // `open` drives height and opacity together: at 0.5 the description is 0.75 rem high and half
    // opaque, and at 0 it takes no room. The text keeps its own size meanwhile, so
    // `overflow_hidden` is needed to cut off what does not fit yet. A click just flips
    // `row_open_`; the next render passes the new target to `toggled`.
    vorn::Div row = vorn::div()
                        .id("toggled-row")
                        .cursor_pointer()
                        .flex()
                        .flex_col()
                        .p(rems(0.5f))
                        .rounded(rems(0.375f))
                        .bg(palette.row_hover)
                        .on_click([flip = update([](MotionSection& s) { s.row_open_ = !s.row_open_; })](
                                      vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { flip(app); })
                        .child(vorn::div().text_color(palette.text).child("Chapter notes"))
                        .child(vorn::div()
                                   .h(rems(1.5f * open))
                                   .overflow_hidden()
                                   .opacity(open)
                                   .text_color(palette.text_secondary)
                                   .child("Three scenes, one turn, rain throughout."));

    // A card that glides to the height of its text as lines are added.
    vorn::Div text = vorn::div().flex().flex_col().gap(rems(0.25f)).p(rems(0.5f)).text_color(palette.text);
    for (std::string const& line : lines_) {
        text = std::move(text).child(util::SharedString(std::string_view(line)));
    }
    // Unlike the arriving card, this one keeps the same id from render to render, so that the
    // height it had before a line was added is the one it glides from.
    vorn::Div growing =
        vorn::div()
            .flex()
            .flex_col()
            .gap(rems(0.5f))
            .child(ui::motion::height::EasedHeight("eased-card", grow, std::move(text))
                       .container(vorn::div().w_full().rounded(rems(0.5f)).bg(palette.surface_secondary))
                       .anchor_bottom())
            .child(button("append", "Add a line", update([](MotionSection& s) { s.append_line(); })).self_start());

    vorn::Div titles = vorn::div().flex().flex_col().gap(rems(0.375f));
    for (std::string_view title : long_titles) {
        // With wrapping off and the overflow hidden, a title wider than 200 pixels stays on one
        // line and runs into the edge, where its end is faded, instead of breaking onto a second
        // line.
        titles = std::move(titles).child(
            vorn::div().w(px(200)).overflow_hidden().whitespace_nowrap().text_color(palette.text).child(
                ui::faded_end::FadedEnd(util::SharedString(title))));
    }

    vorn::Div rows = vorn::div().flex().flex_col();
    for (int i = 1; i <= 24; ++i) {
        rows = std::move(rows).child(vorn::div()
                                         .p_y(rems(0.375f))
                                         .border_b(px(1))
                                         .border_color(palette.border_subtle)
                                         .text_color(palette.text)
                                         .child(util::SharedString(fmt::format("Scene {}", i))));
    }
    // `list_` is a member so that the scroll position carries over from one render to the next; a
    // handle made here would be new each time. The colour passed is the one `card` paints as its
    // background, so the fade blends into what lies behind the list.
    ui::scroll_fade::ScrollFade fading("scene-list", list_, std::move(rows), palette.surface, 160.0f);

    vorn::Div skeletons = vorn::div()
                              .flex()
                              .flex_col()
                              .gap(rems(0.5f))
                              .child(ui::skeleton::Skeleton("skeleton-title").w(px(180)).h(rems(1.0f)))
                              .child(ui::skeleton::Skeleton("skeleton-line").w_full().h(rems(0.75f)))
                              .child(ui::skeleton::Skeleton("skeleton-short").w(px(140)).h(rems(0.75f)));

    vorn::Div spinners = vorn::div().flex().items_center().gap(rems(1.0f));
    for (float size : {0.75f, 1.0f, 1.5f}) {
        // The id takes an integer, so the size is scaled by 100 first: 0.75, 1.0 and 1.5 become
        // 75, 100 and 150. Cast unscaled, 1.0 and 1.5 would both become 1 and share an id. Sizes
        // that differ by less than a hundredth could still collide.
        spinners = std::move(spinners).child(vorn::div().id(vorn::ElementId::named_integer("spinner-size", std::uint64_t(size * 100)))
                                                 .child(ui::spinner::Spinner(palette.text_muted, size)));
    }

    vorn::Div personas = vorn::div().flex().items_center().gap(rems(0.75f));
    for (ui::icon::Artwork artwork : ui::icon::personas) {
        // The artwork's name goes into the id to keep the avatars in this row apart.
        personas = std::move(personas).child(ui::thinking_avatar::thinking_avatar(
            util::SharedString(fmt::format("chat-lens-thinking-{}", ui::icon::name(artwork))), artwork, 1.25f));
    }
    // Has an id of its own, so it cannot clash with a smaller avatar of the same persona drawn by
    // the loop.
    personas = std::move(personas).child(
        ui::thinking_avatar::thinking_avatar("persona-large", ui::icon::Artwork::PersonaPoet, 3.0f));

    // `reduced_switch_` is shared with the element, which writes the switch's place into it after
    // this function has returned; `reduced_motion_switch` hands out the same pointer.
    vorn::Div reduced_switch = switch_row(
        "reduced-motion", util::SharedString("Reduce motion"), reduced,
        [](vorn::App& app) {
            // Flips the flag as it stands at the press, not the value captured when the switch was
            // drawn. Windows are refreshed because the flag is the application's, and a notify on
            // this section would not speak for anything else that reads it.
            app.reduced_motion = !app.reduced_motion;
            app.refresh_windows();
        },
        reduced_switch_, app);

    // The bodies are of different types, such as `Div`, `ScrollFade` and `Shimmer`, so each is
    // converted to the `AnyElement` that `card` takes. Each local is moved into its place and must
    // not be used again afterwards. No width is passed, so the cards have the default of 300
    // pixels and wrap onto further rows as needed.
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(1.0f))
        .child(vorn::div()
                   .flex()
                   .items_center()
                   .justify_between()
                   .child(ui::type_style(vorn::div(), theme::type_scale::title, theme)
                              .text_color(palette.text)
                              .child("Motion and effects"))
                   .child(std::move(reduced_switch)))
        .child(vorn::div()
                   .flex()
                   .flex_wrap()
                   .items_start()
                   .gap(rems(1.0f))
                   .child(card("Arriving", vorn::into_any_element(std::move(arriving)), app))
                   .child(card("Toggled row", vorn::into_any_element(std::move(row)), app))
                   .child(card("Eased height", vorn::into_any_element(std::move(growing)), app))
                   .child(card("Faded ends", vorn::into_any_element(std::move(titles)), app))
                   .child(card("Scroll fade", vorn::into_any_element(std::move(fading)), app))
                   .child(card("Shimmer",
                               vorn::into_any_element(ui::shimmer::Shimmer("status", "Reading the chapter for pacing\u2026",
                                                                           palette.text_muted, theme::type_scale::body)),
                               app))
                   .child(card("Skeletons", vorn::into_any_element(std::move(skeletons)), app))
                   .child(card("Spinners", vorn::into_any_element(std::move(spinners)), app))
                   .child(card("Thinking personas", vorn::into_any_element(std::move(personas)), app)));
}

}  // namespace gallery
