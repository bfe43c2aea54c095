// The transfer guard's notice.

#include <gtest/gtest.h>

#include "workspace/commands/tests/commands_fixture.h"
#include "workspace/commands/transfer_guard.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using commands::transfers::TransferRequest;
using testing::CommandsTest;

class TransferGuardTest : public CommandsTest {
protected:
    // Goes through the workspace's own method, so the verdict, the notice flag and the focus
    // change are tested together.
    void guard(TransferRequest request)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.guard_transfer(request, window, c); });
    }
    bool notice() { return read([](Workspace const& w, vorn::App& app) { return w.transfer_notice_shown(app); }); }
    std::optional<vorn::FocusId> focused()
    {
        return in_window([](vorn::Window& w, vorn::App&) { return w.focused(); });
    }
    vorn::FocusId own_focus()
    {
        return read([](Workspace const& w, vorn::App&) { return w.focus_handle().id(); });
    }
    // Counts the requests the service received so far, so a test can compare the count before and
    // after a step.
    std::size_t availability_reads() const { return service->requests_to("GET", "/api/v1/document-transfers/capabilities").size(); }
    void close(bool read_again)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.close_transfer_notice(read_again, window, c); });
    }
};

// Until an availability read has answered, the guard refuses before it looks at the kind of
// request, so an import and an export must behave alike here.
TEST_F(TransferGuardTest, UnknownAvailabilityShowsTheNoticeAndStartsNothing)
{
    open_read();
    for (auto const& request : {TransferRequest{TransferRequest::Import{std::nullopt}}, TransferRequest{TransferRequest::Export{"project-letters"}}}) {
        // Taken before the guard runs, so the comparison at the end covers both showing the notice
        // and closing it.
        auto const reads = availability_reads();
        guard(request);
        EXPECT_TRUE(notice());
        EXPECT_NE(focused(), std::optional(own_focus())) << "the notice holds the focus";
        // Closing it asks nothing of the service.
        close(false);
        EXPECT_FALSE(notice());
        EXPECT_EQ(focused(), std::optional(own_focus()));
        // A read started by mistake would need time to reach the service. Without this wait the
        // counts would match even then.
        run_for(20ms);
        EXPECT_EQ(availability_reads(), reads);
    }
}

TEST_F(TransferGuardTest, TryAgainClosesTheNoticeAndReadsTheAvailabilityOnly)
{
    open_read();
    guard({TransferRequest::Export{"project-letters"}});
    // True is what the "Try again" button passes.
    close(true);
    EXPECT_FALSE(notice()) << "closed at once, before the answer";
    EXPECT_EQ(focused(), std::optional(own_focus()));
    ASSERT_TRUE(run_until([&] { return availability_reads() == 1; }));
    // A request received is not yet an answer stored. Guarding again before the answer is in would
    // only bring the notice back.
    ASSERT_TRUE(run_until([&] { return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).availability().available.has_value(); }); }));
    // The refused request is not kept anywhere, so after a retry the writer has to ask for the
    // export again.
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/projects/project-letters/document-exports").empty()) << "the export is not started by it";

    // Known to be available now: the dialog asked for opens instead, and holds the focus.
    guard({TransferRequest::Import{std::nullopt}});
    EXPECT_FALSE(notice());
    EXPECT_TRUE(read([](Workspace const& w, vorn::App&) { return w.import_dialog() != nullptr; }));
    EXPECT_NE(focused(), std::optional(own_focus()));
}

}  // namespace
}  // namespace workspace
