// A prompt with nothing to show it.

#include <gtest/gtest.h>

#include "vorn/window/prompts.h"
#include "vorn/window/tests/platform_window_fixture.h"

namespace vorn {
namespace {

// Asks for a prompt in a window that has neither a native prompt nor a fallback builder, and
// checks that the receiver still completes, without an answer, and that no prompt is left showing.
TEST(Prompts, WithoutANativePromptOrAFallbackThePromptFailsUnshown)
{
    testing::PlatformWindowFixture f;
    f.cx.update([](App& app) { set_fallback_prompt_builder(app, nullptr); });
    PromptReceiver receiver = f.window([](Window& w, App& app) {
        util::SharedString const answers[] = {"OK"};
        return w.prompt(PromptLevel::Info, "Saved.", std::nullopt, answers, app);
    });
    // The outer optional stays empty while the wait is pending; the inner one is empty when no
    // answer was chosen.
    std::optional<std::optional<std::size_t>> outcome;
    f.cx.update([&](App& app) {
        app.spawn([&outcome, receiver = std::move(receiver)](AsyncApp) mutable -> Task<void> {
            outcome = co_await receiver;
        }).detach();
    });
    f.cx.run_until_parked();
    EXPECT_EQ(outcome, std::optional<std::optional<std::size_t>>(std::in_place, std::nullopt));
    EXPECT_FALSE(f.window([](Window& w, App&) { return w.prompt_shown(); }));
}

}  // namespace
}  // namespace vorn
