#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "util/error.h"
#include "vorn/a11y/a11y_node.h"
#include "vorn/app/window_base.h"
#include "vorn/base/arena.h"
#include "vorn/base/callback.h"
#include "vorn/base/runtime.h"
#include "vorn/element/element_id.h"
#include "vorn/geometry/geometry.h"
#include "vorn/input/events.h"
#include "vorn/layout/layout_engine.h"
#include "vorn/platform/appearance.h"
#include "vorn/style/style.h"
#include "vorn/window/accessibility_tree.h"
#include "vorn/window/drawn_tooltip.h"
#include "vorn/window/element_state_map.h"
#include "vorn/window/frame_ranges.h"
#include "vorn/window/input_rate_tracker.h"
#include "vorn/window/paint_primitives.h"
#include "vorn/window/prompt_builder.h"

namespace vorn {

class AnyElement;
class AnyEntity;
class AnyView;
class AnyWeakView;
class AsyncApp;
class DispatchTree;
class LiveOpacities;
class PlatformAtlas;
class PlatformDisplay;
class PlatformWindow;
class PlatformWindowInput;
class Scene;
class TextSystem;
class WindowInput;
class WindowTextSystem;
struct AnyImageCache;
struct AnyTooltip;
struct CachedViewPlace;
struct DeferredDraw;
struct Frame;
struct Hitbox;
struct LiveOpacityKey;
struct WindowOptions;
enum class WindowControlArea : std::uint8_t;
enum class WindowVisibility : std::uint8_t;

using layout::AvailableSpace;
using layout::LayoutId;

// A window: its root view and the frames drawn from it, its input half, and, while a frame is
// built, what its element trees see: the scale factor and rem size, the layout engine, and the
// stacks that elements push and pop as they lay out, prepaint and paint (element ids, element
// offsets, text styles, views), with the next frame's dispatch tree, focus and accessibility tree.
class Window : public WindowBase, public PaintPrimitives {
public:
    // A window without input or platform window: its elements draw into a dispatch tree of its
    // own. Element tests use it.
    explicit Window(AnyWindowHandle handle, float scale_factor = 1.0f, Size<Pixels> viewport = {px(800), px(600)});
    // A window over a platform window, with its input half: the input path draws it through
    // `draw` when it finds it dirty.
    Window(AnyWindowHandle handle, App& app, std::shared_ptr<PlatformWindowInput> platform_window,
           float scale_factor = 1.0f);
    ~Window() override;

    // ---- the frame cycle ---------------------------------------------------------------------------
    void set_root(AnyView root);
    AnyView const* root() const { return root_.get(); }
    // Draws one frame of the root view into the next frame and makes it the rendered one. The
    // returned token clears the window's element arena once the frame has been presented.
    [[nodiscard]] ArenaClearNeeded draw(App& app);
    // Draws, then presents: the arena the draw filled is cleared.
    void draw_and_present(App& app);
    Arena& element_arena() { return element_arena_; }
    // The views that draw afresh in the frame being drawn: the notified ones and the views that
    // hold them.
    std::unordered_set<EntityId> const& dirty_views() const { return dirty_views_; }
    // Whether an entity of `read` was notified for the frame being drawn: a cached view or a layer
    // that read one draws afresh, though the entity be no view (a model, a controller drawn into a
    // layer). The views that only hold a notified view do not count.
    bool any_notified(std::unordered_set<EntityId> const& read) const;
    bool needs_present() const override { return needs_present_; }
    void set_needs_present(bool needs) { needs_present_ = needs; }
    // Whether the platform window is active; frames record it for focus events.
    bool active = true;

    // ---- the input half ------------------------------------------------------------------------------
    // Dispatches one platform input through the input half; an input that made the window dirty
    // counts toward the window's input rate.
    DispatchEventResult dispatch_event(PlatformInput const& input, App& app);
    WindowInput* input() override { return input_.get(); }
    std::optional<FocusId> focused() const override;
    bool focus_enabled() const override;
    void clear_focus() override;
    void focus_released() override;
    void clear_pending_keystrokes(App& app) override;
    void dispatch_action(std::unique_ptr<Action> action, App& app) override;
    bool is_action_available(Action const& action, App& app) override;

    float scale_factor() const override { return scale_factor_; }
    void set_scale_factor(float scale_factor) { scale_factor_ = scale_factor; }
    Size<Pixels> viewport_size() const override { return viewport_size_; }
    void set_viewport_size(Size<Pixels> size) { viewport_size_ = size; }
    // The inset of client-side decorations, which popups keep clear of; most windows have none.
    std::optional<Pixels> client_inset;

    // The rem size in effect: the innermost override, else the window's own.
    Pixels rem_size() const { return rem_size_overrides_.empty() ? rem_size_ : rem_size_overrides_.back(); }
    void set_rem_size(Pixels rem_size) { rem_size_ = rem_size; }
    template <typename F>
    decltype(auto) with_rem_size(std::optional<Pixels> rem_size, F&& f)
    {
        if (!rem_size) {
            return f();
        }
        rem_size_overrides_.push_back(*rem_size);
        struct Pop {
            std::vector<Pixels>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{rem_size_overrides_};
        return f();
    }

    // ---- layout: one engine per window, its nodes live for one frame ----------------------------
    LayoutId request_layout(Style const& style, std::span<LayoutId const> children, App& app);
    LayoutId request_measured_leaf(Style const& style, layout::MeasureFn measure);
    // Lays out a root. Measure callbacks get the window; meanwhile the engine is out of its slot,
    // so a callback asking for layout stops the program.
    void compute_layout(LayoutId id, Size<AvailableSpace> available, App& app);
    // The node's bounds in the window, moved by the current element offset (snapped).
    Bounds<Pixels> layout_bounds(LayoutId id);
    layout::LayoutEngine& layout_engine();

    // ---- stacks of the element being worked on ---------------------------------------------------
    ElementIdStack element_id_stack;

    Point<Pixels> element_offset() const
    {
        return element_offsets_.empty() ? Point<Pixels>{} : element_offsets_.back();
    }
    void push_element_offset(Point<Pixels> offset) { element_offsets_.push_back(offset); }
    void pop_element_offset() { element_offsets_.pop_back(); }

    // The text style elements hand down: the default refined by every pushed refinement.
    TextStyle text_style() const;
    void push_text_style(TextStyleRefinement refinement) { text_styles_.push_back(std::move(refinement)); }
    void pop_text_style() { text_styles_.pop_back(); }

    // The image caches divs put in effect for their subtrees; an image reads the innermost.
    std::vector<std::shared_ptr<AnyImageCache const>> image_cache_stack;

    // Draws another frame soon and notifies the view being rendered in it, so that what it draws
    // from the clock moves on. Only a view's rendering may ask.
    void request_animation_frame();

    // ---- live opacity (live_opacity.h) ------------------------------------------------------------
    // Paints `paint` under `opacity`, which the window may change until the next frame is built: what
    // `paint` pushes is kept under `key` as painted at full strength, and faded when the frame is done.
    void with_live_opacity(LiveOpacityKey key, float opacity, FunctionRef<void()> paint);
    // Shows what the frame on screen painted under `key` at `opacity` and has it presented, no
    // frame built. False, changing nothing, when a built frame must show it: something waits to be
    // drawn, or the frame on screen painted nothing under `key` (the frame's owner then notifies).
    bool show_live_opacity(LiveOpacityKey key, float opacity);

    // The entity ids of the views being drawn, innermost last.
    std::vector<EntityId> rendered_entity_stack;
    std::optional<EntityId> current_view() const
    {
        return rendered_entity_stack.empty() ? std::nullopt : std::optional<EntityId>(rendered_entity_stack.back());
    }

    // ---- the frames ----------------------------------------------------------------------------------
    // The frame being built and the one on screen (the input half keeps the input parts of both);
    // a file that reads their members includes frame.h.
    Frame& next_frame() { return *next_frame_; }
    Frame& rendered_frame() { return *rendered_frame_; }
    // Counts the finished frames: ranges taken while frame n is built index the frame on screen
    // only while `rendered_frame_number()` is n.
    std::uint64_t rendered_frame_number() const { return frames_finished_; }
    // Whether ranges a cached view took while frame `frame` was built still index the frame on
    // screen: taken in it, or lying in the root's output, which every frame since copied in place.
    bool ranges_index_rendered_frame(std::uint64_t frame, PrepaintRange const& prepaint, PaintRange const& paint) const;
    // Whether every part of the ranges lies in what the frame on screen holds: output copied by
    // ranges outside it is not that frame's, and is drawn afresh instead.
    bool ranges_fit_rendered_frame(PrepaintRange const& prepaint, PaintRange const& paint) const;
    // A cached view copied its last output in one phase; `in_place` when at the indices it had.
    void note_copied_output(EntityId view, bool in_place);
    // The dispatch tree of the frame being built: the input half's next frame, or the window's own.
    DispatchTree& next_frame_dispatch();

    // ---- window controls (window_controls.cpp) -----------------------------------------------------
    // Makes a painted hitbox part of the window's own frame: the platform moves, closes, minimises
    // or maximises the window from it.
    void insert_window_control_hitbox(WindowControlArea area, Hitbox const& hitbox);
    // The window-control area under the pointer in the frame on screen: the frontmost one the
    // pointer hits.
    std::optional<WindowControlArea> window_control_area() const;
    // Hands the pressed pointer to the platform, which moves the window until the button is
    // released; for a title bar the application draws itself.
    void start_window_move();
    // The desktop's action for a double click on a title bar (maximise or restore here).
    void titlebar_double_click();

    // ---- per-element state, kept from frame to frame only while some frame accesses it --------
    // A state taken out travels in its map entry, which goes back into the frame being built as
    // it is: no entry is made anew for an element drawn again.
    ElementStates::node_type take_element_state(ElementStateKey const& key);
    void insert_element_state(ElementStates::node_type entry);
    void insert_element_state(ElementStateKey key, ElementStateBox state);
    // Runs `f(std::optional<S> previous, Window&)` with the element's state of type `S`; `f`
    // returns the state to keep, or a pair of its result and that state.
    template <typename S, typename F>
    decltype(auto) with_element_state(GlobalElementId const& id, F&& f);
    // The same for an element that may have no id: `f` gets an optional previous state (none
    // without an id) and returns an optional state (which must be some with an id).
    template <typename S, typename F>
    decltype(auto) with_optional_element_state(GlobalElementId const* id, F&& f);

    // ---- keyed state of components (keyed_state.h) ---------------------------------------------
    // Components are rebuilt every frame, so what they must remember lives in an entity kept as
    // element state under the current id path plus `key`: made by `init(Window&, Context<T>&)`
    // on first use, the same entity while some frame uses the key, dropped with the first frame
    // that does not. Only a view's rendering may ask, and that view draws again whenever the
    // entity notifies.
    template <typename T, typename F>
    Entity<T> use_keyed_state(ElementId key, App& app, F&& init);
    // Has the view being rendered draw again whenever `state` notifies, for as long as it lives.
    void observe_keyed_state(AnyEntity const& state, App& app);

    // ---- deferred draws and reuse of the last frame's output --------------------------------------
    // Puts the element off to the end of the frame, drawn above everything of the level that
    // deferred it, at `absolute_offset`; lower priorities draw first.
    void defer_draw(AnyElement element, Point<Pixels> absolute_offset, std::uint64_t priority);
    // A deferred draw whose element `build` makes (and lays out) when the deferred draws prepaint:
    // a layer. It draws afresh on its own when an entity it read is notified, while the view that
    // deferred it keeps its output, so a caret's pulse costs the pulse and not the page. `build`
    // runs in later frames too: it must own what it reads.
    void defer_layer(LayerBuild build, Point<Pixels> absolute_offset, std::uint64_t priority);
    PrepaintStateIndex prepaint_index();
    PaintIndex paint_index();
    // Runs `record` now (with no shift), and again wherever a later frame reuses the output of
    // the prepaint under way.
    void record_prepaint(PrepaintRecord record, App& app);
    // Copies what a range of the frame on screen prepainted (painted) into the frame being built,
    // for a view whose output cannot have changed; the range's records run again, `shift` being
    // how far the output moved.
    // With `outside`, the range is one stretch of the last frame copied after others: what lies
    // before it goes by that map (see `DispatchTree::reuse_subtree`).
    void reuse_prepaint(PrepaintRange const& range, App& app, Point<Pixels> shift = {},
                        std::function<std::size_t(std::size_t)> const* outside = nullptr);
    void reuse_paint(PaintRange const& range);
    // Where a cached view is drawn now, as its elements see it (frame.h); its ranges and reads
    // are the caller's to fill.
    CachedViewPlace cached_view_place(std::shared_ptr<AnyWeakView const> view, GlobalElementId const& id,
                                      Bounds<Pixels> bounds);
    // Runs `f` from the frame's top level with the stacks as they were at `place`.
    void at_cached_view_place(CachedViewPlace const& place, FunctionRef<void()> f);
    // Whether a frame in which only cached views changed copies the last frame and draws them
    // again in it; off, such a frame draws the root afresh, which tests compare it with.
    bool draws_in_place = true;
    // The focus that elements assign while they prepaint.
    std::optional<FocusId> next_frame_focus;
    // ---- accessibility (accessibility_tree.h, window_a11y.cpp) ---------------------------------------
    // The tree this frame builds while assistive technology is active, and the node tables.
    A11y a11y;
    // Whether assistive technology is active; the platform's callbacks set it from any thread.
    bool a11y_active() const { return a11y_active_->load(); }
    void on_a11y_action(std::uint64_t node, A11yAction action, A11y::ActionHandler handler);
    // A request of assistive technology: the node's handlers, else focus, blur or a click.
    void handle_a11y_action(A11yActionRequest const& request, App& app);
    std::optional<std::string> const& title() const { return title_; }
    // The title the desktop shows for the window (none leaves the native title as it is).
    void set_title(std::optional<std::string> title);
    // Asks `callback(Window&, App&)` whether the window may close when the desktop asks to close it
    // (its close button, the window manager); replaces the one asked before.
    void on_window_should_close(App& app, std::move_only_function<bool(Window&, App&)> callback);


    // The current text style's line height in pixels.
    Pixels line_height() const { return text_style().line_height_in_pixels(rem_size()); }

    // ---- tooltips ------------------------------------------------------------------------------
    // Asks for the tooltip to be drawn above everything in the frame being built; the last
    // request still wanted draws. Ids count up over all frames of the window.
    TooltipId request_tooltip(AnyTooltip tooltip);
    // The tooltip the last frame drew.
    std::optional<DrawnTooltip> tooltip_bounds;

    // ---- prompts (prompts.h, window_prompts.cpp) -------------------------------------------------
    // Asks the writer: the application's prompt builder when it has one, else the platform
    // window's prompt, else the framework's own drawn in the window. The receiver yields the
    // chosen answer's index, or fails when the prompt goes without an answer.
    PromptReceiver prompt(PromptLevel level, util::SharedString const& message,
                          std::optional<util::SharedString> const& detail, std::span<util::SharedString const> answers,
                          App& app);
    // Shows the in-window prompt `builder` makes, in place of the one shown before.
    PromptReceiver build_custom_prompt(PromptBuilder const& builder, PromptLevel level, util::SharedString const& message,
                                       std::optional<util::SharedString> const& detail,
                                       std::span<PromptButton const> buttons, App& app);
    // While the window shows an in-window prompt, it draws above everything and presses outside
    // an element are not reported to it.
    bool prompt_shown() const { return prompt_ != nullptr; }
    AnyView const* prompt_view() const { return prompt_.get(); }
    // Takes down the prompt of the view `view`, when it is the one shown.
    void close_prompt(EntityId view);

    // ---- painting (paint_primitives.h) -------------------------------------------------------------
    // Primitives go into the scene of the frame being drawn; glyphs and images into the sprite
    // atlas, glyphs through the text system. A window without them paints no text or images.
    Scene& scene() override;
    Scene const& rendered_scene() const;
    TextSystem& text_system() override;
    PlatformAtlas& sprite_atlas() override;
    void set_text_system(std::shared_ptr<TextSystem> text_system);
    // Text shaping through the window's line layout cache, over the text system.
    WindowTextSystem& window_text_system();
    void set_sprite_atlas(std::shared_ptr<PlatformAtlas> atlas)
    {
        forget_glyph_tiles();
        sprite_atlas_ = std::move(atlas);
    }

    // ---- the platform window (window_callbacks.cpp, display_changes.cpp) -------------------------
    // A window over a platform window: it reads the platform window's state, paints into its
    // sprite atlas and registers a callback on each of its notification slots.
    Window(AnyWindowHandle handle, App& app, std::shared_ptr<PlatformWindow> platform_window,
           std::optional<Duration> idle_frame_interval = std::nullopt, std::optional<std::string> title = std::nullopt);
    // Opens a window as the options say: settles its bounds when they give none (cascaded from
    // the active window, or from the display's default place), has the platform open the native
    // window, sets it up and shows it. The platform's error when the native window cannot be
    // opened or shown; nothing is left open then.
    static util::Result<std::unique_ptr<Window>> open(AnyWindowHandle handle, WindowOptions options, App& app);
    PlatformWindow* platform_window() const { return platform_window_.get(); }
    void request_frame() override;
    // Hands the rendered frame's scene to the platform window.
    void present();
    // Callbacks run at the start of the next frame request.
    void on_next_frame(std::move_only_function<void(Window&, App&)> callback);
    bool has_next_frame_callbacks() const override;
    void run_next_frame_callbacks(App& app);
    InputRateTracker& input_rate_tracker() { return input_rate_tracker_; }

    using Observer = Callback<bool(Window&, App&)>;
    using VisibilityObserver = Callback<bool(WindowVisibility, Window&, App&)>;
    Subscription observe_bounds(Observer observer) { return bounds_observers_.insert_active({}, std::move(observer)); }
    Subscription observe_appearance(Observer observer) { return appearance_observers_.insert_active({}, std::move(observer)); }
    Subscription observe_display(Observer observer) { return display_observers_.insert_active({}, std::move(observer)); }
    Subscription observe_activation(Observer observer) { return activation_observers_.insert_active({}, std::move(observer)); }
    Subscription observe_platform_notices(Observer observer)
    {
        return platform_notice_observers_.insert_active({}, std::move(observer));
    }
    Subscription observe_visibility(VisibilityObserver observer)
    {
        return visibility_observers_.insert_active({}, std::move(observer));
    }

    // What the window last read of its platform window.
    Point<Pixels> mouse_position() const { return mouse_position_; }
    WindowAppearance appearance() const { return appearance_; }
    WindowVisibility visibility() const { return visibility_; }
    std::optional<DisplayId> display_id() const override { return display_id_; }
    bool hovered = false;

    // After a resize, a move or an activation change: the size, scale and mouse position are read
    // again, the window redrawn and the bounds observers told.
    void bounds_changed(App& app);
    // After the platform reports a new appearance: the appearance observers are told.
    void appearance_changed(App& app);
    // The display the window is on, read from the platform window; whether it changed.
    enum class DisplayChange : std::uint8_t { Unchanged, ToDisplay, ToNone };
    DisplayChange update_display_id();
    void notify_display_observers(App& app) override;
    // The platform window moved to another display: the cached id is read again, and when it
    // changed the display observers are told (a display the application has not seen is read
    // into its table first).
    static void display_changed(AsyncApp const& app, AnyWindowHandle const& handle,
                                std::source_location at = std::source_location::current());
    // The platform's display the window is on, if any.
    std::shared_ptr<PlatformDisplay> display(App& app) const;

private:
    void register_platform_callbacks(App& app, std::optional<Duration> idle_frame_interval);
    void init_a11y(App& app);
    void begin_a11y_frame();
    void finish_a11y_frame();
    void mark_invalidated_views();
    // Answers whether the focus was handed on after the elements were drawn.
    bool draw_roots(App& app);
    std::vector<CachedViewPlace const*> in_place_holes();
    void prepaint_deferred_draws(App& app);
    void prepaint_deferred_draw(std::size_t index, App& app);
    bool layer_is_stale(DeferredDraw const& entry) const;
    void paint_deferred_draws(App& app);
    std::vector<std::size_t> deferred_draw_order(std::size_t start, std::size_t end) const;
    bool finish_frames(App& app);
    void expect_empty_id_stack() const;
    std::optional<AnyElement> prepaint_tooltip(App& app);
    std::optional<AnyElement> prepaint_prompt(App& app);
    std::optional<AnyElement> prepaint_drag_preview(App& app);

    std::unique_ptr<WindowInput> input_;
    std::unique_ptr<AnyView> root_;
    std::unique_ptr<AnyView> prompt_;
    std::unordered_set<EntityId> dirty_views_;
    std::unordered_set<EntityId> notified_;
    bool needs_present_ = false;
    Arena element_arena_;
    float scale_factor_;
    Size<Pixels> viewport_size_;
    Pixels rem_size_ = px(16);
    std::vector<Pixels> rem_size_overrides_;
    std::optional<layout::LayoutEngine> layout_engine_;
    std::vector<Point<Pixels>> element_offsets_;
    std::vector<TextStyleRefinement> text_styles_;
    std::shared_ptr<TextSystem> text_system_;
    std::unique_ptr<WindowTextSystem> window_text_system_;
    std::shared_ptr<PlatformAtlas> sprite_atlas_;
    std::shared_ptr<PlatformWindow> platform_window_;
    std::vector<std::move_only_function<void(Window&, App&)>> next_frame_callbacks_;
    InputRateTracker input_rate_tracker_{Instant{}};
    Point<Pixels> mouse_position_{};
    WindowAppearance appearance_ = WindowAppearance::Light;
    // Set by the constructors in window.cpp, as are the two frames: this header only declares the
    // enum and `Frame`, so that the files that include it need not read them.
    WindowVisibility visibility_;
    std::optional<DisplayId> display_id_;
    std::optional<std::string> title_;
    std::shared_ptr<std::atomic<bool>> a11y_active_ = std::make_shared<std::atomic<bool>>(false);
    SubscriberSet<NoKey, Observer, NoKeyHash> bounds_observers_;
    SubscriberSet<NoKey, Observer, NoKeyHash> appearance_observers_;
    SubscriberSet<NoKey, Observer, NoKeyHash> display_observers_;
    SubscriberSet<NoKey, Observer, NoKeyHash> activation_observers_;
    SubscriberSet<NoKey, Observer, NoKeyHash> platform_notice_observers_;
    SubscriberSet<NoKey, VisibilityObserver, NoKeyHash> visibility_observers_;
    // The dispatch tree of a window without an input half.
    std::unique_ptr<DispatchTree> own_dispatch_;
    std::unique_ptr<Frame> rendered_frame_;
    std::uint64_t frames_finished_ = 0;
    // Where the root's output lies in the frame on screen, and the first frame of the run of
    // frames that has copied it in place since (a caret's pulse between two keys).
    struct KeptRoot {
        std::uint64_t since = 0;
        PrepaintRange prepaint;
        PaintRange paint;
        int copies_in_place = 0;
    };
    KeptRoot kept_root_;
    // Made by the first paint under a live opacity; most windows never have one.
    std::unique_ptr<LiveOpacities> live_opacities_;
    std::unique_ptr<Frame> next_frame_;
    TooltipId tooltip_id_counter_ = 0;
};

}  // namespace vorn

#include "vorn/window/element_state.h"
