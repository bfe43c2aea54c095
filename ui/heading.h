#pragma once

#include <cstddef>
#include <utility>

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui {

// A heading as assistive technology lists it: its text is its name and its level its rank (1 the
// screen's own title, 2 its sections, 3 what a section groups). The div needs an id to be a node.
inline vorn::Div heading(vorn::Div div, util::SharedString const& text, std::size_t level)
{
    return std::move(div).role(vorn::A11yRole::Heading).aria_label(text).aria([level](vorn::AriaProperties& aria) {
        aria.level = level;
    });
}

// A live region that says what the window is doing (the save status, the companion's caption): a
// change of its text is announced without the writer moving to it.
inline vorn::Div status(vorn::Div div, util::SharedString const& text)
{
    return std::move(div).role(vorn::A11yRole::Status).aria_label(text).aria([](vorn::AriaProperties& aria) {
        aria.live = true;
    });
}

}  // namespace ui
