#pragma once

// Controls the companion may point at, press or talk about record themselves each time they are
// drawn: a dotted target id, which of several like items they stand for, a readable label, an
// on/off state and their bounds. `VaelTargets` keeps, per window, the targets of the frame being
// drawn and those of the frame before, for the companion's features to read.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/shared_string.h"
#include "vorn/base/window_handle.h"
#include "vorn/element/element.h"
#include "vorn/element/into_element.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace ui::vael_target {

// What one drawn target leaves in the registry.
struct Drawn {
    std::optional<util::SharedString> of;
    std::optional<util::SharedString> label;
    std::string_view id;
    // Window coordinates, enclosing scroll offsets applied: a target scrolled out of its container
    // keeps the bounds it was laid out at.
    vorn::Bounds<vorn::Pixels> bounds;
    std::optional<bool> on;
    // Only the writer's own input may press it (it confirms that something is destroyed): the
    // companion may point at it but must refuse to press it.
    bool writer_only = false;

    friend bool operator==(Drawn const&, Drawn const&) = default;
};

struct Frames {
    std::vector<Drawn> last;
    std::vector<Drawn> current;
    // The window's frame that `current` was started in.
    std::uint64_t frame = 0;
};

// One application global, made empty on first use; a window's entry lasts for the rest of the run.
class VaelTargets {
public:
    // Starts a new frame of targets: the current list becomes the last one. The root views call it
    // before any child renders, so a view reading while it renders sees the previous frame in `last`.
    static void next_frame(vorn::Window& window, vorn::App& app);
    // The targets recorded since the window last started a frame. Reading never makes the registry.
    static std::span<Drawn const> on_screen(vorn::Window const& window, vorn::App const& app);
    static std::span<Drawn const> last(vorn::Window const& window, vorn::App const& app);
    // The bounds of every target on screen with this id, in drawing order.
    static std::vector<vorn::Bounds<vorn::Pixels>> all_on_screen(std::string_view id, vorn::Window const& window,
                                                                 vorn::App const& app);

    // Adds a target to the window's current frame of targets, first starting one when the window
    // has drawn since: a frame whose root was reused whole starts none, and its targets come
    // back only as the reused output records them again.
    void record(vorn::Window const& window, Drawn drawn);

private:
    Frames const* frames(vorn::WindowId window) const;
    std::unordered_map<vorn::WindowId, Frames> windows_;
};

// An element that records itself as a target in prepaint, before its child, and is otherwise its
// child: no layout node, id, style or input handling of its own.
class VaelTarget {
public:
    struct LayoutState {};
    struct PaintState {};

    // `id` is static text: target ids are constants of the code that places them.
    template <typename E>
        requires vorn::IntoElement<E>
    VaelTarget(std::string_view id, E child) : id_(id), child_(vorn::into_any_element(std::move(child)))
    {
    }

    VaelTarget of(util::SharedString of) &&
    {
        of_ = std::move(of);
        return std::move(*this);
    }
    VaelTarget label(util::SharedString label) &&
    {
        label_ = std::move(label);
        return std::move(*this);
    }
    VaelTarget on(bool on) &&
    {
        on_ = on;
        return std::move(*this);
    }
    VaelTarget writer_only(bool writer_only) &&
    {
        writer_only_ = writer_only;
        return std::move(*this);
    }

    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window, vorn::App& app);
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, vorn::Window& window,
                        vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState&, vorn::Window& window,
               vorn::App& app);

private:
    std::string_view id_;
    vorn::AnyElement child_;
    std::optional<util::SharedString> of_;
    std::optional<util::SharedString> label_;
    std::optional<bool> on_;
    bool writer_only_ = false;
};

// A reusable wrapper that puts an element inside a target of this id and label, with no
// qualifier and no state: menus hand it to a row, dialogs to their close button.
using Wrapper = std::function<vorn::AnyElement(vorn::AnyElement)>;
Wrapper mark(std::string_view id, util::SharedString label);

}  // namespace ui::vael_target
