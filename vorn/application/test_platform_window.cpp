// The test platform's window, whose callbacks and frames the tests drive by hand.

#include "vorn/application/test_platform_window.h"

#include "vorn/app/app.h"
#include "vorn/scene/scene.h"
#include "vorn/window/window.h"

namespace vorn {

namespace {

// Tiles of the test window's atlas are placed and counted, never uploaded anywhere.
class NoGpuTexture final : public AtlasGpuTexture {
public:
    void upload(Bounds<DevicePixels>, std::span<std::uint8_t const>) override {}
    void grow(DevicePixels) override {}
};

class NoGpu final : public AtlasGpu {
public:
    std::shared_ptr<AtlasGpuTexture> create_texture(AtlasTextureKind, Size<DevicePixels>) override
    {
        // Kind and size are ignored because the texture holds no pixels. It must still be a real
        // object, not null, so the atlas has something to call `upload` and `grow` on.
        return std::make_shared<NoGpuTexture>();
    }
};


}  // namespace

// The atlas's own code runs as usual, and only the device beneath it is replaced, so tests need no
// graphics hardware.
TestPlatformWindow::TestPlatformWindow() : atlas_(std::make_unique<Atlas>(std::make_shared<NoGpu>())) {}

TestPlatformWindow::~TestPlatformWindow() = default;

void TestPlatformWindow::draw(Scene const& scene)
{
    ++draws;
    // The scene is only borrowed for this call, so a number is taken from it and no reference is
    // kept. Each draw overwrites the number of the one before.
    last_scene_primitives = scene.primitive_count();
}

std::optional<PromptReceiver> TestPlatformWindow::prompt(PromptLevel level, util::SharedString const& message,
                                                         std::optional<util::SharedString> const& detail,
                                                         std::vector<PromptButton> const& buttons)
{
    // The empty result tells the caller that there is no native prompt. Nothing is recorded in
    // this case, so `asked_prompts` lists only prompts that can be answered.
    if (!answers_prompts) {
        return std::nullopt;
    }
    auto [sender, receiver] = oneshot<std::size_t>();
    // The sender stays in the record, so the caller's receiver waits until the test answers.
    // Erasing the record drops the sender and ends the wait without an answer.
    asked_prompts.push_back({level, message, detail, buttons, std::move(sender)});
    // The move is needed: `receiver` is a structured binding, which a return statement does not
    // move from by itself.
    return std::move(receiver);
}

void TestPlatformWindow::a11y_init(A11yAdapter::Activation activation, A11yAdapter::ActionHandler action,
                                   std::move_only_function<void()> deactivation)
{
    a11y_activation_ = std::move(activation);
    a11y_action_ = std::move(action);
    a11y_deactivation_ = std::move(deactivation);
}

bool TestPlatformWindow::simulate_request_frame(RequestFrameOptions options) { return request_frame_(options); }

void TestPlatformWindow::simulate_resize(Size<Pixels> new_size, float scale_factor)
{
    // The new size and scale are stored before the callback runs, so a window that asks for
    // `scale_factor` inside it gets the new value. `frame` is left alone, and `bounds` keeps
    // answering it where it is set.
    size = new_size;
    scale = scale_factor;
    resize_(new_size, scale_factor);
}

// Runs the callback at once, not through the dispatcher, so the window must have registered it
// beforehand. This holds for the other direct calls here too.
void TestPlatformWindow::simulate_moved() { moved_(); }
void TestPlatformWindow::simulate_display_changed() { display_changed_(); }
void TestPlatformWindow::simulate_appearance_changed() { appearance_changed_(); }

void TestPlatformWindow::simulate_active_status_change(bool is_active)
{
    // Stored first for the same reason as in a resize. The callback runs even if the value is
    // unchanged.
    active = is_active;
    active_status_(is_active);
}

void TestPlatformWindow::simulate_visibility_change(WindowVisibility visibility)
{
    window_visibility = visibility;
    visibility_change_(visibility);
}

void TestPlatformWindow::simulate_hover_status_change(bool is_hovered)
{
    hovered = is_hovered;
    hover_(is_hovered);
}

void TestPlatformWindow::simulate_needs_redraw() { needs_redraw_(); }
void TestPlatformWindow::simulate_platform_notice() { notice_(); }
DispatchEventResult TestPlatformWindow::simulate_input(PlatformInput input) { return input_(std::move(input)); }
std::optional<WindowControlArea> TestPlatformWindow::simulate_hit_test_window_control() { return hit_test_(); }
// Does not consult the should-close callback; a test of that question calls
// `simulate_should_close` first.
void TestPlatformWindow::simulate_close() { close_(); }
// The tree is only returned, not added to `a11y_updates`, so `a11y_tree` does not take it into
// account.
std::optional<A11yTreeUpdate> TestPlatformWindow::simulate_a11y_activation() { return a11y_activation_(); }
void TestPlatformWindow::simulate_a11y_deactivation() { a11y_deactivation_(); }
void TestPlatformWindow::simulate_a11y_action(A11yActionRequest request) { a11y_action_(std::move(request)); }

AnyWindowHandle add_test_window(App& app, std::shared_ptr<TestPlatformWindow> platform)
{
    return app.add_window(TypeId::of<Window>(), [&](AnyWindowHandle handle, App& app) {
        // The captures are references to this function's parameters and `platform` is moved out,
        // so the builder may run only once and only during this call. A test keeps its own copy of
        // the pointer to drive the window.
        return std::make_unique<Window>(handle, app, std::shared_ptr<PlatformWindow>(std::move(platform)));
    });
}

std::optional<A11yTree> TestPlatformWindow::a11y_tree() const
{
    if (a11y_updates.empty()) {
        return std::nullopt;
    }
    auto tree = A11yTree::from(a11y_updates.front());
    // Each call replays the whole history: of three updates, the first makes the tree and the
    // other two are applied to it in order. If no tree could be made from the first, the loop is
    // skipped and the result is empty.
    for (std::size_t i = 1; tree && i < a11y_updates.size(); ++i) {
        (void)tree->apply(a11y_updates[i]);
    }
    return tree;
}

std::optional<A11yNode> TestPlatformWindow::a11y_node_with_role(A11yRole role) const
{
    auto const tree = a11y_tree();
    // The 0 is only a filler for when there is no tree; the loop tests `tree` first and never
    // looks it up.
    std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
    while (tree && !todo.empty()) {
        auto const* node = tree->node(todo.back());
        todo.pop_back();
        if (node && node->role == role) {
            // Returned as a copy, because the node belongs to the local tree, which ends with this
            // call.
            return *node;
        }
        // An id without a node is skipped, and the search goes on with the rest.
        if (node) {
            // Ids are taken from the back, so with children 2 and 3, node 3 and everything below
            // it are searched before node 2.
            todo.insert(todo.end(), node->children.begin(), node->children.end());
        }
    }
    return std::nullopt;
}

}  // namespace vorn
