// A display's default window bounds, refresh interval and identity from its EDID.

#include "vorn/platform/display_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/seahash.h"
#include "util/whole_number.h"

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

Duration unrated_refresh_interval(std::optional<std::string_view> setting)
{
    int hz = 60;
    if (setting) {
        auto const asked = util::whole_number<int>(*setting);
        if (asked && *asked >= 1 && *asked <= 240) {
            hz = *asked;
        }
    }
    return *refresh_interval_from_hz(hz);
}

Duration unrated_refresh_interval()
{
    char const* const setting = std::getenv("VORN_UNRATED_DISPLAY_HZ");
    return unrated_refresh_interval(setting ? std::optional<std::string_view>(setting) : std::nullopt);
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

// What tells one monitor from another: the EDID's vendor, product code, serial number, week and
// year of manufacture (bytes 8 to 17), with the output's name when there is no serial (two
// identical monitors must still differ); the output's name alone without a valid EDID.
std::vector<std::uint8_t> display_identity(std::span<std::uint8_t const> edid, std::string_view output_name)
{
    static constexpr std::uint8_t header[] = {0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00};
    std::vector<std::uint8_t> identity;
    bool name_needed = true;
    if (edid.size() >= 128 && std::memcmp(edid.data(), header, sizeof header) == 0) {
        auto fields = edid.subspan(8, 10);
        identity.assign(fields.begin(), fields.end());
        name_needed = !(fields[4] | fields[5] | fields[6] | fields[7]);
    }
    if (name_needed) {
        auto name = as_bytes(output_name);
        identity.insert(identity.end(), name.begin(), name.end());
    }
    return identity;
}

}  // namespace

DisplayId display_id_from_edid(std::span<std::uint8_t const> edid, std::string_view output_name)
{
    std::uint64_t h = fnv1a(0xcbf29ce484222325ULL, display_identity(edid, output_name));
    // Ids must not be 0, which callers read as "no display".
    return h == 0 ? 1 : h;
}

DisplayUuid display_uuid_from_edid(std::span<std::uint8_t const> edid, std::string_view output_name)
{
    auto identity = display_identity(edid, output_name);
    DisplayUuid uuid{};
    // Two SeaHashes of the identity, told apart by a last byte, fill the 128 bits.
    for (std::uint8_t half = 0; half < 2; ++half) {
        identity.push_back(half);
        std::uint64_t h = util::seahash(identity);
        identity.pop_back();
        for (int i = 0; i < 8; ++i) {
            uuid[half * 8 + i] = std::uint8_t(h >> (56 - 8 * i));
        }
    }
    // A version 8 UUID (RFC 9562): the layout of the other bits is ours.
    uuid[6] = std::uint8_t((uuid[6] & 0x0f) | 0x80);
    uuid[8] = std::uint8_t((uuid[8] & 0x3f) | 0x80);
    return uuid;
}

}  // namespace vorn
