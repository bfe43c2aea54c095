#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "api/bridge/on_main.h"
#include "auth/tests/support.h"
#include "testing/service/account_area.h"
#include "testing/service/image_host_area.h"
#include "util/log_capture.h"
#include "vorn/application/test_app_context.h"
#include "connection/connection.h"

namespace workspace::testing {

// The stand-in with its identity service, a writer signed in to it and an application whose I/O
// runtime is the fixture's, as a workspace has them.
class SignedInTest : public auth::testing_support::Identity {
protected:
    void SetUp() override
    {
        Identity::SetUp();
        cx.emplace();
        cx->update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*runtime}); });
    }

    void TearDown() override
    {
        cx.reset();
        Identity::TearDown();
    }

    // The writer's connection; with `email`, the session holds that address instead of the one
    // the identity service gave.
    connection::Connection connect(std::optional<std::optional<std::string>> email = std::nullopt) const
    {
        auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
        auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        auto signed_in = email ? auth::SignedIn::kept(*firebase, {session.user_id, *email, session.refresh_token})
                               : auth::SignedIn::create(*firebase, std::move(session));
        return connection::Connection(std::move(client), std::move(signed_in), std::nullopt);
    }

    template <typename P>
    bool run_until(P done, int turns = 10000)
    {
        return cx->run_until(done, turns);
    }

    // Lets the main thread run for `period`, for what must not happen.
    void run_for(std::chrono::milliseconds period)
    {
        auto const until = std::chrono::steady_clock::now() + period;
        (void)run_until([&] { return std::chrono::steady_clock::now() >= until; });
    }

    standin::AccountArea& account_area() { return service->area<standin::AccountArea>(); }
    standin::ImageHostArea& images() { return service->area<standin::ImageHostArea>(); }

    // A preferences document holding `value` under "aiSettings", or no such key for none.
    void set_ai_settings(std::optional<standin::AccountArea::Json> value)
    {
        auto ui_state = standin::AccountArea::Json::object();
        if (value) {
            ui_state["aiSettings"] = std::move(*value);
        }
        auto lock = service->lock();
        account_area().preferences = standin::AccountArea::Json{{"revision", 3}, {"ui_state", std::move(ui_state)}};
    }

    void set_profile(std::string full_name, std::string preferred_name)
    {
        auto lock = service->lock();
        account_area().profile = standin::AccountArea::Json{{"full_name", std::move(full_name)}, {"preferred_name", std::move(preferred_name)}};
    }

    // Whether a record with this target, level and message was logged since the test began.
    static bool logged(std::string_view target, util::log::Level level, std::string_view message)
    {
        for (auto const& record : util::log::capture::records()) {
            if (record.target == target && record.level == level && record.message == message) {
                return true;
            }
        }
        return false;
    }

    std::optional<vorn::TestAppContext> cx;
};

}  // namespace workspace::testing
