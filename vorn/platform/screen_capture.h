#pragma once

namespace vorn {

// A display or window the platform can record. No platform of this build records the screen, so
// none is ever listed: asking gives `screen_capture_unavailable`.
class ScreenCaptureSource {
public:
    virtual ~ScreenCaptureSource() = default;
};

inline constexpr char const* screen_capture_unavailable = "vorn was compiled without the screen-capture feature";

}  // namespace vorn
