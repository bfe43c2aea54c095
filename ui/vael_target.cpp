// The registry of controls the companion may point at, recorded as they are drawn.

#include "ui/vael_target.h"

#include "vorn/app/app.h"
#include "vorn/window/window.h"

namespace ui::vael_target {

namespace {

// The registry, made on first use. Recording is bookkeeping of the frame, not a change that the
// global's observers need to hear of, so once it exists it is reached without a notification.
VaelTargets& registry(vorn::App& app)
{
    if (VaelTargets const* targets = app.try_global<VaelTargets>()) {
        return const_cast<VaelTargets&>(*targets);
    }
    return app.default_global<VaelTargets>();
}

// The frame being drawn becomes the one before, and a new one starts empty.
void start_frame(Frames& frames, std::uint64_t frame)
{
    frames.last = std::move(frames.current);
    frames.current.clear();
    frames.frame = frame;
}

}  // namespace

void VaelTargets::next_frame(vorn::Window& window, vorn::App& app)
{
    start_frame(registry(app).windows_[window.handle().window_id()], window.rendered_frame_number());
}

void VaelTargets::record(vorn::Window const& window, Drawn drawn)
{
    Frames& frames = windows_[window.handle().window_id()];
    if (frames.frame != window.rendered_frame_number()) {
        start_frame(frames, window.rendered_frame_number());
    }
    frames.current.push_back(std::move(drawn));
}

Frames const* VaelTargets::frames(vorn::WindowId window) const
{
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

std::span<Drawn const> VaelTargets::on_screen(vorn::Window const& window, vorn::App const& app)
{
    VaelTargets const* targets = app.try_global<VaelTargets>();
    Frames const* frames = targets ? targets->frames(window.handle().window_id()) : nullptr;
    return frames ? std::span<Drawn const>(frames->current) : std::span<Drawn const>();
}

std::span<Drawn const> VaelTargets::last(vorn::Window const& window, vorn::App const& app)
{
    VaelTargets const* targets = app.try_global<VaelTargets>();
    Frames const* frames = targets ? targets->frames(window.handle().window_id()) : nullptr;
    return frames ? std::span<Drawn const>(frames->last) : std::span<Drawn const>();
}

std::vector<vorn::Bounds<vorn::Pixels>> VaelTargets::all_on_screen(std::string_view id, vorn::Window const& window,
                                                                   vorn::App const& app)
{
    std::vector<vorn::Bounds<vorn::Pixels>> found;
    for (Drawn const& drawn : on_screen(window, app)) {
        if (drawn.id == id) {
            found.push_back(drawn.bounds);
        }
    }
    return found;
}

std::pair<vorn::LayoutId, VaelTarget::LayoutState> VaelTarget::request_layout(vorn::GlobalElementId const*,
                                                                               vorn::Window& window, vorn::App& app)
{
    return {child_.request_layout(window, app), {}};
}

VaelTarget::PaintState VaelTarget::prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                                            vorn::Window& window, vorn::App& app)
{
    // Recorded before the child prepaints, so an enclosing target comes before those inside it;
    // a frame that reuses this output records it again, where the output now lies.
    window.record_prepaint(
        [drawn = Drawn{of_, label_, id_, bounds, on_, writer_only_}](vorn::Point<vorn::Pixels> shift, vorn::Window& window,
                                                                     vorn::App& app) {
            Drawn moved = drawn;
            moved.bounds.origin += shift;
            registry(app).record(window, std::move(moved));
        },
        app);
    child_.prepaint(window, app);
    return {};
}

void VaelTarget::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState&,
                       vorn::Window& window, vorn::App& app)
{
    child_.paint(window, app);
}

Wrapper mark(std::string_view id, util::SharedString label)
{
    return [id, label = std::move(label)](vorn::AnyElement element) {
        return vorn::into_any_element(VaelTarget(id, std::move(element)).label(label));
    };
}

}  // namespace ui::vael_target
