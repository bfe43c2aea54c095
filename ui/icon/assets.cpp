// The application's pictures for the framework, read from the executable's own bytes.

#include "ui/icon/assets.h"

#include <algorithm>

#include "ui/icon/artwork.h"
#include "ui/icon/carried.h"
#include "ui/icon/embedded.h"
#include "ui/icon/icon_name.h"
#include "ui/icon/logo.h"

namespace ui::icon {

namespace {

// Serves the framework's picture requests from tables in the executable: embedded files by path,
// and finished drawings by path and asked width. Both lookups are binary searches, so the tables
// must be sorted by those keys, and equality is checked afterwards because lower_bound also stops
// at the next greater entry. Listing walks the enumerations instead of the file table.
std::optional<vorn::CarriedDrawing> carried(std::string_view path, std::int32_t asked, std::size_t bytes_per_pixel)
{
    std::span<CarriedRaster const> const rasters = carried_rasters();
    auto const key = [](CarriedRaster const& r) { return std::pair(r.path, r.asked); };
    auto const found = std::ranges::lower_bound(rasters, std::pair(path, asked), {}, key);
    if (found == rasters.end() || found->path != path || found->asked != asked) {
        return std::nullopt;
    }
    // The length follows from the size: 16 by 16 takes 256 bytes as a mask and 1024 as a picture.
    return vorn::CarriedDrawing{found->width, found->height,
                                carried_bytes().subspan(found->offset, std::size_t(found->width) * found->height * bytes_per_pixel)};
}

}  // namespace

util::Result<std::optional<vorn::AssetData>> Assets::load(std::string_view path)
{
    std::span<EmbeddedFile const> const files = embedded_files();
    auto const found = std::ranges::lower_bound(files, path, {}, &EmbeddedFile::path);
    std::optional<vorn::AssetData> data;
    if (found != files.end() && found->path == path) {
        data.emplace(std::in_place_index<0>, found->bytes);
    }
    // A path that is not found is a success holding nothing, not an error.
    return data;
}

util::Result<std::vector<util::SharedString>> Assets::list(std::string_view prefix)
{
    std::vector<util::SharedString> paths;
    auto keep = [&](std::string_view candidate) {
        if (candidate.starts_with(prefix)) {
            if (paths.empty()) {
                paths.reserve(4);
            }
            paths.emplace_back(util::SharedString::from_static(candidate));
        }
    };
    for (IconName name : all_icons) {
        keep(path(name));
    }
    for (LogoName name : all_logos) {
        keep(path(name));
    }
    // The loop ends with PersonaReader, so that enumerator must stay the last for every artwork to
    // be listed.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(Artwork::PersonaReader); ++i) {
        keep(path(static_cast<Artwork>(i)));
    }
    return paths;
}

std::optional<vorn::CarriedDrawing> Assets::carried_mask(std::string_view path, std::int32_t width) const
{
    // 0 is the key of a picture's row, with four bytes a pixel, so a width of 0 must not reach the
    // search for a mask.
    return width > 0 ? carried(path, width, 1) : std::nullopt;
}

std::optional<vorn::CarriedDrawing> Assets::carried_picture(std::string_view path) const { return carried(path, 0, 4); }

}  // namespace ui::icon
