#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "vorn/a11y/a11y_tree.h"
#include "vorn/base/window_handle.h"
#include "vorn/platform/platform_window.h"
#include "vorn/scene/atlas.h"
#include "vorn/window_input/test_platform_window_input.h"

namespace vorn {

// The platform window of window tests. It keeps the callbacks the window registered, which the
// test calls as the operating system would; frames are drawn only when the test asks for one
// (`simulate_request_frame`), and `request_frame` and the waker only count.
class TestPlatformWindow final : public RecordingPlatformWindowInput<PlatformWindow> {
public:
    TestPlatformWindow();
    ~TestPlatformWindow() override;

    void on_close(std::move_only_function<void()> callback) override { close_ = std::move(callback); }
    void on_should_close(std::move_only_function<bool()> callback) override { should_close_ = std::move(callback); }
    void set_title(std::string_view title) override { native_title = std::string(title); }
    void on_request_frame(std::move_only_function<bool(RequestFrameOptions)> callback) override
    {
        request_frame_ = std::move(callback);
    }
    void on_resize(std::move_only_function<void(Size<Pixels>, float)> callback) override { resize_ = std::move(callback); }
    void on_moved(std::move_only_function<void()> callback) override { moved_ = std::move(callback); }
    void on_display_changed(std::move_only_function<void()> callback) override { display_changed_ = std::move(callback); }
    void on_appearance_changed(std::move_only_function<void()> callback) override
    {
        appearance_changed_ = std::move(callback);
    }
    void on_active_status_change(std::move_only_function<void(bool)> callback) override
    {
        active_status_ = std::move(callback);
    }
    void on_visibility_change(std::move_only_function<void(WindowVisibility)> callback) override
    {
        visibility_change_ = std::move(callback);
    }
    void on_hover_status_change(std::move_only_function<void(bool)> callback) override { hover_ = std::move(callback); }
    void on_input(std::move_only_function<DispatchEventResult(PlatformInput)> callback) override
    {
        input_ = std::move(callback);
    }
    void on_needs_redraw(std::move_only_function<void()> callback) override { needs_redraw_ = std::move(callback); }
    void on_insets_changed(std::move_only_function<void(WindowInsets)> callback) override
    {
        insets_ = std::move(callback);
    }
    void on_platform_notice(std::move_only_function<void()> callback) override { notice_ = std::move(callback); }
    void on_hit_test_window_control(std::move_only_function<std::optional<WindowControlArea>()> callback) override
    {
        hit_test_ = std::move(callback);
    }

    std::optional<std::function<void()>> frame_request_waker() override
    {
        return std::function<void()>([wakes = wakes_] { ++*wakes; });
    }
    void draw(Scene const& scene) override;
    PlatformAtlas& sprite_atlas() override { return *atlas_; }

    std::shared_ptr<PlatformDisplay> display() override { return display_; }
    Point<Pixels> mouse_position() override { return mouse; }
    float scale_factor() override { return scale; }
    WindowAppearance appearance() override { return window_appearance; }
    bool is_active() override { return active; }
    bool is_hovered() override { return hovered; }
    WindowVisibility visibility() override { return window_visibility; }
    WindowBackgroundAppearance background_appearance() override { return background; }
    void set_background_appearance(WindowBackgroundAppearance appearance) override { background = appearance; }

    // Scripted native prompts: while `answers_prompts` is set, a prompt is recorded with the sender
    // of its answer, which the test answers or drops; otherwise the platform has none.
    struct AskedPrompt {
        PromptLevel level;
        util::SharedString message;
        std::optional<util::SharedString> detail;
        std::vector<PromptButton> buttons;
        OneshotSender<std::size_t> answer;
    };
    std::optional<PromptReceiver> prompt(PromptLevel level, util::SharedString const& message,
                                         std::optional<util::SharedString> const& detail,
                                         std::vector<PromptButton> const& buttons) override;
    bool answers_prompts = false;
    std::vector<AskedPrompt> asked_prompts;

    void a11y_init(A11yAdapter::Activation activation, A11yAdapter::ActionHandler action,
                   std::move_only_function<void()> deactivation) override;
    void a11y_tree_update(A11yTreeUpdate update) override { a11y_updates.push_back(std::move(update)); }
    // The tree assistive technology holds after every update so far, built as a screen reader
    // builds it; none before the first update.
    std::optional<A11yTree> a11y_tree() const;
    // The first node of `role` in that tree, depth first.
    std::optional<A11yNode> a11y_node_with_role(A11yRole role) const;

    // Where the window is on its display: the bounds it was opened with, else the origin.
    Bounds<Pixels> bounds() override { return frame.value_or(Bounds<Pixels>{{}, content_size()}); }
    std::optional<Bounds<Pixels>> frame;

    // The alert sounds, counted.
    void play_system_bell() override { ++bells; }
    std::size_t bells = 0;

    // The desktop requests a new window gets, recorded.
    void zoom() override { ++zooms; }
    void toggle_fullscreen() override { ++fullscreen_toggles; }
    void start_window_move() override { ++window_moves; }
    void titlebar_double_click(bool, bool) override { ++titlebar_double_clicks; }
    void set_app_id(std::string_view id) override { app_id = std::string(id); }
    util::Result<void> map_window() override
    {
        if (map_failure) {
            return std::unexpected(*std::exchange(map_failure, std::nullopt));
        }
        mapped = true;
        return {};
    }
    int zooms = 0;
    int fullscreen_toggles = 0;
    int window_moves = 0;
    int titlebar_double_clicks = 0;
    std::optional<std::string> app_id;
    std::optional<std::string> native_title;
    bool mapped = false;
    std::optional<util::Error> map_failure;

    // ---- what tests drive ----
    void set_display(std::shared_ptr<PlatformDisplay> display) { display_ = std::move(display); }
    // Answers what the window answers: whether it still has something to draw.
    bool simulate_request_frame(RequestFrameOptions options = {});
    void simulate_resize(Size<Pixels> size, float scale_factor);
    void simulate_moved();
    void simulate_display_changed();
    void simulate_appearance_changed();
    void simulate_active_status_change(bool is_active);
    void simulate_visibility_change(WindowVisibility visibility);
    void simulate_hover_status_change(bool is_hovered);
    void simulate_needs_redraw();
    void simulate_platform_notice();
    DispatchEventResult simulate_input(PlatformInput input);
    std::optional<WindowControlArea> simulate_hit_test_window_control();
    void simulate_close();
    // What the should-close callback answers (true without one, as a desktop closes such a window).
    bool simulate_should_close() { return should_close_ ? should_close_() : true; }
    // Assistive technology: activation answers the initial tree; requests go to the action callback.
    std::optional<A11yTreeUpdate> simulate_a11y_activation();
    void simulate_a11y_deactivation();
    void simulate_a11y_action(A11yActionRequest request);

    // How many times the waker was called.
    int wakes() const { return *wakes_; }
    // The scenes drawn: how many and the number of primitives in the last one.
    int draws = 0;
    std::size_t last_scene_primitives = 0;
    std::vector<A11yTreeUpdate> a11y_updates;

    Point<Pixels> mouse{};
    float scale = 1.0f;
    WindowAppearance window_appearance = WindowAppearance::Light;
    bool active = true;
    bool hovered = false;
    WindowVisibility window_visibility = WindowVisibility::Visible;
    WindowBackgroundAppearance background = WindowBackgroundAppearance::Opaque;

private:
    std::shared_ptr<int> wakes_ = std::make_shared<int>(0);
    std::unique_ptr<PlatformAtlas> atlas_;
    std::shared_ptr<PlatformDisplay> display_;
    std::move_only_function<void()> close_;
    std::move_only_function<bool()> should_close_;
    std::move_only_function<bool(RequestFrameOptions)> request_frame_;
    std::move_only_function<void(Size<Pixels>, float)> resize_;
    std::move_only_function<void()> moved_;
    std::move_only_function<void()> display_changed_;
    std::move_only_function<void()> appearance_changed_;
    std::move_only_function<void(bool)> active_status_;
    std::move_only_function<void(WindowVisibility)> visibility_change_;
    std::move_only_function<void(bool)> hover_;
    std::move_only_function<DispatchEventResult(PlatformInput)> input_;
    std::move_only_function<void()> needs_redraw_;
    std::move_only_function<void(WindowInsets)> insets_;
    std::move_only_function<void()> notice_;
    std::move_only_function<std::optional<WindowControlArea>()> hit_test_;
    A11yAdapter::Activation a11y_activation_;
    A11yAdapter::ActionHandler a11y_action_;
    std::move_only_function<void()> a11y_deactivation_;
};

class App;

// Adds a window to the application drawn through `platform`, made as the platform's own windows
// are, so it shapes with the application's text system.
AnyWindowHandle add_test_window(App& app, std::shared_ptr<TestPlatformWindow> platform);

}  // namespace vorn
