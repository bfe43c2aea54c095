// The X cursors of the pointer styles, loaded from the cursor theme.

#include "vorn_linux/x11_cursors.h"

#include <xcb/xcb_cursor.h>

#include "util/log.h"

namespace vorn_linux {
namespace {

// The theme name of each style (the CSS names current themes carry) and the older X name that
// themes and the core cursor font know, tried in that order.
struct CursorNames {
    // Tried first; null only for a style that has no theme cursor.
    char const* theme;
    // Tried when the theme name gives no cursor, and may equal it, as for Crosshair.
    char const* fallback;
};

// Styles can share a fallback: ResizeColumn and ResizeLeftRight ask for different theme names, but
// both end at sb_h_double_arrow.
CursorNames names_of(vorn::CursorStyle style)
{
    using vorn::CursorStyle;
    switch (style) {
    case CursorStyle::Arrow: return {"default", "left_ptr"};
    case CursorStyle::IBeam: return {"text", "xterm"};
    case CursorStyle::Crosshair: return {"crosshair", "crosshair"};
    case CursorStyle::ClosedHand: return {"grabbing", "fleur"};
    case CursorStyle::OpenHand: return {"grab", "hand1"};
    case CursorStyle::PointingHand: return {"pointer", "hand2"};
    case CursorStyle::ResizeLeft: return {"w-resize", "left_side"};
    case CursorStyle::ResizeRight: return {"e-resize", "right_side"};
    case CursorStyle::ResizeLeftRight: return {"ew-resize", "sb_h_double_arrow"};
    case CursorStyle::ResizeUp: return {"n-resize", "top_side"};
    case CursorStyle::ResizeDown: return {"s-resize", "bottom_side"};
    case CursorStyle::ResizeUpDown: return {"ns-resize", "sb_v_double_arrow"};
    case CursorStyle::ResizeUpLeftDownRight: return {"nwse-resize", "top_left_corner"};
    case CursorStyle::ResizeUpRightDownLeft: return {"nesw-resize", "top_right_corner"};
    case CursorStyle::ResizeColumn: return {"col-resize", "sb_h_double_arrow"};
    case CursorStyle::ResizeRow: return {"row-resize", "sb_v_double_arrow"};
    case CursorStyle::IBeamCursorForVerticalLayout: return {"vertical-text", "xterm"};
    case CursorStyle::OperationNotAllowed: return {"not-allowed", "circle"};
    case CursorStyle::DragLink: return {"alias", "left_ptr"};
    case CursorStyle::DragCopy: return {"copy", "left_ptr"};
    case CursorStyle::ContextualMenu: return {"context-menu", "left_ptr"};
    case CursorStyle::None: break;
    }
    // Reached for None, which has no name to load; cursor() skips null names.
    return {nullptr, nullptr};
}

// Lies outside the range of 32-bit X ids and differs from XCB_CURSOR_NONE (0), so a slot can tell
// "not tried yet" from "tried, nothing found". This is why the slots are 64-bit signed.
constexpr std::int64_t not_loaded = -1;

}  // namespace

X11Cursors::X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen)
    : connection_(connection), root_(screen->root)
{
    // The array has no initializer of its own, so it must be filled before cursor() or the
    // destructor reads a slot.
    loaded_.fill(not_loaded);
    if (xcb_cursor_context_new(connection, screen, &context_) < 0) {
        util::log::warn("vorn_linux::cursor", "no cursor theme can be read: windows keep the default pointer");
        // cursor() and the destructor both test for null. Without a context, named styles give
        // XCB_CURSOR_NONE, while blank() still works because it uses only the core protocol.
        context_ = nullptr;
    }
}

// The connection is borrowed and must still be open here, since the cursors are freed by requests
// on it. Ids handed out earlier belong to this object and must not be used for new requests
// afterwards.
X11Cursors::~X11Cursors()
{
    for (auto cursor : loaded_) {
        // Skips both untried slots (-1) and failed ones (0).
        if (cursor > 0) {
            xcb_free_cursor(connection_, xcb_cursor_t(cursor));
        }
    }
    if (blank_ != XCB_CURSOR_NONE) {
        xcb_free_cursor(connection_, blank_);
    }
    if (context_) {
        xcb_cursor_context_free(context_);
    }
}

xcb_cursor_t X11Cursors::cursor(vorn::CursorStyle style)
{
    if (style == vorn::CursorStyle::None) {
        return blank();
    }
    auto& slot = loaded_[std::size_t(style)];
    if (slot == not_loaded) {
        // Marks the style as tried before loading, so a style found under neither name stays at 0
        // and is not looked up again on later calls.
        slot = XCB_CURSOR_NONE;
        auto names = names_of(style);
        for (char const* name : {names.theme, names.fallback}) {
            // The slot test stops after the first success: for ClosedHand, "fleur" is loaded only
            // if "grabbing" gave 0.
            if (context_ && name && slot == XCB_CURSOR_NONE) {
                slot = xcb_cursor_load_cursor(context_, name);
            }
        }
    }
    return xcb_cursor_t(slot);
}

xcb_cursor_t X11Cursors::blank()
{
    if (blank_ == XCB_CURSOR_NONE) {
        // A 1x1 cursor whose mask shows nothing.
        xcb_pixmap_t pixmap = xcb_generate_id(connection_);
        // Depth 1, because a cursor's source and mask must both be bitmaps.
        xcb_create_pixmap(connection_, 1, pixmap, root_, 1, 1);
        // A new pixmap's contents are undefined: clear the mask.
        xcb_gcontext_t gc = xcb_generate_id(connection_);
        std::uint32_t const zero = 0;
        xcb_create_gc(connection_, gc, pixmap, XCB_GC_FOREGROUND, &zero);
        xcb_rectangle_t const all{0, 0, 1, 1};
        xcb_poly_fill_rectangle(connection_, pixmap, gc, 1, &all);
        xcb_free_gc(connection_, gc);
        blank_ = xcb_generate_id(connection_);
        // The same cleared bitmap serves as source and mask; with no mask bit set no pixel is
        // drawn, so the zero colours and hot spot don't matter.
        xcb_create_cursor(connection_, blank_, pixmap, pixmap, 0, 0, 0, 0, 0, 0, 0, 0);
        // The cursor no longer needs the pixmap once created, so only blank_ is left to free.
        xcb_free_pixmap(connection_, pixmap);
    }
    return blank_;
}

}  // namespace vorn_linux
