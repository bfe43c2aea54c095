// The EGL display, configs and GL context, and whether it draws on the CPU.

#include "vorn_linux/gpu/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "util/try.h"
#include "vorn_linux/gpu/gl.h"

namespace vorn_linux {

struct EglContext::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLConfig config = nullptr;
};

namespace {

// Mesa's software renderer rasterises each flush across a pool of threads, one per core, and wakes
// every one of them even when the frame redrew only a caret or a line: the application's frames
// are such partial redraws, and each one cost more in waking threads than in drawing. Rasterising
// on the drawing thread took a tenth to a quarter off what the idle page with its caret pulsing
// and a typed character cost; that thread waits for the pixels anyway, as a software frame is
// read back to be presented. The pool is sized when the driver loads, so this is set as the
// process starts, before any thread runs; a size the user chose is kept. Drivers of real GPUs do
// not read it.
[[maybe_unused]] bool const software_draws_on_caller = setenv("LP_NUM_THREADS", "0", 0) == 0;

// What this thread's last binding through `bind` made current. EGL would tell as well, but its
// dispatch library checks the process id on every question (a system call each), and a frame
// asked three: every binding of the process goes through `bind`. Unknown after a failed binding,
// which may have left anything current.
struct Binding {
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface draw = EGL_NO_SURFACE;
    EGLSurface read = EGL_NO_SURFACE;
    bool known = true;
};
thread_local Binding bound;

bool bind(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context)
{
    bool const made = eglMakeCurrent(display, draw, read, context) == EGL_TRUE;
    bound = made ? Binding{context, draw, read, true} : Binding{EGL_NO_CONTEXT, EGL_NO_SURFACE, EGL_NO_SURFACE, false};
    return made;
}

bool is_bound(EGLContext context, EGLSurface surface)
{
    return bound.known && bound.context == context && bound.draw == surface && bound.read == surface;
}

std::string egl_error_text()
{
    return fmt::format("EGL error 0x{:x}", eglGetError());
}

util::Error no_context(std::string const& why)
{
    return util::Error(why).context("no GL context can be made");
}

EGLContext create_context(EGLDisplay display, EGLConfig config)
{
    EGLint const attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
}

util::Result<EGLDisplay> open_display(EGLenum platform, void* native_display)
{
    auto get_platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_platform_display) {
        return std::unexpected(no_context("EGL has no platform displays (EGL_EXT_platform_base)"));
    }
    EGLDisplay display = get_platform_display(platform, native_display, nullptr);
    if (display == EGL_NO_DISPLAY) {
        return std::unexpected(no_context(fmt::format("no EGL display for platform 0x{:x}: {}", platform, egl_error_text())));
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        return std::unexpected(no_context(fmt::format("EGL did not initialise: {}", egl_error_text())));
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        return std::unexpected(no_context(fmt::format("EGL has no desktop OpenGL: {}", egl_error_text())));
    }
    return display;
}

}  // namespace

EglContext::EglContext(std::unique_ptr<State> state) : state_(std::move(state)) {}

EglContext::~EglContext()
{
    if (state_->display != EGL_NO_DISPLAY) {
        bind(state_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (state_->surface != EGL_NO_SURFACE) {
            eglDestroySurface(state_->display, state_->surface);
        }
        if (state_->context != EGL_NO_CONTEXT) {
            eglDestroyContext(state_->display, state_->context);
        }
        // The display is shared per process by EGL; terminating it would pull it from under other
        // contexts of this process.
    }
}

util::Result<std::unique_ptr<EglContext>> EglContext::create_offscreen()
{
    auto display = open_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    ORLITH_TRY(display);
    auto state = std::make_unique<State>();
    state->display = *display;
    EGLint const config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(*display, config_attributes, &config, 1, &count) || count == 0) {
        config = nullptr;  // EGL_KHR_no_config_context: a context without a config
    }
    state->context = create_context(*display, config);
    if (state->context == EGL_NO_CONTEXT) {
        return std::unexpected(no_context(fmt::format("no OpenGL 4.5 core context: {}", egl_error_text())));
    }
    auto context = std::unique_ptr<EglContext>(new EglContext(std::move(state)));
    if (auto current = context->make_current(); !current) {
        return std::unexpected(current.error());
    }
    return context;
}

namespace {

constexpr EGLint window_config_attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                               EGL_NONE};

std::vector<EGLConfig> window_configs(EGLDisplay display)
{
    std::vector<EGLConfig> configs(64);
    EGLint count = 0;
    if (!eglChooseConfig(display, window_config_attributes, configs.data(), static_cast<EGLint>(configs.size()), &count)) {
        count = 0;
    }
    configs.resize(static_cast<std::size_t>(count));
    return configs;
}

}  // namespace

std::vector<int> EglContext::window_visuals(unsigned platform, void* native_display)
{
    std::vector<int> visuals;
    auto display = open_display(platform, native_display);
    if (!display) {
        return visuals;
    }
    for (EGLConfig config : window_configs(*display)) {
        EGLint visual = 0;
        if (eglGetConfigAttrib(*display, config, EGL_NATIVE_VISUAL_ID, &visual) && visual != 0) {
            visuals.push_back(visual);
        }
    }
    return visuals;
}

namespace {

// A context of the window configuration of `native_visual` (the first RGBA8 one without).
util::Result<std::unique_ptr<EglContext::State>> window_context(unsigned platform, void* native_display,
                                                                std::optional<int> native_visual)
{
    auto display = open_display(platform, native_display);
    ORLITH_TRY(display);
    auto state = std::make_unique<EglContext::State>();
    state->display = *display;
    for (EGLConfig candidate : window_configs(*display)) {
        EGLint visual = 0;
        if (!state->config &&
            (!native_visual ||
             (eglGetConfigAttrib(*display, candidate, EGL_NATIVE_VISUAL_ID, &visual) && visual == *native_visual))) {
            state->config = candidate;
        }
    }
    if (!state->config) {
        return std::unexpected(no_context(fmt::format("no EGL configuration for an RGBA8 window of visual 0x{:x}: {}",
                                                      native_visual.value_or(0), egl_error_text())));
    }
    state->context = create_context(*display, state->config);
    if (state->context == EGL_NO_CONTEXT) {
        return std::unexpected(no_context(fmt::format("no OpenGL 4.5 core context: {}", egl_error_text())));
    }
    return state;
}

EGLSurface window_surface(EglContext::State const& state, void* native_window)
{
    auto create_surface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
        eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
    return create_surface ? create_surface(state.display, state.config, native_window, nullptr) : EGL_NO_SURFACE;
}

}  // namespace

util::Result<std::unique_ptr<EglContext>> EglContext::create_for_window(unsigned platform, void* native_display,
                                                                         void* native_window,
                                                                         std::optional<int> native_visual)
{
    auto state = window_context(platform, native_display, native_visual);
    ORLITH_TRY(state);
    (*state)->surface = window_surface(**state, native_window);
    // Owned from here, so a failure below releases the context.
    auto context = std::unique_ptr<EglContext>(new EglContext(std::move(*state)));
    if (!context->has_window_surface()) {
        return std::unexpected(no_context(fmt::format("no EGL window surface: {}", egl_error_text())));
    }
    if (auto current = context->make_current(); !current) {
        return std::unexpected(current.error());
    }
    return context;
}

util::Result<std::unique_ptr<EglContext>> EglContext::create_for_windows(unsigned platform, void* native_display,
                                                                          std::optional<int> native_visual)
{
    auto state = window_context(platform, native_display, native_visual);
    ORLITH_TRY(state);
    auto context = std::unique_ptr<EglContext>(new EglContext(std::move(*state)));
    if (auto current = context->make_current(); !current) {
        return std::unexpected(current.error());
    }
    return context;
}

// What the display offers for presenting part of a frame, and how this surface uses it. Without
// a buffer age, a surface whose configuration can keep its contents across a swap is asked to,
// so its back buffer always holds the last frame.
struct EglSurface::Damage {
    bool buffer_age = false;
    bool preserved = false;
    PFNEGLSETDAMAGEREGIONKHRPROC set_damage_region = nullptr;
    PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC swap_with_damage = nullptr;
    bool presented = false;
};

namespace {

bool has_extension(EGLDisplay display, std::string_view name)
{
    char const* list = eglQueryString(display, EGL_EXTENSIONS);
    std::string_view extensions = list ? list : "";
    for (std::size_t at = 0; at < extensions.size();) {
        std::size_t end = extensions.find(' ', at);
        end = end == std::string_view::npos ? extensions.size() : end;
        if (extensions.substr(at, end - at) == name) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC swap_with_damage_entry(EGLDisplay display)
{
    if (has_extension(display, "EGL_KHR_swap_buffers_with_damage")) {
        return reinterpret_cast<PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC>(eglGetProcAddress("eglSwapBuffersWithDamageKHR"));
    }
    if (has_extension(display, "EGL_EXT_swap_buffers_with_damage")) {
        return reinterpret_cast<PFNEGLSWAPBUFFERSWITHDAMAGEKHRPROC>(eglGetProcAddress("eglSwapBuffersWithDamageEXT"));
    }
    return nullptr;
}

}  // namespace

bool EglContext::swaps_with_damage() const { return swap_with_damage_entry(state_->display) != nullptr; }

util::Result<std::unique_ptr<EglSurface>> EglContext::create_window_surface(void* native_window)
{
    EGLSurface surface = window_surface(*state_, native_window);
    if (surface == EGL_NO_SURFACE) {
        return std::unexpected(no_context(fmt::format("no EGL window surface: {}", egl_error_text())));
    }
    EGLDisplay const display = state_->display;
    auto damage = std::make_unique<EglSurface::Damage>();
    damage->buffer_age = has_extension(display, "EGL_EXT_buffer_age");
    if (has_extension(display, "EGL_KHR_partial_update")) {
        damage->set_damage_region =
            reinterpret_cast<PFNEGLSETDAMAGEREGIONKHRPROC>(eglGetProcAddress("eglSetDamageRegionKHR"));
    }
    damage->swap_with_damage = swap_with_damage_entry(display);
    EGLint surface_type = 0;
    if (!damage->buffer_age && state_->config &&
        eglGetConfigAttrib(display, state_->config, EGL_SURFACE_TYPE, &surface_type) &&
        (surface_type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) != 0) {
        damage->preserved = eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE;
    }
    return std::unique_ptr<EglSurface>(new EglSurface(display, state_->context, surface, std::move(damage)));
}

EglSurface::EglSurface(void* display, void* context, void* surface, std::unique_ptr<Damage> damage)
    : display_(display), context_(context), surface_(surface), damage_(std::move(damage))
{
}

unsigned EglSurface::buffer_age()
{
    if (damage_->buffer_age) {
        EGLint age = 0;
        return eglQuerySurface(display_, surface_, EGL_BUFFER_AGE_EXT, &age) && age > 0 ? unsigned(age) : 0;
    }
    // Kept contents are the last frame's once one was presented.
    return damage_->preserved && damage_->presented ? 1 : 0;
}

namespace {

// EGL counts rectangles from the bottom left: x, y, width, height.
std::array<EGLint, 4> egl_rect(vorn::Bounds<vorn::DevicePixels> const& r, EGLint surface_height)
{
    return {r.origin.x.value, surface_height - r.origin.y.value - r.size.height.value, r.size.width.value,
            r.size.height.value};
}

EGLint surface_height(void* display, void* surface)
{
    EGLint height = 0;
    eglQuerySurface(display, surface, EGL_HEIGHT, &height);
    return height;
}

}  // namespace

void EglSurface::set_damage_region(vorn::Bounds<vorn::DevicePixels> const& region)
{
    if (damage_->set_damage_region) {
        auto rect = egl_rect(region, surface_height(display_, surface_));
        damage_->set_damage_region(display_, surface_, rect.data(), 1);
    }
}

EglSurface::~EglSurface()
{
    // The context stays for the other windows; it only stops drawing here.
    if (!bound.known || bound.draw == surface_ || bound.read == surface_) {
        bind(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
    eglDestroySurface(display_, surface_);
}

util::Result<void> EglSurface::make_current()
{
    // Every frame asks, and binding what is bound already still calls into the driver (a
    // caret's frame spent about a twentieth of its presenting there).
    if (is_bound(context_, surface_)) {
        return {};
    }
    if (!bind(display_, surface_, surface_, context_)) {
        return std::unexpected(no_context(fmt::format("the window's surface cannot be made current: {}", egl_error_text())));
    }
    return {};
}

void EglSurface::swap_buffers(std::optional<vorn::Bounds<vorn::DevicePixels>> const& damage)
{
    if (damage && damage_->swap_with_damage) {
        auto rect = egl_rect(*damage, surface_height(display_, surface_));
        if (damage_->swap_with_damage(display_, surface_, rect.data(), 1)) {
            damage_->presented = true;
            return;
        }
    }
    damage_->presented = eglSwapBuffers(display_, surface_) == EGL_TRUE;
}

util::Result<void> EglContext::make_current()
{
    // A window drawn with the context alone asks every frame, as a surface's does.
    if (is_bound(state_->context, state_->surface)) {
        return {};
    }
    if (!bind(state_->display, state_->surface, state_->surface, state_->context)) {
        return std::unexpected(no_context(fmt::format("the context cannot be made current: {}", egl_error_text())));
    }
    return {};
}

void EglContext::swap_buffers()
{
    if (state_->surface != EGL_NO_SURFACE) {
        eglSwapBuffers(state_->display, state_->surface);
    }
}

bool renders_in_software()
{
    auto const* name = reinterpret_cast<char const*>(glGetString(GL_RENDERER));
    std::string_view const renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
}

bool EglContext::has_window_surface() const { return state_->surface != EGL_NO_SURFACE; }

std::string EglContext::describe() const
{
    auto text = [](GLenum name) {
        auto s = glGetString(name);
        return s ? std::string(reinterpret_cast<char const*>(s)) : std::string("?");
    };
    return fmt::format("{} ({})", text(GL_RENDERER), text(GL_VERSION));
}

}  // namespace vorn_linux
