// The thinking persona orb, rasterised frame by frame.

#include "ui/thinking_avatar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "ui/motion/motion.h"
#include "ui/thinking_avatar_pose.h"
#include "util/utf8.h"
#include "vorn/app/app.h"
#include "vorn/elements/animation.h"
#include "vorn/elements/div.h"
#include "vorn/elements/img.h"
#include "vorn/scene/asset_source.h"
#include "vorn/scene/image.h"
#include "vorn/scene/svg_tree.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"

namespace ui::thinking_avatar {

namespace {

// `render` wraps the orb in a box whose animation hands each tick a fraction of the loop, turned
// into elapsed time and captured by an image source. When the image asks for its picture, that
// source calls `drawn`, which numbers the frame and looks in the `Frames` global. On a miss the
// artwork's text is loaded, posed and rasterised, and the new image takes the old one's place in
// the global and in every window. With reduced motion the artwork's path goes straight to the
// image and none of this runs.
constexpr std::uint64_t frames_per_second = 30;
// The container's loop; the tracks repeat much sooner, so the seam never shows.
constexpr auto loop = std::chrono::seconds(360);

// Failure has two levels: the load itself can fail, or succeed and hold nothing. Both come back as
// errors, so a caller with a value has the drawing's text.
util::Result<std::string> artwork_text(icon::Artwork artwork, vorn::App& app)
{
    std::string_view const path = icon::path(artwork);
    // Without an asset source a successful but empty result stands in, so that case ends in the
    // "no drawing" error below.
    auto loaded = app.asset_source() ? app.asset_source()->load(path)
                                     : util::Result<std::optional<vorn::AssetData>>(std::nullopt);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    if (!*loaded) {
        return util::fail(fmt::format("no drawing at \"{}\"", path));
    }
    // The span only borrows the bytes held in `loaded`, whichever alternative the variant has, so
    // the text must be made from it before `loaded` goes out of scope.
    std::span<std::uint8_t const> const bytes =
        std::visit([](auto const& b) { return std::span<std::uint8_t const>(b.data(), b.size()); }, **loaded);
    return util::utf8::lossy(std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
}

// The image holds a single frame: the motion comes from replacing whole images, not from playing
// frames inside one.
util::Result<std::shared_ptr<vorn::RenderImage const>> rasterise(std::string const& svg, std::int32_t size)
{
    auto tree = vorn::SvgTree::parse(std::span(reinterpret_cast<std::uint8_t const*>(svg.data()), svg.size()));
    if (!tree) {
        return std::unexpected(std::move(tree.error()));
    }
    auto pixmap = vorn::rasterize_tree(*tree, vorn::RasterSize::exact(size, size));
    if (!pixmap) {
        return std::unexpected(std::move(pixmap.error()));
    }
    std::vector<vorn::ImageFrame> frames;
    frames.push_back(vorn::straight_bgra_frame(std::move(*pixmap)));
    return std::make_shared<vorn::RenderImage const>(std::move(frames));
}

}  // namespace

util::Result<std::shared_ptr<vorn::RenderImage const>> drawn(icon::Artwork artwork, vorn::Duration elapsed,
                                                             vorn::Window& window, vorn::App& app, float size)
{
    // A negative time is raised to zero first, because the cast to unsigned would turn it into a
    // huge frame number.
    auto const ms = static_cast<std::uint64_t>(
        std::max(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), std::int64_t{0}));
    // Integer division rounds down: 1050 ms gives 31, and so does every time up to 1066 ms, so
    // calls within one thirtieth share a frame.
    std::uint64_t const number = ms * frames_per_second / 1000;
    // Rems become device pixels: 2 rems at 16 pixels per rem and a scale factor of 1.5 give 48.
    // Windows with different scales therefore keep separate frames.
    auto const pixels = static_cast<std::int32_t>(std::lround(size * window.rem_size().value * window.scale_factor()));
    Frames::Key const key{artwork, pixels};
    if (Frames const* kept = app.try_global<Frames>()) {
        // The key holds no time, so a match must also have the same frame number; an older image
        // under the key counts as a miss.
        if (auto found = kept->frames.find(key); found != kept->frames.end() && found->second.number == number) {
            return found->second.image;
        }
    }

    // Poses change only with the frame number: the start of this thirtieth of a second.
    float const t = motion::seconds(std::chrono::milliseconds(number * 1000 / frames_per_second));
    // Loading and rasterising fail into one result, so the artwork's name is added to either error
    // in a single place, before the kept frames are touched.
    auto made = [&]() -> util::Result<std::shared_ptr<vorn::RenderImage const>> {
        auto text = artwork_text(artwork, app);
        if (!text) {
            return std::unexpected(std::move(text.error()));
        }
        return rasterise(posed_svg(*text, t), pixels);
    }();
    if (!made) {
        return std::unexpected(std::move(made.error()).context(std::string(icon::name(artwork))));
    }

    Frames& frames = app.default_global<Frames>();
    // A new key first gets an empty frame, so `replaced.image` is null and there is nothing to
    // drop. The image pointer is copied, as it is also returned.
    Frames::Frame replaced = std::exchange(frames.frames[key], Frames::Frame{number, *made});
    // Old frames would pile up in the atlases: each window that may have drawn it lets it go.
    if (replaced.image) {
        // The result is ignored so that a window that cannot be updated does not stop the others.
        // The window being drawn is also served directly, through the reference at hand.
        for (vorn::AnyWindowHandle const& handle : app.windows()) {
            (void)app.update_window_id<vorn::Window>(handle.window_id(),
                                                     [&](vorn::Window& other, vorn::App&) { other.drop_image(*replaced.image); });
        }
        window.drop_image(*replaced.image);
    }
    return *made;
}

vorn::AnyElement ThinkingAvatar::render(vorn::Window&, vorn::App& app) &&
{
    if (app.reduced_motion) {
        return vorn::into_any_element(vorn::img(vorn::ImageSource(icon::path(artwork_)))
                                          .flex_none()
                                          .size(vorn::rems(size_))
                                          .rounded(vorn::px(9999)));
    }
    // The box takes its copy of `id_` before the animation below moves it away.
    vorn::Div box = vorn::div().id(id_).flex_none().size(vorn::rems(size_));
    return vorn::into_any_element(vorn::with_animation(
        std::move(box), std::move(id_), vorn::Animation::make(loop).repeat(),
        [artwork = artwork_, size = size_](vorn::Div d, float x) {
            // `x` is the fraction of the loop, so 0.5 means 180 seconds. The 360 repeats `loop` in
            // seconds, and the two must change together.
            auto const elapsed = std::chrono::duration_cast<vorn::Duration>(
                std::chrono::duration<double>(static_cast<double>(x) * 360.0));
            // Drawing waits in a callback because the pixel size depends on the window, which is
            // known only when the image is asked for.
            vorn::ImageSource::Custom source = std::make_shared<
                vorn::Callback<std::optional<vorn::ImageLoadResult>(vorn::Window&, vorn::App&)>>(
                [artwork, elapsed, size](vorn::Window& window, vorn::App& app) -> std::optional<vorn::ImageLoadResult> {
                    auto image = drawn(artwork, elapsed, window, app, size);
                    if (!image) {
                        return vorn::ImageLoadResult(std::unexpected(vorn::ImageCacheError::other(std::move(image.error()))));
                    }
                    return vorn::ImageLoadResult(std::move(*image));
                });
            return std::move(d).child(vorn::img(source).w_full().h_full().rounded(vorn::px(9999)));
        }));
}

}  // namespace ui::thinking_avatar
