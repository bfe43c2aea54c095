/*
 * Puts a Sharing entity, a test window and a scripted service together so that tests can drive the
 * share link without a real network or display. Tests change the state through act(), follow() and
 * type(), wait with settle(), then look at state(), field() or the requests the service recorded.
 * SetUp must have run before any helper, since they dereference the optional window handle and
 * entity unchecked. TearDown lets go of the entity and the window before the app, and the app
 * before the base fixture.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "ui/init.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/sharing/sharing.h"

namespace workspace::sharing::testing {

// A `Sharing` over the stand-in, in a window of the test platform, with the web origin of a
// deployment whose sign-in page is on "https://share.example".
class SharingTest : public workspace::testing::SignedInTest {
protected:
    void SetUp() override
    {
        // The base class comes first: the runtime used below is its own. The context is then built
        // anew on a platform with the test fonts.
        SignedInTest::SetUp();
        // The popup shapes its texts with the carried faces.
        cx.emplace(vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf"));
        platform = std::make_shared<vorn::TestPlatformWindow>();
        handle = cx->update([&](vorn::App& app) {
            // The globals, theme and controls are in place before the window is added, so that
            // whatever is drawn in it can find them.
            app.set_global(api::GlobalRuntime{*runtime});
            theme::init(theme::ThemePreference::Light, app);
            ui::init(app);
            return vorn::add_test_window(app, platform);
        });
        sharing = cx->update([&](vorn::App& app) {
            return Sharing::create(connect(), *util::url::Url::parse("https://share.example"), app);
        });
    }
    void TearDown() override
    {
        sharing.reset();
        platform.reset();
        cx->release_app();
        // Lets work that the release set off finish while the base fixture still stands.
        cx->run_until_parked();
        SignedInTest::TearDown();
    }

    template <typename F>
    auto in_window(F&& f)
    {
        return cx->update_window(*handle, std::forward<F>(f));
    }
    // Runs `f(Sharing&, Context<Sharing>&)`, as a control of the popup would.
    template <typename F>
    void act(F&& f)
    {
        cx->update_entity(*sharing, [&](Sharing& s, vorn::Context<Sharing>& c) { f(s, c); });
    }
    // Refers to the live entity, so call it again after a change for a clear reading of the new
    // state.
    Sharing const& state() { return cx->update([&](vorn::App& app) -> Sharing const& { return app.read_entity(*sharing); }); }
    ui::text_field::TextField const& field()
    {
        auto const entity = state().password_field();
        return cx->update([&](vorn::App& app) -> ui::text_field::TextField const& { return app.read_entity(entity); });
    }
    // Replaces the whole text directly, with no key events: type("a") and then type("b") leaves
    // "b".
    void type(std::string_view text)
    {
        cx->update_entity(state().password_field(), [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& c) {
            f.set_text(text, c);
        });
    }
    void follow(std::string project)
    {
        act([&](Sharing& s, vorn::Context<Sharing>& c) { s.follow(project, c); });
    }
    // Waits until nothing is under way.
    void settle() { ASSERT_TRUE(run_until([&] { return !state().busy(); })); }

    // A followed project "p1" whose link the stand-in holds.
    void with_link(bool password_protected = false, std::uint64_t views = 0)
    {
        {
            // The inner scope releases the lock before follow(), because the service needs its
            // data to answer the read that settle() waits for.
            auto lock = service->lock();
            account_area().share_links["p1"] = standin::AccountArea::Json{
                {"share_token", "tok-1"}, {"view_count", views}, {"password_protected", password_protected}};
        }
        // Reads only the first time in a test: once "p1" is followed and freshly read, a second
        // call would find the link fresh and miss the new data.
        follow("p1");
        settle();
        ASSERT_NE(state().current(), nullptr);
    }
    // The path is given without the common prefix: "share-links/tok-1" finds requests to
    // "/api/v1/share-links/tok-1".
    std::vector<standin::RecordedRequest> sent(std::string_view method, std::string_view path) const
    {
        return service->requests_to(method, std::string("/api/v1/") + std::string(path));
    }
    // Matches the target and level exactly but only the start of the message, so the error text at
    // its end may vary.
    static bool logged_warning(std::string_view target, std::string_view starts)
    {
        auto const records = util::log::capture::records();
        return std::ranges::any_of(records, [&](auto const& r) {
            return r.target == target && r.level == util::log::Level::warn && r.message.starts_with(starts);
        });
    }

    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<Sharing>> sharing;
};

}  // namespace workspace::sharing::testing
