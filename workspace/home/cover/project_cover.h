#pragma once

#include "api/projects.h"
#include "util/shared_string.h"
#include "vorn/element/into_element.h"
#include "workspace/covers/covers.h"
#include "workspace/home/cover/palette.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

// A project drawn as a small book: the cover image when the project has one, else its palette's
// gradient with a card emblem and the genre; the spine, corners, border and shadows either way.
namespace workspace::home::cover {

class ProjectCover {
public:
    // `compact` for a continue row, else the pinned card's larger cover.
    ProjectCover(api::projects::Project const& project, bool compact);

    ProjectCover image(covers::SharedImage image) &&
    {
        image_ = std::move(image);
        return std::move(*this);
    }

    util::SharedString const& genre() const { return genre_; }
    CoverPalette const& palette() const { return *palette_; }
    bool compact() const { return compact_; }
    // The drawn width and height in pixels: the designed 124 by 177.308 at the cover's scale.
    float scale() const;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;

    // Lets the pictures every cover draws (the card emblem, the spine) go from the asset cache and
    // the windows' atlases while no cover shows: the next cover drawn decodes them again.
    static void release_artwork(vorn::Window& window, vorn::App& app);

private:
    util::SharedString genre_;
    CoverPalette const* palette_;
    covers::SharedImage image_;
    bool compact_;
};

}  // namespace workspace::home::cover
