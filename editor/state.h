#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "editor/accessible_text.h"
#include "editor/annotation.h"
#include "editor/blocks.h"
#include "editor/companion_surface.h"
#include "editor/context_menu.h"
#include "editor/drawn.h"
#include "editor/editor.h"
#include "editor/find.h"
#include "editor/frame.h"
#include "editor/fresh_ink.h"
#include "editor/history.h"
#include "editor/kept_text.h"
#include "editor/layout_cache.h"
#include "editor/overlay_state.h"
#include "editor/passage.h"
#include "editor/proposal.h"
#include "editor/scan.h"
#include "editor/selection_state.h"
#include "editor/tools.h"

// The editor's state, for the files that define its members; every other file includes editor.h
// alone and goes through the editor's operations.
namespace editor {

struct Editor::State {
    State(document::Document document, vorn::FocusHandle focus_handle);
    // Declared first, in the order they were, so that they are released after the parts below.
    document::Document document;
    std::uint64_t revision = 0;
    std::optional<CompanionMark> companion_mark;
    // The page's text as assistive technology last read it; kept only while it reads.
    std::shared_ptr<vorn::A11yText const> accessible_text;
    ElementBuilder header;
    ElementBuilder corner;
    std::uint8_t applied_alignment = 0;
    Caret caret;
    bool touched = false;
    std::optional<DragSelect> drag_select;
    std::optional<vorn::Point<vorn::Pixels>> pending_press;
    std::optional<document::Position> drop_position;
    std::optional<std::uint32_t> quoting;
    std::optional<std::pair<vorn::Instant, vorn::Task<void>>> scrollbar_reveal;
    bool scrollbar_hovered = false;
    std::optional<float> scrollbar_grab;
    vorn::FocusHandle focus_handle;
    context_menu::MenuState context_menu;
    bool framing = false;
    history::History history;
    std::optional<scan::Scan> scan;
    fresh_ink::FreshInk fresh_ink;
    // Focus, blur and the page's appearance; dropping the editor ends them.
    struct Subscriptions {
        std::optional<vorn::Subscription> focus;
        std::optional<vorn::Subscription> blur;
        std::optional<vorn::Subscription> appearance;
    } subscriptions;

    // The spell checker's pending pass over the unchecked blocks; each new ask replaces it, which
    // cancels the one before.
    std::optional<vorn::Task<void>> spell_task;

    blocks::Blocks blocks;
    std::shared_ptr<frame::Frame const> frame;
    // The same frame, as the accessibility tree's text bounds read it.
    std::shared_ptr<accessible::DrawnFrame> drawn_frame = std::make_shared<accessible::DrawnFrame>();
    SelectionState selection;
    OverlayState overlays;
    CompanionSurface companion;
    std::optional<passage::Passage> passage;
    std::optional<proposal::Proposal> proposal;
    std::optional<proposal::PreviewTarget> preview_target;
    std::optional<selection_tools::SelectionTools> selection_tools;
    std::optional<caret_tools::CaretTools> caret_tools;
    // The view, moved by the operations above and by what each frame hands back (`take_drawn`).
    ScrollRequests scroll_requests;
    frame::ScrollAnchor scroll_anchor;
    // What the wheel asked beyond the whole device pixels it moved the page.
    float wheel_rest = 0.0f;
    std::optional<frame::ScrollAnchor> last_scroll;
    float top_inset = 0.0f;
    boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8> selection_rects;
    std::optional<vorn::Bounds<vorn::Pixels>> toolbar_zone;
    bool caret_stood_in = false;
    placement::LayoutCache layouts;
    std::shared_ptr<kept_text::KeptText> kept_text = std::make_shared<kept_text::KeptText>();
    std::optional<find::Matches> find;

};

}  // namespace editor
