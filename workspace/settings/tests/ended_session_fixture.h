#pragma once

#include "workspace/sidebars/tests/pane_fixture.h"

namespace workspace::testing {

// A workspace whose session can no longer be refreshed, drawn whole: every request of the settings
// finds it ended.
class EndedSessionTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
        {
            auto lock = service->lock();
            area().refresh_tokens.clear();
        }
        open(connection::Connection(api::Client::create(*http, *api::Url::parse(service->https_base())).value(),
                                    auth::SignedIn::kept(*firebase, {session.user_id, std::nullopt, session.refresh_token}),
                                    std::nullopt));
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render(window, c); }, true);
    }
};

}  // namespace workspace::testing
