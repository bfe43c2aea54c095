#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "util/error.h"
#include "vorn/geometry/geometry.h"

namespace vorn_linux {

class EglSurface;

// Whether the current GL context draws on the CPU (Mesa's llvmpipe or softpipe, as on a virtual
// machine, a remote desktop or an unsupported GPU): every pixel a frame touches then costs the
// process's own time.
bool renders_in_software();

// An OpenGL 4.5 core context made through EGL: surfaceless for offscreen drawing (tests, the
// headless platform), or with a window surface the platform layer hands over. On a machine without
// a GPU, Mesa's llvmpipe serves both.
class EglContext {
public:
    ~EglContext();
    EglContext(EglContext const&) = delete;
    EglContext& operator=(EglContext const&) = delete;

    // A context with no surface; drawing goes to framebuffers of our own.
    static util::Result<std::unique_ptr<EglContext>> create_offscreen();
    // A context drawing into a native window. `platform` is an EGL platform enum (for example
    // EGL_PLATFORM_X11_KHR or EGL_PLATFORM_XCB_EXT) with its native display and window. With a
    // native visual the configuration is one of that visual (a window of a 32-bit visual needs one
    // with alpha); without, the first RGBA8 configuration.
    static util::Result<std::unique_ptr<EglContext>> create_for_window(unsigned platform, void* native_display,
                                                                       void* native_window,
                                                                       std::optional<int> native_visual = std::nullopt);

    // A context for every window of a native display, each drawn through a surface of its own
    // (`create_window_surface`), so that the windows' renderers share its GL objects (the instance
    // buffers above all). Made with the configuration of the windows' native visual; current
    // without a surface until a window's surface is.
    static util::Result<std::unique_ptr<EglContext>> create_for_windows(unsigned platform, void* native_display,
                                                                        std::optional<int> native_visual = std::nullopt);
    // A surface on a native window of the context's display, drawn with this context. The context
    // must outlive it.
    util::Result<std::unique_ptr<EglSurface>> create_window_surface(void* native_window);

    // The native visuals that RGBA8 window configurations of the platform draw with, so a window
    // can be made with one of them.
    static std::vector<int> window_visuals(unsigned platform, void* native_display);

    util::Result<void> make_current();
    // Presents the window surface; does nothing offscreen.
    void swap_buffers();
    bool has_window_surface() const;
    // Whether a window surface's swap can present part of a frame; without, it sends the whole
    // frame.
    bool swaps_with_damage() const;
    // "GL renderer string (GL version string)".
    std::string describe() const;

    struct State;

private:
    explicit EglContext(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// One window's surface of a context shared by several windows. Where EGL lets it, a frame redraws
// and presents only what changed: the surface says what its back buffer holds (`buffer_age`), is
// told the rectangle about to be drawn and presents just that.
class EglSurface {
public:
    ~EglSurface();
    EglSurface(EglSurface const&) = delete;
    EglSurface& operator=(EglSurface const&) = delete;

    // Makes the shared context current, drawing into this surface.
    util::Result<void> make_current();
    // How many frames ago the back buffer's contents were drawn: 1 when they are the last frame's,
    // 0 when unknown (a frame must then draw everything). Asked once before each frame.
    unsigned buffer_age();
    // The rectangle (device pixels from the top left) the next frame draws in; nothing outside it
    // may change.
    void set_damage_region(vorn::Bounds<vorn::DevicePixels> const& region);
    // Presents the frame; with a rectangle, only that part has changed since the last present.
    void swap_buffers(std::optional<vorn::Bounds<vorn::DevicePixels>> const& damage = std::nullopt);
    struct Damage;

private:
    friend class EglContext;
    EglSurface(void* display, void* context, void* surface, std::unique_ptr<Damage> damage);
    void* display_;
    void* context_;
    void* surface_;
    std::unique_ptr<Damage> damage_;
};

}  // namespace vorn_linux
