// Following the desktop's light or dark preference through the portal.

#include "vorn_linux/desktop_appearance.h"

#include <cstring>
#include <string_view>

#include <systemd/sd-bus.h>

#include "util/log.h"
#include "vorn_linux/dbus.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/portal_settings.h"

namespace vorn_linux {
namespace {

constexpr char const* portal = "org.freedesktop.portal.Desktop";
constexpr char const* portal_object = "/org/freedesktop/portal/desktop";
constexpr char const* settings = "org.freedesktop.portal.Settings";
constexpr char const* appearance_namespace = "org.freedesktop.appearance";
constexpr char const* color_scheme_key = "color-scheme";

std::optional<std::uint32_t> read_color_scheme(sd_bus_message* m)
{
    auto value = read_portal_value(m);
    // An unreadable value or one of another type gives none, and both callers then leave the
    // stored appearance as it is.
    if (!value || !std::holds_alternative<std::uint32_t>(*value)) {
        return std::nullopt;
    }
    return std::get<std::uint32_t>(*value);
}

}  // namespace

struct DesktopAppearance::Bus {
    sd_bus* bus = nullptr;
    sd_bus_slot* changed = nullptr;

    ~Bus()
    {
        // The slot goes before the bus it belongs to. Both calls accept null, so a Bus that
        // connect gave up on halfway is released the same way.
        sd_bus_slot_unref(changed);
        sd_bus_flush_close_unref(bus);
    }
};

vorn::WindowAppearance appearance_from_color_scheme(std::uint32_t value)
{
    // Just 1 is dark; 0, 2 and unknown numbers read as light.
    return value == 1 ? vorn::WindowAppearance::Dark : vorn::WindowAppearance::Light;
}

std::unique_ptr<DesktopAppearance> DesktopAppearance::connect(std::function<void()> changed)
{
    auto bus = std::make_unique<Bus>();
    int r = sd_bus_open_user(&bus->bus);
    if (r < 0) {
        util::log::info(log_targets::appearance, "no session bus ({}): the desktop's appearance reads as light", std::strerror(-r));
        return nullptr;
    }
    // Set before the Read call below, which then waits at most 2,000,000 microseconds, or two
    // seconds.
    sd_bus_set_method_call_timeout(bus->bus, bus_call_timeout_us);
    std::unique_ptr<DesktopAppearance> appearance(new DesktopAppearance());
    appearance->changed_ = std::move(changed);
    // Watched before reading, so a switch between the two is not missed.
    r = sd_bus_match_signal(
        bus->bus, &bus->changed, portal, portal_object, settings, "SettingChanged",
        [](sd_bus_message* m, void* self, sd_bus_error*) -> int {
            char const* name = nullptr;
            char const* key = nullptr;
            // The match covers the portal's other settings too, so they are filtered out here. The
            // read comes first in the condition because both names stay null until it succeeds,
            // and a string_view must not be built from null.
            if (sd_bus_message_read(m, "ss", &name, &key) < 0 || std::string_view(name) != appearance_namespace ||
                std::string_view(key) != color_scheme_key) {
                return 0;
            }
            if (auto value = read_color_scheme(m)) {
                static_cast<DesktopAppearance*>(self)->set_color_scheme(*value);
            }
            return 0;
        },
        appearance.get());
    // Not fatal: the current value is still read below, but later switches then go unnoticed.
    if (r < 0) {
        util::log::info(log_targets::appearance, "the portal's settings cannot be watched ({})", std::strerror(-r));
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // A change signal arriving during this call is queued until process() runs, so its newer value
    // is applied after this one. The first value is stored directly, without calling changed_.
    r = sd_bus_call_method(bus->bus, portal, portal_object, settings, "Read", &error, &reply, "ss",
                           appearance_namespace, color_scheme_key);
    if (r < 0) {
        util::log::info(log_targets::appearance, "no desktop portal gives the colour scheme ({}): light",
                        sd_bus_error_is_set(&error) ? error.message : std::strerror(-r));
    } else if (auto value = read_color_scheme(reply)) {
        appearance->appearance_ = appearance_from_color_scheme(*value);
    }
    // Freed after the log line that may use its text. On failure reply is still null, which the
    // unref accepts.
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    appearance->bus_ = std::move(bus);
    return appearance;
}

DesktopAppearance::~DesktopAppearance() = default;

int DesktopAppearance::fd() const { return sd_bus_get_fd(bus_->bus); }

void DesktopAppearance::process()
{
    // Runs until nothing is left, because messages already queued inside sd-bus do not make the
    // descriptor readable again.
    while (sd_bus_process(bus_->bus, nullptr) > 0) {
    }
}

void DesktopAppearance::set_color_scheme(std::uint32_t value)
{
    auto appearance = appearance_from_color_scheme(value);
    // Compares appearances, not raw values: a move from 0 to 2 is light both times, so changed_ is
    // not called.
    if (appearance == appearance_) {
        return;
    }
    // Stored before the callback, so changed_ already finds the new appearance.
    appearance_ = appearance;
    if (changed_) {
        changed_();
    }
}

}  // namespace vorn_linux
