#pragma once

#include "vorn/scene/asset_source.h"

namespace gallery {

// The gallery's assets: the kit's pictures, and the faces the application carries under "fonts".
class Assets final : public vorn::AssetSource {
public:
    util::Result<std::optional<vorn::AssetData>> load(std::string_view path) override;
    util::Result<std::vector<util::SharedString>> list(std::string_view path) override;
};

}  // namespace gallery
