// Focus listeners of entity views.

#include "ui/focus_events.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ui/tests/kit_fixture.h"

namespace ui::focus_events {
namespace {

// Three focusable parts: `inner` inside `outer`, and `other` beside them.
struct Field {
    vorn::FocusHandle outer;
    vorn::FocusHandle inner;
    vorn::FocusHandle other;
};

// Listens to `outer`'s focus, blur and focus-out on behalf of a `Field` entity and logs what ran.
// The subscriptions are the fixture's, so they outlive the entity when a test drops it.
struct Shared {
    std::shared_ptr<std::optional<Field>> parts = std::make_shared<std::optional<Field>>();
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

// `Shared` comes first so that the screen's builder can hold the parts.
struct FocusFixture : Shared, testing::KitFixture {
    std::optional<vorn::Entity<Field>> field;
    std::vector<vorn::Subscription> subscriptions;

    FocusFixture()
        : KitFixture([parts = parts](vorn::Window&, vorn::App&) {
              if (!*parts) {
                  return vorn::into_any_element(testing::page());
              }
              Field const& p = **parts;
              return vorn::into_any_element(
                  testing::page()
                      .child(vorn::div().track_focus(p.outer).child(vorn::div().track_focus(p.inner)))
                      .child(vorn::div().track_focus(p.other)));
          })
    {
        field = cx.new_entity<Field>([&](vorn::Context<Field>& cx) {
            parts->emplace(Field{cx->focus_handle(), cx->focus_handle(), cx->focus_handle()});
            return **parts;
        });
        with_window([&](vorn::Window& window, vorn::App& app) {
            field->update(app, [&](Field& f, vorn::Context<Field>& cx) {
                auto record = [log = log](std::string what) {
                    return [log, what](Field&, vorn::Window&, vorn::Context<Field>&) { log->push_back(what); };
                };
                subscriptions.push_back(after_focus(f.outer, window, cx, record("focus")));
                subscriptions.push_back(after_blur(f.outer, window, cx, record("blur")));
                subscriptions.push_back(after_focus_out(f.outer, window, cx, record("out")));
            });
        });
        cx.run_until_parked();
        draw();
    }

    void focus(vorn::FocusHandle Field::*which)
    {
        with_window([&](vorn::Window& window, vorn::App& app) { window.input()->focus((**parts).*which, app); });
        draw();
        cx.run_until_parked();
    }
    std::vector<std::string> heard() { return std::exchange(*log, {}); }
};

TEST(FocusEvents, EachRunsForItsOwnChangeOnlyAndBlurNotWhenFocusReturns)
{
    FocusFixture f;
    struct Step {
        vorn::FocusHandle Field::*focus;
        std::vector<std::string> heard;
    } const steps[] = {
        {&Field::outer, {"focus"}},
        // Into its own subtree: the handle itself is blurred, but focus has not left it.
        {&Field::inner, {"blur"}},
        // Focus comes back to it: a focus, and no blur.
        {&Field::outer, {"focus"}},
        {&Field::other, {"blur", "out"}},
        {&Field::other, {}},
        {&Field::inner, {}},
        {&Field::other, {"out"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        f.focus(steps[i].focus);
        EXPECT_EQ(f.heard(), steps[i].heard) << "step " << i;
    }
}

TEST(FocusEvents, AnInactiveWindowBlursAndItsReturnOnlyFocuses)
{
    FocusFixture f;
    f.focus(&Field::outer);
    f.heard();
    f.platform->simulate_active_status_change(false);
    f.draw();
    f.cx.run_until_parked();
    EXPECT_EQ(f.heard(), (std::vector<std::string>{"blur", "out"}));
    f.platform->simulate_active_status_change(true);
    f.draw();
    f.cx.run_until_parked();
    EXPECT_EQ(f.heard(), std::vector<std::string>{"focus"});
}

TEST(FocusEvents, TheBodyRunsAfterTheUpdateThatChangedFocusAndNotOnceItsEntityIsGone)
{
    FocusFixture f;
    bool ran_within_frame = true;
    f.with_window([&](vorn::Window& window, vorn::App& app) {
        window.input()->focus((*f.parts)->outer, app);
        window.draw_and_present(app);
        ran_within_frame = !f.log->empty();
    });
    EXPECT_FALSE(ran_within_frame);
    f.cx.run_until_parked();
    EXPECT_EQ(f.heard(), std::vector<std::string>{"focus"});

    f.field.reset();
    f.cx.run_until_parked();
    f.focus(&Field::other);
    f.focus(&Field::outer);
    EXPECT_TRUE(f.heard().empty());
}

}  // namespace
}  // namespace ui::focus_events
