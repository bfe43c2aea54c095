// An image element's state: when its loading element is due, its animation frame, and its sizes.

#include "vorn/elements/img_state.h"

#include <algorithm>

#include "vorn/scene/image.h"

namespace vorn {

// Keeps the timing and sizing rules for showing a picture. The current time is passed in:
// loading_due only compares it with the stored start, while advance changes frame_index and
// last_frame_time, using frame_delay to tell when the shown frame has run out. natural_image_size
// and fill_image_size hold no state; one gives a size in logical pixels, the other fits a style's
// open dimensions to such a size.
bool ImgState::loading_due(Instant now) const
{
    if (!started_loading) {
        return false;
    }
    Duration const elapsed = std::max(now - started_loading->first, Duration::zero());
    return elapsed > image_loading_delay;
}

Duration frame_delay(std::pair<std::uint32_t, std::uint32_t> delay)
{
    // A zero denominator means no delay, so a running animation moves on at each call of advance;
    // 100 over 3 gives 33,333,333 ns.
    if (delay.second == 0) {
        return Duration::zero();
    }
    // Milliseconds to nanoseconds before dividing, so the remainder is kept to the nanosecond.
    return Duration(std::int64_t(delay.first) * 1'000'000 / std::int64_t(delay.second));
}

void ImgState::advance(RenderImage const& image, Instant now, bool animating)
{
    std::size_t const frames = image.frame_count();
    // The kept index may lie past the end of this image, so it is clamped before image.delay uses
    // it.
    frame_index = frames == 0 ? 0 : std::min(frame_index, frames - 1);
    if (!animating || frames < 2) {
        last_frame_time.reset();
        return;
    }
    if (!last_frame_time) {
        last_frame_time = now;
        return;
    }
    Duration const elapsed = std::max(now - *last_frame_time, Duration::zero());
    Duration const delay = frame_delay(image.delay(frame_index));
    if (elapsed >= delay) {
        frame_index = (frame_index + 1) % frames;
        // The new start is the moment the old frame ran out: started at 0 ms with a 100 ms delay
        // and called at 130 ms, the next frame counts from 100 ms.
        last_frame_time = now - (elapsed - delay);
    }
}

Size<Pixels> natural_image_size(RenderImage const& image, std::size_t frame_index)
{
    if (frame_index >= image.frame_count()) {
        return {};
    }
    auto const pixels = image.size(frame_index);
    float const scale = image.scale_factor() > 0.0f ? image.scale_factor() : 1.0f;
    return {px(float(pixels.width.value) / scale), px(float(pixels.height.value) / scale)};
}

void fill_image_size(Style& style, Size<Pixels> natural, Pixels rem_size)
{
    if (!style.aspect_ratio && natural.height.value != 0.0f) {
        style.aspect_ratio = natural.width.value / natural.height.value;
    }
    auto absolute = [&](Length const& length) -> std::optional<Pixels> {
        auto const* definite = length.definite();
        auto const* abs = definite ? definite->absolute() : nullptr;
        return abs ? std::optional(abs->to_pixels(rem_size)) : std::nullopt;
    };
    auto is_fraction = [](Length const& length) { return length.definite() && length.definite()->fraction(); };
    Length& width = style.size.width;
    Length& height = style.size.height;
    if (width.is_auto() && height.is_auto()) {
        width = natural.width;
        height = natural.height;
    } else if (width.is_auto()) {
        // A fraction cannot be turned into pixels here, so there is nothing to scale by and the
        // natural width is taken as it is.
        if (is_fraction(height)) {
            width = natural.width;
        } else if (auto h = absolute(height); h && natural.height.value != 0.0f) {
            // A 400 × 200 picture with its height set to 50 gets a width of 400 * 50 / 200 = 100.
            width = px(natural.width.value * h->value / natural.height.value);
        }
    } else if (height.is_auto()) {
        if (is_fraction(width)) {
            height = natural.height;
        } else if (auto w = absolute(width); w && natural.width.value != 0.0f) {
            height = px(natural.height.value * w->value / natural.width.value);
        }
    }
}

}  // namespace vorn
