#pragma once

// A vector image drawn as one shape tinted with the element's text colour: rasterised once per
// size into an alpha mask in the sprite atlas. Icons are SVG elements with an asset path; a file
// on disk is read once in the background through the asset cache. It is as interactive as a div,
// and its transformation turns, scales and moves the drawn shape about the element's centre
// without changing its layout.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "util/shared_string.h"
#include "vorn/elements/interactive_element.h"
#include "vorn/elements/svg_transformation.h"
#include "vorn/style/styled.h"

namespace vorn {

class Svg : public Styled<Svg>, public InteractiveElement<Svg> {
public:
    struct LayoutState {};
    using PaintState = std::optional<Hitbox>;

    // An asset path, read from the application's asset source.
    Svg path(util::SharedString path) &&;
    // A file-system path, read through the asset cache.
    Svg external_path(util::SharedString path) &&;
    // SVG source held in memory, rasterised under `key`.
    Svg data(util::SharedString key, std::shared_ptr<std::vector<std::uint8_t> const> bytes) &&;
    Svg with_transformation(Transformation transformation) &&;

    StyleRefinement& style() { return interactivity_->base_style; }
    Interactivity& interactivity() { return *interactivity_; }

    using InteractiveElement<Svg>::id;
    std::optional<ElementId> id() const { return interactivity_->element_id; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const* id, Window& window, App& app);
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&, Window& window, App& app);
    void paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState&, PaintState& hitbox, Window& window,
               App& app);

private:
    void paint_image(Style const& style, Bounds<Pixels> bounds, Window& window, App& app) const;
    // Paints the file's bytes once the asset cache has read them; nothing while they load.
    util::Result<void> paint_external(Bounds<Pixels> bounds, TransformationMatrix const& matrix, Hsla color,
                                      Window& window, App& app) const;

    HeldInteractivity interactivity_;
    std::optional<Transformation> transformation_;
    std::optional<util::SharedString> path_;
    std::optional<util::SharedString> external_path_;
    std::optional<util::SharedString> data_key_;
    std::shared_ptr<std::vector<std::uint8_t> const> data_;
};

inline Svg svg() { return Svg(); }

}  // namespace vorn
