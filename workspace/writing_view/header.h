#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/anchors.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/element/element.h"
#include "vorn/elements/div.h"
#include "workspace/writing_view/autosave.h"

// The header above the page.
namespace vorn {
class App;
}

namespace workspace::writing_view::header {

struct Status {
    // Running work shimmers; a finished or failed save is plain text in its own colour.
    enum class Kind { InProgress, Done, Failed };
    Kind kind;
    util::SharedString text;
    // Why a save failed (offline, view only, too large, the service's refusal), in the words the
    // save gave; empty for the other kinds. The band stays short, so the reason is what the
    // pointer resting on "Save failed" shows and what assistive technology reads as its
    // description.
    util::SharedString reason = {};

    bool operator==(Status const&) const = default;
};

// The save status entries, in order: "Running checks" while checks run, then the save's own.
// "Saved" shows only during its flash, and not over running checks; a failure shows "Save failed"
// with its message as the reason.
std::vector<Status> statuses(bool checks_running, autosave::Status const& save, bool flashing);

// One element per status, in order, each with its text as its id.
std::vector<vorn::AnyElement> save_status(std::vector<Status> const& statuses, vorn::App& app);

// "1 word", else the count and " words".
util::SharedString word_count(std::size_t words);

// The three buttons at the band's right end: outline, chat and page options.
struct Buttons {
    bool outline_shown = false;
    bool chat_shown = false;
    bool options_open = false;
    // Where the options button records its place, for the menu it opens.
    ui::anchors::Anchors anchors;
    ui::press::ClickHandler on_outline;
    ui::press::ClickHandler on_chat;
    ui::press::ClickHandler on_options;
};

// The anchor name under which the options button's bounds are kept.
inline constexpr std::string_view options_anchor = "page-options";

// What the band above the page shows.
struct Shown {
    util::SharedString project_title;
    util::SharedString page_title;
    std::vector<Status> statuses;
    // The word count's label, drawn as a view of its own; none when no editor is open or the
    // writer turned the count off.
    std::optional<vorn::AnyElement> word_count;
    std::optional<Buttons> buttons;
    // In pixels; none is 1 rem, the inset with the sidebar open.
    std::optional<float> left_padding;
    // In pixels; none is the band's own 0.375 rem.
    std::optional<float> right_padding;
};

inline constexpr float band_height_rem = 2.5f;

// The band above the page: the breadcrumb (project, then page), the save status, the word count
// and, after a divider, the buttons.
vorn::Div band(Shown shown, vorn::App& app);

// How far in from the window's right edge the window's own buttons reach, in rems, where the
// application draws them over the top band of its screens (a title bar of its own); none where the
// desktop draws the window's frame. The band's end keeps clear of them.
struct WindowButtonsReach {
    float rems = 0;
    // Likewise from the left edge: the window's menu button and the buttons the desktop puts at
    // the left; the sidebar's search keeps clear of them.
    float start_rems = 0;

    bool operator==(WindowButtonsReach const&) const = default;
};

// The right inset of the band: its own, or clear of the window's buttons with the same air.
float end_inset(float rem, WindowButtonsReach const* reach);

// The left inset of the band with the sidebar closed, clear of the window's own buttons drawn
// over the page's corner: 12.5 rem less 3 px.
float closed_inset(float rem);


}  // namespace workspace::writing_view::header
