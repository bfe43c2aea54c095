#pragma once

// The shell both result cards (Ask and Rewrite) draw themselves in under a selection: a header
// with the title and one icon button, a scrolling body capped by the window, and an optional
// footer inside a raised sheet; and the shimmering status line a card shows while its result is
// on the way. Both are built every frame from the card's state; only the scroll position, in the
// card's own handle, lasts between frames.

#include <functional>
#include <optional>
#include <string_view>

#include "ui/icon_button.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/app/context.h"
#include "vorn/element/element.h"
#include "vorn/elements/scroll_handle.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace assist::result_card {

struct FrameParts {
    // The card's element id, and the stem of its body's ("ask-card" gives "ask-card-body"); two
    // cards on screen must not share it, since the body's fade state is kept under it.
    std::string_view id;
    // Under the body inside the sheet; none when the card has nothing to show there.
    std::optional<vorn::AnyElement> footer;
    vorn::AnyElement body;
    util::SharedString title;
    // The whole card's accessible name.
    util::SharedString label;
    // The collapse or expand toggle, built whole by the card.
    ui::icon_button::IconButton header_button;
    // Only the header is shown; body and footer are dropped undrawn.
    bool collapsed = false;
};

// The body's greatest height in pixels for a rem size and a viewport height: the card stays within
// 480 px (or the viewport less 1.5 rem), less its header and paddings and the footer's room, and
// never leaves the body less than 2.5 rem.
float body_max_height(float rem, float viewport_height, bool with_footer);

vorn::AnyElement frame(FrameParts parts, vorn::ScrollHandle const& scroll, vorn::Window& window, vorn::App& app);

// One line of status text under `id`, crossed by a moving highlight.
vorn::AnyElement status(std::string_view id, util::SharedString text, vorn::App& app);

// The header's collapse toggle ("collapse", the minus) or, while collapsed, its expand toggle
// ("expand", the plus).
ui::icon_button::IconButton collapse_toggle(bool collapsed, ui::press::ClickHandler on_click, vorn::App& app);

// The footer arriving under `id` ("result-card-footer", "result-card-follow-up"): a fade and a
// 2 px rise over 120 ms, shown at rest at once when the application turns motion off.
vorn::AnyElement footer_arrival(std::string_view id, vorn::AnyElement footer, vorn::App& app);

// The card, which `close` closes on a press anywhere outside it.
vorn::AnyElement closed_by_press_outside(vorn::AnyElement card, std::function<void(vorn::App&)> close);

// A button's click that runs `action(Card&, Window&, Context<Card>&)` on the card while it lives.
template <typename Card, typename F>
ui::press::ClickHandler on_card(vorn::Context<Card>& cx, F action)
{
    return [weak = cx.weak_entity(), action](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        (void)weak.update(app, [&](Card& card, vorn::Context<Card>& cx) { action(card, window, cx); });
    };
}

}  // namespace assist::result_card
