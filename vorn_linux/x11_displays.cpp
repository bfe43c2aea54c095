// Reading the monitors through RandR.

#include "vorn_linux/x11_displays.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include "util/log.h"
#include "vorn/platform/display_geometry.h"
#include "vorn_linux/xcb_reply.h"

namespace vorn_linux {

using vorn::Bounds;
using vorn::Pixels;

namespace {

// Turns the X server's monitor list into MonitorInfo records, the primary one first. The reader
// checks for RandR 1.5, then fetches the monitors and screen resources, and gives up with an empty
// list if any of these fail. It next gathers what the monitors share: the work area, the CRTCs in
// use and the areas of monitors set up by hand. Only then does it build one record per monitor,
// where a missing EDID, mode or work area leaves that detail out but keeps the monitor. Each query
// waits for its reply, so a call costs many round trips.
xcb_atom_t intern(xcb_connection_t* c, char const* name)
{
    // The 1 asks only for an atom that already exists. A name nobody has interned gives
    // XCB_ATOM_NONE, which the callers take to mean that the property isn't there.
    auto r = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string atom_name(xcb_connection_t* c, xcb_atom_t atom)
{
    auto r = reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!r) {
        return {};
    }
    // The name in the reply is counted, not null-terminated, so its length must be passed along.
    return std::string(xcb_get_atom_name_name(r.get()), std::size_t(xcb_get_atom_name_name_length(r.get())));
}

Bounds<Pixels> rect(double x, double y, double w, double h)
{
    return {{Pixels(float(x)), Pixels(float(y))}, {Pixels(float(w)), Pixels(float(h))}};
}

// The current desktop's work area, from the window manager's _NET_WORKAREA.
std::optional<Bounds<Pixels>> work_area(xcb_connection_t* c, xcb_window_t root)
{
    xcb_atom_t workarea = intern(c, "_NET_WORKAREA");
    xcb_atom_t current = intern(c, "_NET_CURRENT_DESKTOP");
    if (workarea == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    // Stays at the first desktop when the window manager doesn't publish a current one.
    std::uint32_t desktop = 0;
    if (current != XCB_ATOM_NONE) {
        auto r = reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, current, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        // The length is in bytes, so 4 means exactly one CARDINAL.
        if (r && xcb_get_property_value_length(r.get()) == 4) {
            desktop = *static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
        }
    }
    // The property holds x, y, width and height for each desktop, and the offset counts 32-bit
    // units: desktop 2 starts at unit 8 and takes units 8 to 11.
    auto r = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, workarea, XCB_ATOM_CARDINAL, desktop * 4, 4), nullptr));
    // Anything but four full values (16 bytes) means there is no entry for this desktop, and v[0]
    // to v[3] would read past the reply.
    if (!r || xcb_get_property_value_length(r.get()) != 16) {
        return std::nullopt;
    }
    auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
    return rect(v[0], v[1], v[2], v[3]);
}

std::vector<std::uint8_t> edid_of(xcb_connection_t* c, xcb_randr_output_t output, xcb_atom_t edid_atom)
{
    if (edid_atom == XCB_ATOM_NONE) {
        return {};
    }
    // The length 128 counts 4-byte units, so up to 512 bytes are read: the 128-byte base block and
    // as many as three extension blocks.
    auto r = reply(xcb_randr_get_output_property_reply(
        c, xcb_randr_get_output_property(c, output, edid_atom, XCB_ATOM_ANY, 0, 128, 0, 0), nullptr));
    // An output without the property still gets a reply, with format 0.
    if (!r || r->format != 8) {
        return {};
    }
    auto* data = xcb_randr_get_output_property_data(r.get());
    return {data, data + xcb_randr_get_output_property_data_length(r.get())};
}

// A lit CRTC's area and mode, kept to find a refresh rate by overlap.
struct Crtc {
    Bounds<Pixels> bounds;
    xcb_randr_mode_t mode;
};

// Looks the mode id up in the screen's mode table. An id that isn't listed and a mode that yields
// no rate both give none. The resources stay owned by the caller.
std::optional<vorn::Duration> refresh_of(xcb_randr_get_screen_resources_current_reply_t* resources,
                                         xcb_randr_mode_t mode)
{
    auto* modes = xcb_randr_get_screen_resources_current_modes(resources);
    int count = xcb_randr_get_screen_resources_current_modes_length(resources);
    for (int i = 0; i < count; ++i) {
        if (modes[i].id == mode) {
            auto hz = vorn::refresh_hz_from_mode(modes[i].dot_clock, modes[i].htotal, modes[i].vtotal,
                                                 modes[i].mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN,
                                                 modes[i].mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE);
            return hz ? vorn::refresh_interval_from_hz(*hz) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<MonitorInfo> read_monitors(xcb_connection_t* c, std::uint32_t root)
{
    auto version = reply(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    // The minor number counts only under major version 1: 1.4 is refused, 1.5 and 2.0 pass.
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5)) {
        util::log::error("vorn_linux::display", "the X server has no RandR 1.5: no displays are known");
        return {};
    }
    // The 1 asks for active monitors only.
    auto monitors = reply(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    auto resources = reply(xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, root), nullptr));
    if (!monitors || !resources) {
        util::log::error("vorn_linux::display", "Failed to get active display list");
        return {};
    }
    // The work area belongs to the root window, so one reading serves all monitors.
    auto area = work_area(c, root);
    xcb_atom_t edid_atom = intern(c, "EDID");

    // The CRTCs that show something, for monitors that name no output of their own.
    std::vector<Crtc> crtcs;
    auto* crtc_ids = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    for (int i = 0; i < xcb_randr_get_screen_resources_current_crtcs_length(resources.get()); ++i) {
        auto info = reply(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtc_ids[i], resources->config_timestamp), nullptr));
        // A CRTC without a mode is switched off and can't lend its refresh rate.
        if (info && info->mode != XCB_NONE) {
            crtcs.push_back({rect(info->x, info->y, info->width, info->height), info->mode});
        }
    }

    // Monitors set up by hand (a wide screen split in two) stand for the part of the screen they
    // cover: the screen's own automatic monitor over them is left out.
    std::vector<Bounds<Pixels>> manual;
    // A separate pass, because an automatic monitor may be listed before the manual ones that
    // cover it.
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        if (!it.data->automatic) {
            manual.push_back(rect(it.data->x, it.data->y, it.data->width, it.data->height));
        }
    }

    std::vector<MonitorInfo> result;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        auto* m = it.data;
        auto bounds = rect(m->x, m->y, m->width, m->height);
        // With a 3840-wide automatic monitor split by hand into two 1920-wide halves, the
        // automatic one overlaps them and is dropped, leaving two records. Manual monitors are
        // never dropped, even when they overlap each other.
        if (m->automatic &&
            std::any_of(manual.begin(), manual.end(), [&](auto const& b) { return b.intersects(bounds); })) {
            continue;
        }
        MonitorInfo info;
        info.name = atom_name(c, m->name);
        info.primary = m->primary;
        info.desktop_bounds = bounds;
        info.visible_bounds = vorn::visible_bounds_in(info.desktop_bounds, area);
        std::vector<std::uint8_t> edid;
        std::optional<xcb_randr_mode_t> mode;
        auto* outputs = xcb_randr_monitor_info_outputs(m);
        // When several outputs form one monitor, the first stands for it, both for its EDID and
        // for its refresh rate.
        if (xcb_randr_monitor_info_outputs_length(m) > 0) {
            edid = edid_of(c, outputs[0], edid_atom);
            auto output = reply(xcb_randr_get_output_info_reply(
                c, xcb_randr_get_output_info(c, outputs[0], resources->config_timestamp), nullptr));
            // A connected output may have no CRTC driving it; the mode then stays empty for the
            // search below.
            if (output && output->crtc != XCB_NONE) {
                auto crtc = reply(xcb_randr_get_crtc_info_reply(
                    c, xcb_randr_get_crtc_info(c, output->crtc, resources->config_timestamp), nullptr));
                if (crtc && crtc->mode != XCB_NONE) {
                    mode = crtc->mode;
                }
            }
        }
        if (!mode) {
            // A monitor set up by hand over part of a screen is refreshed by the CRTC under it.
            for (auto const& crtc : crtcs) {
                // The first overlapping CRTC in the server's order wins, even if a later one
                // covers more of the monitor.
                if (crtc.bounds.intersects(info.desktop_bounds)) {
                    mode = crtc.mode;
                    break;
                }
            }
        }
        if (mode) {
            info.refresh_interval = refresh_of(resources.get(), *mode);
        }
        // The EDID is empty for a monitor without outputs or with an unreadable property, so the
        // name goes along with it. Both identifiers come from the same inputs.
        info.id = vorn::display_id_from_edid(edid, info.name);
        info.uuid = vorn::display_uuid_from_edid(edid, info.name);
        result.push_back(std::move(info));
    }
    // Stable, so the others keep the server's order: B, A (primary), C becomes A, B, C.
    std::stable_partition(result.begin(), result.end(), [](MonitorInfo const& m) { return m.primary; });
    return result;
}

// Takes only the size, so the result doesn't depend on where the monitor sits on the desktop.
vorn::Bounds<vorn::Pixels> LinuxDisplay::default_bounds() const
{
    return vorn::default_window_bounds(info_.desktop_bounds.size);
}

}  // namespace vorn_linux
