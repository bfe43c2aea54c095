// The SVG element, rasterised once per size into a tinted mask of the sprite atlas.

#include "vorn/elements/svg.h"

#include "util/log.h"
#include "vorn/assets/asset_cache.h"
#include "vorn/elements/svg_asset.h"
#include "vorn/window/window.h"

namespace vorn {

// Draws a vector image from one of three sources as a shape in the element's text colour. The
// builder methods store the sources and the transformation without reading or checking anything.
// Layout, prepaint and paint go through the shared interactivity, which hands the style to
// paint_image; that picks the source, and sends a file path on to paint_external. Failures from
// either way come back to paint_image as a result and are logged there.
Svg Svg::path(util::SharedString path) &&
{
    path_ = std::move(path);
    return std::move(*this);
}

Svg Svg::external_path(util::SharedString path) &&
{
    external_path_ = std::move(path);
    return std::move(*this);
}

Svg Svg::data(util::SharedString key, std::shared_ptr<std::vector<std::uint8_t> const> bytes) &&
{
    // Key and bytes belong together: with a null pointer for the bytes, paint_image passes over
    // the key and tries the other sources.
    data_key_ = std::move(key);
    data_ = std::move(bytes);
    return std::move(*this);
}

Svg Svg::with_transformation(Transformation transformation) &&
{
    transformation_ = transformation;
    return std::move(*this);
}

std::pair<LayoutId, Svg::LayoutState> Svg::request_layout(GlobalElementId const* id, Window& window, App& app)
{
    LayoutId const layout_id = interactivity_->request_layout(
        id, window, app, [](Style const& style, Window& w, App& a) { return w.request_layout(style, {}, a); });
    return {layout_id, {}};
}

Svg::PaintState Svg::prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&, Window& window, App& app)
{
    // There are no children to prepaint, so the callback has nothing to do.
    return interactivity_->prepaint(id, bounds, bounds.size, window, app, [](Style const&, Point<Pixels>, Window&, App&) {});
}

void Svg::paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&, PaintState& hitbox, Window& window,
                App& app)
{
    interactivity_->paint(id, bounds, hitbox, window, app,
                         [&](Style const& style, Window& w, App& a) { paint_image(style, bounds, w, a); });
}

void Svg::paint_image(Style const& style, Bounds<Pixels> bounds, Window& window, App& app) const
{
    // The tint is the element's own text colour: an icon without one is not drawn.
    std::optional<Hsla> const color = style.text.color;
    if (!color) {
        return;
    }
    // Bounds are in logical pixels, the matrix in device pixels. With a centre of (10, 10), a
    // scale factor of 2 and a scaling by 2, the translation is 20 - 2 * 20 = -20 on both axes, so
    // the device point (20, 20) stays where it is.
    TransformationMatrix const matrix =
        transformation_ ? transformation_->into_matrix(bounds, window.scale_factor()) : TransformationMatrix::unit();
    // An element without a source leaves this untouched, which counts as success: nothing is drawn
    // or logged.
    util::Result<void> painted;
    // When several sources are set, memory goes before a file on disk, and that before an asset
    // path.
    if (data_ && data_key_) {
        painted = window.paint_svg(bounds, *data_key_, std::span<std::uint8_t const>(*data_), matrix, *color, app);
    } else if (external_path_) {
        painted = paint_external(bounds, matrix, *color, window, app);
    } else if (path_) {
        painted = window.paint_svg(bounds, *path_, std::nullopt, matrix, *color, app);
    }
    if (!painted) {
        util::log::error("vorn::svg_renderer", "failed to paint an SVG: {}", painted.error().chain_text());
    }
}

util::Result<void> Svg::paint_external(Bounds<Pixels> bounds, TransformationMatrix const& matrix, Hsla color,
                                       Window& window, App& app) const
{
    std::optional<SvgAsset::Output> const loaded = use_asset<SvgAsset>(*external_path_, window, app);
    // Still loading is no error, so the caller logs nothing and the element stays blank for this
    // frame.
    if (!loaded) {
        return {};
    }
    if (!*loaded) {
        // The cache keeps the failure, so the file is not read again; each frame says why it is missing.
        return util::fail(fmt::format("reading {:?}: {}", external_path_->view(), loaded->error().message()));
    }
    // The three stars open the optional, the expected and the shared pointer in turn. The path
    // takes the place that the key has for bytes held in memory.
    return window.paint_svg(bounds, *external_path_, std::span<std::uint8_t const>(***loaded), matrix, color, app);
}

}  // namespace vorn
