#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "vorn/platform/appearance.h"

namespace vorn_linux {

// The desktop's light or dark preference: the "color-scheme" of the portal's
// org.freedesktop.appearance settings on the session bus, followed through the SettingChanged
// signal. Light when no portal answers, as the desktop then draws its applications light.
class DesktopAppearance {
public:
    // Reads the preference now; `changed` runs (on the thread that calls `process`) each time the
    // desktop switches. Null when no session bus answers.
    static std::unique_ptr<DesktopAppearance> connect(std::function<void()> changed);
    ~DesktopAppearance();

    vorn::WindowAppearance appearance() const { return appearance_; }

    // Readable when the bus has something for us; `process` handles it.
    int fd() const;
    void process();

    struct Bus;

private:
    DesktopAppearance() = default;
    void set_color_scheme(std::uint32_t value);

    std::unique_ptr<Bus> bus_;
    std::function<void()> changed_;
    vorn::WindowAppearance appearance_ = vorn::WindowAppearance::Light;
};

// The portal's color-scheme value: 1 prefers dark; 2 prefers light, and 0 (no preference) or any
// value a later portal may add reads as light.
vorn::WindowAppearance appearance_from_color_scheme(std::uint32_t value);

}  // namespace vorn_linux
