#pragma once

// The application's pictures for the framework: every icon, logo and artwork, borrowed from the
// executable's own bytes, and the common ones already drawn. Fonts are not among them.

#include "vorn/scene/asset_source.h"

namespace ui::icon {

class Assets final : public vorn::AssetSource {
public:
    // The embedded bytes at exactly `path`, else nothing.
    util::Result<std::optional<vorn::AssetData>> load(std::string_view path) override;
    // The paths beginning with `prefix`: the icons in their order, then the logos, then the
    // artworks.
    util::Result<std::vector<util::SharedString>> list(std::string_view prefix) override;
    // The carried drawings (carried.h).
    std::optional<vorn::CarriedDrawing> carried_mask(std::string_view path, std::int32_t width) const override;
    std::optional<vorn::CarriedDrawing> carried_picture(std::string_view path) const override;
};

}  // namespace ui::icon
