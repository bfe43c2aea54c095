#include "vorn/platform/display_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {

Bounds<Pixels> default_window_bounds(Size<Pixels> display)
{
    Size<Pixels> size{Pixels(std::min(display.width.value, 1536.0f)), Pixels(std::min(display.height.value, 1095.0f))};
    return {{Pixels((display.width.value - size.width.value) / 2.0f),
             Pixels((display.height.value - size.height.value) / 2.0f)},
            size};
}

Bounds<Pixels> visible_bounds_in(Bounds<Pixels> monitor, std::optional<Bounds<Pixels>> work_area)
{
    Bounds<Pixels> local{{}, monitor.size};
    if (!work_area) {
        return local;
    }
    auto visible = monitor.intersect(*work_area);
    if (visible.is_empty()) {
        return local;
    }
    return {{visible.origin.x - monitor.origin.x, visible.origin.y - monitor.origin.y}, visible.size};
}

std::optional<Duration> refresh_interval_from_hz(double hz)
{
    if (!std::isfinite(hz) || hz <= 0.0) {
        return std::nullopt;
    }
    return std::chrono::round<Duration>(std::chrono::duration<double>(1.0 / hz));
}

std::optional<double> refresh_hz_from_mode(std::uint32_t dot_clock, std::uint16_t htotal, std::uint16_t vtotal,
                                           bool double_scan, bool interlace)
{
    double lines = vtotal;
    if (double_scan) {
        lines *= 2.0;
    }
    if (interlace) {
        lines /= 2.0;
    }
    double pixels = double(htotal) * lines;
    if (dot_clock == 0 || pixels <= 0.0) {
        return std::nullopt;
    }
    return double(dot_clock) / pixels;
}

namespace {

std::uint64_t fnv1a(std::uint64_t h, std::span<std::uint8_t const> bytes)
{
    for (auto b : bytes) {
        h = (h ^ b) * 0x100000001b3ULL;
    }
    return h;
}

std::span<std::uint8_t const> as_bytes(std::string_view text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

}  // namespace

DisplayId display_id_from_edid(std::span<std::uint8_t const> edid, std::string_view output_name)
{
    static constexpr std::uint8_t header[] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    std::uint64_t h = 0xcbf29ce484222325ULL;
    if (edid.size() >= 128 && std::memcmp(edid.data(), header, sizeof header) == 0) {
        // Bytes 8 to 17: vendor, product code, serial number, week and year of manufacture.
        auto identity = edid.subspan(8, 10);
        h = fnv1a(h, identity);
        bool has_serial = identity[4] | identity[5] | identity[6] | identity[7];
        if (!has_serial) {
            h = fnv1a(h, as_bytes(output_name));
        }
    } else {
        h = fnv1a(h, as_bytes(output_name));
    }
    // Ids must not be 0, which callers read as "no display".
    return h == 0 ? 1 : h;
}

}  // namespace vorn
