// What the assistant records for an applied edit.

#include "assist/assistant.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "realtime/tests/fake_link.h"
#include "runtime/clock.h"
#include "vorn/app/context.h"
#include "vorn/application/test_app_context.h"

namespace assist {
namespace {

using host::AppliedKind;
using host::HostRequest;

// Nothing here sends on the channel, so its task is never started and its clock never asked.
struct IdleClock final : runtime::Clock {
    runtime::Instant now() const override { return {}; }
    // A posted function is dropped without being run, so a test that needs the channel to move
    // cannot use this clock.
    void post(std::move_only_function<void()>) override {}
    void post_at(runtime::Instant, std::move_only_function<void()>) override {}
};

// An assistant of one page over a host whose requests the test collects.
struct Recording {
    // Declared first so that it is destroyed last: the subscription and the assistant refer to
    // entities of this application and must go before it.
    vorn::TestAppContext cx;
    std::shared_ptr<std::vector<HostRequest>> requests = std::make_shared<std::vector<HostRequest>>();
    std::optional<Assistant> assistant;
    vorn::Subscription subscription;

    Recording()
    {
        // Only the channel's handle is taken from `started`; its task is dropped unrun when the
        // constructor ends.
        auto started = realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(),
                                                  std::make_shared<IdleClock>(), 1);
        auto host = cx.new_entity<host::AssistHost>([](auto&) { return host::AssistHost{}; });
        auto memory = cx.new_entity<AssistMemory>([](auto&) { return AssistMemory{}; });
        auto ratings = cx.new_entity<ratings::ResultRatings>([](auto&) { return ratings::ResultRatings{}; });
        assistant.emplace(Assistant{"project-1", "page-1", std::move(started.realtime), host, 3, memory.downgrade(), ratings});
        // Subscribed before a test body runs, so no request is missed, and kept as a member so
        // that it lasts as long as the test.
        subscription = cx.update([&](vorn::App& app) {
            return app.subscribe<HostRequest>(host, [requests = requests](auto, HostRequest const& request, vorn::App&) {
                requests->push_back(request);
            });
        });
    }
};

TEST(Assistant, RecordReportsAnAppliedEditToTheHostAndAnEmptyTextNothing)
{
    Recording r;
    r.cx.update([&](vorn::App& app) {
        // The new text is empty although old words were replaced, so nothing is reported. The
        // reverse, new text with no old words, is reported by the third call.
        r.assistant->clone().record(AppliedKind::Rewrite, std::nullopt, "", "the old words", app);
        r.assistant->record(AppliedKind::CheckFix, std::nullopt, "fixed", "fixd", app);
        r.assistant->clone().record(AppliedKind::Continuation, "model-a", "and then the rain", "", app);
    });
    // The requests reach the subscriber while the application runs, so they are counted after
    // this.
    r.cx.run_until_parked();
    ASSERT_EQ(r.requests->size(), 2u);
    // The record lists new text, old text, model and then kind, while `record()` takes the kind
    // and model first.
    EXPECT_EQ((*r.requests)[0], HostRequest(host::requests::Record{{"project-1", "page-1", "fixed", "fixd", std::nullopt,
                                                                     AppliedKind::CheckFix}}));
    EXPECT_EQ((*r.requests)[1], HostRequest(host::requests::Record{{"project-1", "page-1", "and then the rain", "",
                                                                     "model-a", AppliedKind::Continuation}}));
}

}  // namespace
}  // namespace assist
