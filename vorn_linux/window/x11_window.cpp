// The framework's top-level X11 window.

#include "vorn_linux/window/x11_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <unistd.h>
#include <xcb/xinput.h>

#include "util/log.h"
#include "vorn/base/runtime.h"
#include "vorn/window_input/input_handler.h"
#include "vorn_linux/desktop_requests.h"
#include "vorn_linux/dnd/xdnd_source.h"
#include "vorn_linux/dnd/xdnd_target.h"
#include "vorn_linux/gpu/egl_context.h"
#include "vorn_linux/gpu/gl_renderer.h"
#include "vorn_linux/input_method/window_input_method.h"
#include "vorn_linux/keyboard/keyboard_state.h"
#include "vorn_linux/keyboard/x11_modifiers.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/window/window_gl.h"
#include "vorn_linux/window/x11_image_present.h"
#include "vorn_linux/window/x11_overlay_support.h"
#include "vorn_linux/window/x11_resources.h"
#include "vorn_linux/window/x11_window_router.h"
#include "vorn_linux/x11_displays.h"
#include "vorn_linux/x11_shape.h"

namespace vorn_linux {

namespace {

// ICCCM WM_SIZE_HINTS flags.
constexpr std::uint32_t us_position = 1, p_position = 4, p_min_size = 16, p_max_size = 32;

void set_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
                  std::uint32_t count, void const* data)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, format, count, data);
}

}  // namespace

X11Window::X11Window(LinuxPlatform& platform, vorn::AnyWindowHandle handle, X11WindowParams const& params)
    : platform_(platform),
      handle_(handle),
      connection_(platform.connection()),
      atoms_(platform.connection()),
      deferred_(platform.dispatcher(), closed_),
      title_(params.title.value_or(""))
{
}

util::Result<std::shared_ptr<X11Window>> X11Window::open(LinuxPlatform& platform, vorn::AnyWindowHandle handle,
                                                         X11WindowParams params)
{
    if (!platform.connection()) {
        return util::fail("no X server: a window cannot be opened");
    }
    auto window = std::shared_ptr<X11Window>(new X11Window(platform, handle, params));
    if (auto created = window->create(params); !created) {
        return std::unexpected(std::move(created.error()));
    }
    return window;
}

util::Result<void> X11Window::create(X11WindowParams const& params)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    scale_factor_ = scale_factor_from_resources(read_resources(connection_, root_));

    // The display the window opens on, and its place on the desktop.
    std::shared_ptr<LinuxDisplay> display;
    for (auto const& candidate : platform_.displays()) {
        if (params.display_id && candidate->id() == *params.display_id) {
            display = std::static_pointer_cast<LinuxDisplay>(candidate);
        }
    }
    if (!display) {
        display = std::static_pointer_cast<LinuxDisplay>(platform_.primary_display());
    }
    vorn::Point<vorn::Pixels> display_origin{};
    if (display) {
        display_id_ = display->id();
        display_origin = display->info().desktop_bounds.origin;
    }
    vorn::Bounds<vorn::Pixels> const device = params.bounds.scale_by(scale_factor_);
    position_ = {static_cast<std::int32_t>(std::lround((display_origin.x + device.origin.x).value)),
                 static_cast<std::int32_t>(std::lround((display_origin.y + device.origin.y).value))};
    auto const width = static_cast<std::uint16_t>(std::max(1L, std::lround(device.size.width.value)));
    auto const height = static_cast<std::uint16_t>(std::max(1L, std::lround(device.size.height.value)));
    content_size_ = {vorn::Pixels(width / scale_factor_), vorn::Pixels(height / scale_factor_)};

    // The windows share one GL context, made for one visual: a 32-bit one, when EGL draws to it,
    // lets a transparent background through where a compositor runs (the background can change
    // after opening, and a window cannot change its visual).
    auto gl = platform_.window_gl();
    if (!gl) {
        return std::unexpected(std::move(gl.error()).context("the window cannot be drawn"));
    }
    WindowGl& window_gl = **gl;
    gl_ = &window_gl;
    std::uint8_t depth = XCB_COPY_FROM_PARENT;
    visual_ = window_gl.visual();
    if (params.overlay) {
        auto visual = overlay_visual(connection_, root_);
        if (!visual) {
            return std::unexpected(std::move(visual.error()));
        }
        visual_ = *visual;
    }
    // An overlay's visual may be one EGL cannot draw to (Mesa offers no configuration for the
    // 32-bit visuals of some servers): its frames are then drawn offscreen and handed to the
    // server as images, which keep their alpha.
    bool const offscreen = visual_ != window_gl.visual();
    if (params.overlay || window_gl.has_alpha()) {
        depth = 32;
        argb_ = true;
        colormap_ = xcb_generate_id(connection_);
        xcb_create_colormap(connection_, XCB_COLORMAP_ALLOC_NONE, colormap_, root_, visual_);
    }
    window_ = xcb_generate_id(connection_);
    std::uint32_t const events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_VISIBILITY_CHANGE |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_KEY_PRESS |
                                 XCB_EVENT_MASK_KEY_RELEASE;
    // In value-mask order: border pixel, override-redirect, event mask, colormap.
    std::vector<std::uint32_t> values{0, is_override_redirect(params.type) ? 1u : 0u, events};
    std::uint32_t mask = XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
    if (colormap_) {
        mask |= XCB_CW_COLORMAP;
        values.push_back(colormap_);
    }
    auto cookie = xcb_create_window_checked(connection_, depth, window_, root_, static_cast<std::int16_t>(position_.x),
                                            static_cast<std::int16_t>(position_.y), width, height, 0,
                                            XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_, mask, values.data());
    if (auto* error = xcb_request_check(connection_, cookie)) {
        int const code = error->error_code;
        std::free(error);
        window_ = 0;
        return util::fail(fmt::format("the X server refused the window (error {})", code));
    }
    set_hints(params);
    if (params.overlay) {
        overlay_input_.emplace();
        set_input_shape(connection_, window_, overlay_input_->region(), scale_factor_);
    }
    // A drop event counts as taken when the framework has an input callback; its own verdict is
    // not the drag's business.
    drop_target_ = std::make_unique<XdndTarget>(
        connection_, window_, [this](vorn::FileDropEvent event) { return dispatch(std::move(event)).has_value(); },
        [this] { return scale_factor_; }, [this](xcb_window_t source) { return source == window_; });
    drag_source_ = std::make_unique<XdndSource>(
        connection_, window_, [this](vorn::FileDropEvent event) { dispatch(std::move(event)); }, platform_.dispatcher());
    xinput_opcode_ = select_pointer_events(connection_, window_);
    platform_.window_router().add(window_, this);
    if (overlay_input_) {
        platform_.window_router().follow_pointer(window_);
    }
    platform_.add_own_window(window_, handle_);

    // The renderer draws with the shared context and the shared instance buffers, through an EGL
    // surface of its own on the window. A window whose frames go to the server as images (drawn
    // offscreen, or in software by a driver that cannot present part of a frame) is never swapped:
    // it draws with the context current on no surface, so the driver keeps no back buffer of the
    // window's size for it.
    if (auto current = make_current(); !current) {
        return std::unexpected(std::move(current.error()));
    }
    bool const presents_by_image = offscreen || (renders_in_software() && !window_gl.swaps_with_damage());
    if (!presents_by_image) {
        auto surface = window_gl.surface_for(&window_);
        if (!surface) {
            return std::unexpected(std::move(surface.error()).context("the window has no GL surface"));
        }
        surface_ = std::move(*surface);
        if (auto current = make_current(); !current) {
            return std::unexpected(std::move(current.error()));
        }
    }
    renderer_ = std::make_unique<GlRenderer>(window_gl.instance_buffers(), false);
    renderer_->update_drawable_size({vorn::DevicePixels(width), vorn::DevicePixels(height)});
    if (presents_by_image) {
        image_present_ = std::make_unique<X11ImagePresent>(connection_, window_, argb_ ? 32 : window_gl.depth());
        renderer_->set_moves_in_buffer(false);
    }
    a11y_ = platform_.a11y_bridge();
    a11y_->update_window_bounds({double(position_.x), double(position_.y), double(position_.x + width),
                                 double(position_.y + height)});
    if (KeyboardState* keyboard = platform_.keyboard()) {
        key_converter_ = [keyboard](xcb_key_press_event_t const& event) { return keyboard->handle_key_event(event); };
        std::weak_ptr<X11Window> self = weak_from_this();
        input_method_ = std::make_unique<WindowInputMethod>(
            *keyboard, platform_.input_method(), window_, *this, [self](xcb_key_press_event_t const& event) {
                if (auto window = self.lock()) {
                    window->route_key(event);
                }
            });
    }

    std::weak_ptr<X11Window> weak = weak_from_this();
    platform_.set_request_frame(window_, [weak] {
        if (auto self = weak.lock()) {
            self->frame_tick();
        }
    });
    if (params.show) {
        xcb_map_window(connection_, window_);
        if (params.focus) {
            activate();
        }
    }
    xcb_flush(connection_);
    return {};
}

void X11Window::set_hints(X11WindowParams const& params)
{
    xcb_atom_t const protocols[] = {atoms_[X11Atoms::WM_DELETE_WINDOW]};
    set_property(connection_, window_, atoms_[X11Atoms::WM_PROTOCOLS], XCB_ATOM_ATOM, 32, 1, protocols);
    xcb_atom_t const type = atoms_[type_atom(params.type)];
    set_property(connection_, window_, atoms_[X11Atoms::_NET_WM_WINDOW_TYPE], XCB_ATOM_ATOM, 32, 1, &type);
    std::uint32_t const pid = static_cast<std::uint32_t>(getpid());
    set_property(connection_, window_, atoms_[X11Atoms::_NET_WM_PID], XCB_ATOM_CARDINAL, 32, 1, &pid);
    if (!title_.empty()) {
        set_title(title_);
    }
    if (params.app_id) {
        set_app_id(*params.app_id);
    }

    // WM_NORMAL_HINTS: where the window asked to be, its minimum size, and a fixed size when it
    // cannot be resized. Eighteen 32-bit fields; only the flagged ones are read.
    std::array<std::uint32_t, 18> hints{};
    hints[0] = us_position | p_position;
    auto device = [&](vorn::Pixels p) { return static_cast<std::uint32_t>(std::lround(p.value * scale_factor_)); };
    if (params.min_size) {
        hints[0] |= p_min_size;
        hints[5] = device(params.min_size->width);
        hints[6] = device(params.min_size->height);
    }
    if (!params.resizable) {
        hints[0] |= p_min_size | p_max_size;
        hints[5] = hints[7] = device(content_size_.width);
        hints[6] = hints[8] = device(content_size_.height);
    }
    set_property(connection_, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());

    // WM_HINTS: popups never take the keyboard.
    std::array<std::uint32_t, 9> wm_hints{};
    wm_hints[0] = 1;  // InputHint
    wm_hints[1] = is_override_redirect(params.type) ? 0 : 1;
    set_property(connection_, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, wm_hints.size(), wm_hints.data());

    if (!params.decorated) {
        // _MOTIF_WM_HINTS: flags (decorations given), functions, decorations (none), input mode,
        // status. The application draws its own title bar.
        std::uint32_t const motif[5] = {2, 0, 0, 0, 0};
        set_property(connection_, window_, atoms_[X11Atoms::_MOTIF_WM_HINTS], atoms_[X11Atoms::_MOTIF_WM_HINTS], 32, 5,
                     motif);
    }
    if (params.above) {
        xcb_atom_t const above = atoms_[X11Atoms::_NET_WM_STATE_ABOVE];
        set_property(connection_, window_, atoms_[X11Atoms::_NET_WM_STATE], XCB_ATOM_ATOM, 32, 1, &above);
    }
}

X11Window::~X11Window()
{
    closed_->store(true);
    if (!window_) {
        return;
    }
    // The framework let the window go: its close callback still runs once, on a later turn.
    if (auto close = std::exchange(close_callback_, nullptr)) {
        platform_.dispatcher()->dispatch_on_main_thread(
            vorn::Runnable::from_fn(std::move(close), platform_.dispatcher()->now()));
    }
    input_method_.reset();
    drag_source_.reset();
    platform_.forget_window(window_);
    platform_.window_router().remove(window_);
    platform_.remove_own_window(window_);
    if (renderer_ && make_current()) {
        renderer_->wait_until_complete();
        renderer_.reset();
        image_present_.reset();
    }
    image_present_.reset();
    surface_.reset();
    xcb_destroy_window(connection_, window_);
    if (colormap_) {
        xcb_free_colormap(connection_, colormap_);
    }
    xcb_flush(connection_);
}

// ---- frames --------------------------------------------------------------------------------------

std::optional<std::function<void()>> X11Window::frame_request_waker()
{
    return std::function<void()>([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->request_frame();
        }
    });
}

void X11Window::request_frame()
{
    // A running frame answers what is asked meanwhile, and its answer says whether to ask again:
    // each update that leaves the window dirty asks, before the frame has drawn what it changed.
    if (closed_->load() || !mapped_ || running_frame_) {
        return;
    }
    if (display_id_) {
        platform_.start_frames(window_, *display_id_);
    } else {
        post([](X11Window& self) { self.frame_tick(); });
    }
}

void X11Window::frame_tick()
{
    // A tick answers one request: the timer starts again only on the framework's answer.
    platform_.stop_frames(window_);
    vorn::RequestFrameOptions options;
    options.require_presentation = std::exchange(present_again_, false);
    run_frame(options);
}

void X11Window::run_frame(vorn::RequestFrameOptions options)
{
    if (running_frame_) {
        // Reached from inside the frame (a nested loop): the frame's own answer covers it.
        frame_missed_ = true;
        return;
    }
    running_frame_ = true;
    bool const again = request_frame_callback_.call_keeping_running(options).value_or(false);
    running_frame_ = false;
    // An expose that came in while the frame ran presents again.
    if (again || std::exchange(frame_missed_, false) || present_again_) {
        request_frame();
    }
}

void X11Window::draw(vorn::Scene const& scene)
{
    if (closed_->load()) {
        return;
    }
    if (auto current = make_current(); !current) {
        util::log::error(log_targets::window, "cannot draw: {}", current.error().chain_text());
        return;
    }
    // Only what changed since the frame the back buffer holds is drawn, and presented. A frame
    // presented by image is drawn into the presenter's own buffer, which holds what the frames
    // drew there; the window holds the frame.
    bool const tracing = util::log::enabled(log_targets::window, util::log::Level::trace);
    auto const started = tracing ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    std::uint32_t const target = image_present_ ? image_present_->framebuffer(renderer_->drawable_size()) : 0;
    // With nothing changed the window already shows the frame, unless the server lost its pixels.
    // A frame presented by image draws what was lost again, as its buffer may not hold it.
    bool const whole = std::exchange(contents_lost_, false);
    auto const lost = std::exchange(lost_, {});
    if (image_present_ && whole) {
        renderer_->redraw_everything();
    }
    auto const plan = image_present_ ? renderer_->plan_frame(scene, 1, lost) : renderer_->plan_frame(scene, surface_->buffer_age());
    if (plan.changed) {
        if (surface_) {
            surface_->set_damage_region(*plan.changed);
        }
        renderer_->draw(scene, plan, target);
        if (tracing) {
            std::int64_t drawn = 0;
            for (auto const& r : plan.redraw) {
                drawn += std::int64_t(r.size.width.value) * r.size.height.value;
            }
            auto const& changed = *plan.changed;
            util::log::trace(log_targets::window, "frame: {} pixels drawn in {} rectangles{}, {}x{} at {},{} presented", drawn,
                             plan.redraw.size(), plan.copy ? fmt::format(" after a copy of {}", plan.copy->dy) : "",
                             changed.size.width.value, changed.size.height.value, changed.origin.x.value,
                             changed.origin.y.value);
        }
    }
    if (image_present_) {
        if (whole) {
            image_present_->present({{}, renderer_->drawable_size()});
        } else if (plan.copy) {
            // The window shows the frame the back buffer held before the copy: the server moves
            // it the same way, and only what was drawn afresh is read back and sent.
            image_present_->move(plan.copy->to, plan.copy->dy);
            for (auto const& part : plan.redraw) {
                image_present_->present(part);
            }
        } else {
            for (auto const& part : plan.changed_parts) {
                image_present_->present(part);
            }
        }
        image_present_->send();
    } else if (plan.changed || whole) {
        surface_->swap_buffers(whole ? std::nullopt : plan.changed);
    }
    if (tracing && plan.changed) {
        // How long the driver took to draw and present it, which its threads can shorten.
        util::log::trace(log_targets::window, "frame drawn and presented in {} us",
                         std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    }
}

util::Result<void> X11Window::make_current() { return surface_ ? surface_->make_current() : gl_->make_current(); }

vorn::PlatformAtlas& X11Window::sprite_atlas() { return *renderer_->sprite_atlas(); }

// ---- state ---------------------------------------------------------------------------------------

std::shared_ptr<LinuxDisplay> X11Window::linux_display()
{
    for (auto const& display : platform_.displays()) {
        if (display->id() == display_id_) {
            return std::static_pointer_cast<LinuxDisplay>(display);
        }
    }
    return std::static_pointer_cast<LinuxDisplay>(platform_.primary_display());
}

std::shared_ptr<vorn::PlatformDisplay> X11Window::display() { return linux_display(); }

vorn::Point<vorn::Pixels> X11Window::logical(double x, double y) const
{
    return {vorn::Pixels(static_cast<float>(x) / scale_factor_), vorn::Pixels(static_cast<float>(y) / scale_factor_)};
}

vorn::Point<vorn::Pixels> X11Window::mouse_position()
{
    auto* reply = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, window_), nullptr);
    if (!reply) {
        return {};
    }
    auto const position = logical(reply->win_x, reply->win_y);
    std::free(reply);
    return position;
}

vorn::Modifiers X11Window::modifiers()
{
    auto* reply = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, window_), nullptr);
    vorn::Modifiers m = reply ? modifiers_from_x_state(reply->mask) : vorn::Modifiers{};
    std::free(reply);
    return m;
}

bool X11Window::capslock()
{
    auto* reply = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, window_), nullptr);
    bool const on = reply && caps_lock_in_x_state(reply->mask);
    std::free(reply);
    return on;
}

vorn::WindowAppearance X11Window::appearance() { return platform_.window_appearance(); }

void X11Window::appearance_changed()
{
    // A new theme changes nearly every pixel: comparing the frames would find as much.
    renderer_->redraw_everything();
    appearance_changed_.call_keeping_running();
}

void X11Window::set_background_appearance(vorn::WindowBackgroundAppearance appearance)
{
    background_ = appearance;
    bool const opaque = appearance == vorn::WindowBackgroundAppearance::Opaque;
    renderer_->set_opaque(opaque);
    if (appearance == vorn::WindowBackgroundAppearance::Blurred ||
        appearance == vorn::WindowBackgroundAppearance::Sidebar) {
        util::log::info(log_targets::window, "the desktop blurs nothing behind windows: the background is transparent");
    }
    if (!opaque && !argb_) {
        util::log::info(log_targets::window, "the X server has no 32-bit visual: the background stays opaque");
    }
    request_frame();
}

void X11Window::on_visibility_change(std::move_only_function<void(vorn::WindowVisibility)> callback)
{
    visibility_reports_.registered(visibility_);
    visibility_changed_.set(std::move(callback));
}

void X11Window::a11y_init(vorn::A11yAdapter::Activation activation, vorn::A11yAdapter::ActionHandler action,
                          std::move_only_function<void()> deactivation)
{
    a11y_->init(std::move(activation), std::move(action), std::move(deactivation));
}

void X11Window::a11y_tree_update(vorn::A11yTreeUpdate update) { a11y_->tree_update(std::move(update)); }

// ---- the pointer ---------------------------------------------------------------------------------

void X11Window::hide_cursor_until_mouse_moves() { platform_.hide_cursor_until_mouse_moves(); }

void X11Window::set_cursor_style(vorn::CursorStyle style) { platform_.set_cursor_style(style); }

void X11Window::update_ime_position()
{
    // The element is asked for its caret on a later turn, outside the frame that moved it.
    if (input_method_) {
        post([](X11Window& self) {
            if (self.input_method_) {
                self.input_method_->update_position(self.scale_factor_);
            }
        });
    }
}

bool X11Window::start_external_drag(vorn::ExternalDragPayload const& payload)
{
    raise_synthetic_drag_counter();
    return drag_source_->start(payload, pressed_button_ == vorn::MouseButton::left());
}

void X11Window::set_input_region(std::optional<std::vector<vorn::Bounds<vorn::Pixels>>> region)
{
    // Only an overlay lets clicks through; an ordinary window takes them all.
    if (!overlay_input_) {
        return;
    }
    overlay_input_->set_region(std::move(region));
    set_input_shape(connection_, window_, overlay_input_->region(), scale_factor_);
    // The pointer may already be over the new region: it is looked at without waiting for it to move.
    follow_pointer_later();
}

// ---- running later -------------------------------------------------------------------------------

void X11Window::post(std::move_only_function<void(X11Window&)> work)
{
    deferred_.defer([weak = weak_from_this(), work = std::move(work)]() mutable {
        if (auto self = weak.lock()) {
            work(*self);
        }
    });
}

}  // namespace vorn_linux
