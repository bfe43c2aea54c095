// The keyframe tracks of the persona orbs' motion.

#include "ui/thinking_avatar_pose.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "theme/easing.h"

namespace ui::thinking_avatar {

namespace {

// Each stretch between keyframes eases in and out.
constexpr theme::Easing between_keyframes{0.42f, 0.0f, 0.58f, 1.0f};

// Times must rise strictly from 0 to 1, since `pose` divides by the gap between neighbours. The
// last keyframe need not match the first: the track runs back through its keyframes instead of
// jumping to the start.
constexpr Keyframe first_circle[] = {
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.25f, 40.0f, -30.0f, 1.4f}, {0.5f, -10.0f, -60.0f, 0.9f},
    {0.75f, 20.0f, 10.0f, 1.2f}, {1.0f, -20.0f, 30.0f, 1.0f},
};
constexpr Keyframe second_circle[] = {
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.33f, -50.0f, 40.0f, 1.5f}, {0.66f, 20.0f, 60.0f, 0.8f}, {1.0f, 10.0f, -30.0f, 1.1f},
};
constexpr Keyframe third_circle[] = {
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.33f, 30.0f, 50.0f, 1.6f}, {0.66f, -40.0f, -20.0f, 0.9f}, {1.0f, 10.0f, 40.0f, 1.2f},
};

// Forward and back take two periods: 24, 30 and 18 seconds. All three divide 360, so after 360
// seconds every track is at its start again.
constexpr Track all_tracks[] = {
    {R"(<circle cx="20" cy="80" r="55")", 12.0f, first_circle},
    {R"(<circle cx="80" cy="20" r="50")", 15.0f, second_circle},
    {R"(<circle cx="30" cy="30" r="35")", 9.0f, third_circle},
};

float lerp(float from, float to, float e) { return from + (to - from) * e; }

}  // namespace

std::span<Track const> tracks() { return all_tracks; }

// With a period of 12, 15 seconds give u = 1.25, an odd period, so the result is 1 - 1.25 + 1 =
// 0.75; 27 seconds give 0.25. At exactly 12 seconds it is 1, so the turn has no jump.
float phase(float t, float period)
{
    float const u = t / period;
    if (std::fmod(std::floor(u), 2.0f) == 0.0f) {
        return u - std::trunc(u);
    }
    return std::trunc(u) - u + 1.0f;
}

Transform pose(Track const& track, float t)
{
    std::span<Keyframe const> const keys = track.keyframes;
    if (keys.size() < 2) {
        return {};
    }
    float const at = phase(t, track.period);
    // Starting at 1 means a keyframe before `k` always exists. For the first circle at 1.5 seconds
    // the phase is 0.125, halfway to the keyframe at 0.25; the easing leaves one half as it is,
    // giving offsets 20 and -15 and scale 1.2.
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].time >= at) {
            Keyframe const& a = keys[k - 1];
            Keyframe const& b = keys[k];
            float const local = std::clamp((at - a.time) / (b.time - a.time), 0.0f, 1.0f);
            float const e = between_keyframes.ease(local);
            return {lerp(a.dx, b.dx, e), lerp(a.dy, b.dy, e), lerp(a.scale, b.scale, e)};
        }
    }
    return {};
}

// `std::to_chars` ignores the locale, so the decimal point stays a dot as SVG needs, and 64
// characters hold any finite float in fixed notation.
std::string shortest(float value)
{
    char text[64];
    auto const written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

std::string posed_svg(std::string_view svg, float t)
{
    std::string out(svg);
    for (Track const& track : tracks()) {
        Transform const at = pose(track, t);
        // SVG applies the list from right to left: the centre moves to the origin, the scale acts
        // there, then the offset and the move back follow. The offset is thus not scaled.
        std::string const attribute = " transform=\"translate(50 50) translate(" + shortest(at.dx) + " " + shortest(at.dy) +
                                      ") scale(" + shortest(at.scale) + ") translate(-50 -50)\"";
        // The matched text ends after the radius's closing quote, so the attribute fits right
        // behind it. The search resumes past the insertion.
        for (std::size_t found = out.find(track.circle); found != std::string::npos;
             found = out.find(track.circle, found)) {
            found += track.circle.size();
            out.insert(found, attribute);
            found += attribute.size();
        }
    }
    return out;
}

}  // namespace ui::thinking_avatar
