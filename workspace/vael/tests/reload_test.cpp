// The open page read again after the companion's run changed it on the service: only for an
// action the service carried out, and never at the cost of what the writer typed meanwhile.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "editor/agent/passages.h"
#include "editor/editor.h"
#include "testing/service/pages_area.h"
#include "workspace/vael/tests/companion_fixture.h"
#include "workspace/writing_view/writing_view.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::reload_tests {

using namespace std::chrono_literals;
namespace run = api::vael::run;

constexpr char const* page_id = "page-salt-road-1";

class VaelReloadTest : public fixture::CompanionTest {
protected:
    std::size_t reads() { return service->requests_to("GET", fmt::format("/api/v1/pages/{}/content", page_id)).size(); }

    // The service's copy of the open page changes, as the companion's own action would change it.
    void change_on_service(std::string_view text)
    {
        auto lock = service->lock();
        auto& stored = service->area<standin::PagesArea>().library().contents[page_id];
        stored.text = fmt::format(
            R"({{"content":{{"type":"doc","content":[{{"type":"paragraph","content":[{{"type":"text","text":"{}"}}]}}]}}}})", text);
        ++stored.revision;
    }

    // A receipt of an action with the given executor that changed the open page.
    void receipt_for(run::Executor executor)
    {
        cx->update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& c) {
            VaelTestView::of(v).turn.emplace("t1", api::vael::SubmissionMode::act);
            run::Action action;
            action.id = api::vael::ActionId{"a1"};
            action.executor = executor;
            action.command = api::vael::command::Command::bare(api::vael::command::Kind::observe);
            VaelTestView::of(v).turn->actions.push_back(std::move(action));
            run::Receipt receipt{api::vael::ActionId{"a1"}, run::Outcome::succeeded, run::ActionResult::nothing("Done.")};
            receipt.result.stage = run::Stage::applied;
            receipt.result.page_id = page_id;
            v.refresh_for({std::move(receipt)}, c);
        });
    }

    std::optional<std::string> shown_text()
    {
        return read([](Workspace const& w, vorn::App& app) -> std::optional<std::string> {
            auto page = w.vael_page(app);
            if (!page) {
                return std::nullopt;
            }
            return editor::agent::text_content(page->editor.read(app).document().root());
        });
    }

    writing_view::WritingView const& view()
    {
        auto const entity = *read([](Workspace const& w, vorn::App&) { return w.open_view(); });
        return cx->read_entity(entity, [](writing_view::WritingView const& v, vorn::App&) -> writing_view::WritingView const& { return v; });
    }
};

TEST_F(VaelReloadTest, OnlyAChangeMadeOnTheServiceReadsThePageAgain)
{
    open_on_page();
    run_for(100ms);
    change_on_service("The service rewrote this page.");
    auto const before = reads();

    // The open editor made a client-side change itself: reading the page again would undo nothing
    // and cost a request.
    receipt_for(run::Executor::client);
    run_for(200ms);
    EXPECT_EQ(reads(), before);
    EXPECT_NE(shown_text(), "The service rewrote this page.");

    receipt_for(run::Executor::application);
    ASSERT_TRUE(run_until([&] { return shown_text() == "The service rewrote this page."; }));
    EXPECT_EQ(reads(), before + 1);
}

TEST_F(VaelReloadTest, WhatTheWriterTypedIsKeptWhenThePageIsReadAgain)
{
    open_on_page();
    run_for(100ms);
    auto const editor = *read([](Workspace const& w, vorn::App& app) { return w.vael_editor(app); });
    in_window([&](vorn::Window& window, vorn::App& app) {
        app.update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& c) {
            auto const end = e.last_text_position();
            e.insert(end, end, " Typed before the save.", window, c);
        });
        return 0;
    });
    change_on_service("The service rewrote this page.");
    receipt_for(run::Executor::application);
    // The unsaved words rest on the older revision: loading weighs them against the service's and
    // offers both, instead of showing the fresh page over them.
    ASSERT_TRUE(run_until([&] { return std::holds_alternative<writing_view::Recovery>(view().content()); }));
}

}  // namespace workspace::vael::reload_tests
