#pragma once

#include <chrono>

#include "workspace/commands/tests/commands_fixture.h"

namespace workspace::transfers::testing {

// A workspace whose library has been read and whose service offers document transfers, with the
// waits of the transfers (following delays, the uploaded tick, the listing) run on the fake clock.
class TransfersTest : public workspace::testing::CommandsTest {
protected:
    void open_available()
    {
        open_read();
        update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) { w.read_transfer_availability(c); });
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).available(); });
        }));
    }

    // Runs until `done`, moving the fake clock on a second whenever the main thread has nothing
    // left to do, so that what waits on a timer goes on.
    template <typename P>
    bool run_with_clock(P done)
    {
        for (int second = 0; second < 60; ++second) {
            if (run_until(done, 300)) {
                return true;
            }
            cx->advance_clock(std::chrono::seconds(1));
        }
        return done();
    }

    bool dialog_open()
    {
        return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).dialog_open; });
    }
};

}  // namespace workspace::transfers::testing
