#include "examples/ui_gallery/assets.h"

#include "examples/ui_gallery/drawings.h"
#include "vorn_linux/text/carried_fonts.h"

namespace gallery {

util::Result<std::optional<vorn::AssetData>> Assets::load(std::string_view path)
{
    if (std::optional<std::string> found = drawing(path)) {
        return vorn::AssetData(std::vector<std::uint8_t>(found->begin(), found->end()));
    }
    return vorn_linux::CarriedFontAssets().load(path);
}

util::Result<std::vector<util::SharedString>> Assets::list(std::string_view path)
{
    return vorn_linux::CarriedFontAssets().list(path);
}

}  // namespace gallery
