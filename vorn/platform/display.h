#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "util/error.h"
#include "vorn/base/display_id.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

namespace vorn {

// A display's UUID, byte 0 first.
using DisplayUuid = std::array<std::uint8_t, 16>;

// A display as the platform reports it.
class PlatformDisplay {
public:
    virtual ~PlatformDisplay() = default;

    virtual DisplayId id() const = 0;
    // Stays the same for the same monitor across restarts and ports.
    virtual util::Result<DisplayUuid> uuid() const = 0;
    // The display's bounds in logical pixels.
    virtual Bounds<Pixels> bounds() const = 0;
    // The part not covered by the system's bars.
    virtual Bounds<Pixels> visible_bounds() const { return bounds(); }
    // The time between frames; none when the platform cannot tell.
    virtual std::optional<Duration> refresh_interval() const = 0;
};

}  // namespace vorn
