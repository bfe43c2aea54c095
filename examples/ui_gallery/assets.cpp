// The gallery's assets.

#include "examples/ui_gallery/assets.h"

#include "ui/icon/assets.h"
#include "vorn_linux/text/carried_fonts.h"

namespace gallery {

util::Result<std::optional<vorn::AssetData>> Assets::load(std::string_view path)
{
    auto picture = ui::icon::Assets().load(path);
    // An error and a found picture both end the search. Only a lookup that succeeded without
    // finding anything goes on to the fonts, so a picture wins over a font at the same path.
    if (!picture || *picture) {
        return picture;
    }
    return vorn_linux::CarriedFontAssets().load(path);
}

util::Result<std::vector<util::SharedString>> Assets::list(std::string_view path)
{
    auto pictures = ui::icon::Assets().list(path);
    auto fonts = vorn_linux::CarriedFontAssets().list(path);
    if (!pictures) {
        return pictures;
    }
    if (!fonts) {
        return fonts;
    }
    // Pictures come first, then fonts; a path in both would be listed twice.
    pictures->insert(pictures->end(), fonts->begin(), fonts->end());
    return pictures;
}

}  // namespace gallery
