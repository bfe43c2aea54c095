// A view the page draws at the size of its content, measured only when it changed.

#include "editor/measured_view.h"

#include "vorn/element/accessed_entities.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace editor::measured_view {

// Keeps one measurement of a weakly held view. size lays the view out and stores the result with
// the inputs it depended on; while those match and nothing it read was notified, it returns the
// stored size without building the view. element draws at that stored size, so it gives nothing
// until size has run.
std::optional<vorn::Size<vorn::Pixels>> MeasuredView::size(vorn::Size<vorn::AvailableSpace> space, vorn::Window& window,
                                                            vorn::App& app)
{
    std::optional<vorn::AnyView> view = view_.upgrade();
    if (!view) {
        measured_.reset();
        return std::nullopt;
    }
    Measured next{space, window.rem_size().value, window.scale_factor(), window.viewport_size(), window.text_style(), {}, {}};
    if (measured_ && !window.refreshing && !window.any_notified(measured_->reads) && measured_->space == next.space &&
        measured_->rem == next.rem && measured_->scale_factor == next.scale_factor && measured_->viewport == next.viewport &&
        measured_->text_style == next.text_style) {
        // The reads are reported on this path too, or a frame served from the stored size would
        // not count as depending on them.
        app.entities().extend_accessed(measured_->reads);
        return measured_->size;
    }
    next.reads = vorn::detect_accessed_entities(app, [&] {
        vorn::AnyElement element = view->render(window, app);
        next.size = element.layout_as_root(space, window, app);
    });
    // A change to the view itself must count even if rendering it read no entity.
    next.reads.insert(view->entity_id());
    app.entities().extend_accessed(next.reads);
    measured_ = std::move(next);
    return measured_->size;
}

std::optional<vorn::AnyElement> MeasuredView::element() const
{
    std::optional<vorn::AnyView> view = view_.upgrade();
    if (!view || !measured_) {
        return std::nullopt;
    }
    vorn::Size<vorn::Pixels> const size = measured_->size;
    return vorn::into_any_element(std::move(*view).cached(vorn::div().w(size.width).h(size.height).style()));
}

}  // namespace editor::measured_view
