// The trace drawn: when it shows and opens, the header's border, its rows' accessible names, and
// clicks that reach the panel, the report and the source without reaching the message around them.

#include <gtest/gtest.h>

#include "ui/init.h"
#include "ui/tests/kit_fixture.h"
#include "vorn/a11y/a11y_tree.h"
#include "vorn/application/test_platform.h"
#include "workspace/chat/reasoning/view.h"

namespace workspace::chat::reasoning::view {
namespace {

using api::chat_agents::AgentStatus;
using api::chat_agents::ChatAgent;
using vorn::point;
using vorn::px;

// Draws one trace inside a clickable message and checks it through the accessibility tree and the
// calls it records. The state below is shared: each draw reads the trace from it, and the
// callbacks write toggles, report files and message clicks back to it. A test fills in a start
// state, builds the fixture, which draws once, then finds nodes by label and clicks their centres.
// A change made to the state afterwards shows only after another draw.
struct Shown {
    Reasoning reasoning;
    std::optional<std::size_t> message;
    bool answered = false;
    bool streaming = false;
    bool drawn = false;
    std::vector<std::pair<std::optional<std::size_t>, TraceFold>> toggles;
    std::vector<std::string> reports;
    int message_clicks = 0;
};

// The state is declared before the window fixture because members are built in that order and the
// draw callback captures the state.
struct TraceFixture {
    std::shared_ptr<Shown> shown;
    ui::testing::KitFixture f;

    // Takes the start state by value, so the same one can be handed to several fixtures without
    // their clicks mixing.
    explicit TraceFixture(Shown start)
        : shown(std::make_shared<Shown>(std::move(start))),
          f([s = shown](vorn::Window& window, vorn::App& app) {
              // The callbacks hold the shared state by value, so it stays alive as long as a drawn
              // element can still call them. They only record; none of them changes the trace.
              auto actions = std::make_shared<TraceActions>(TraceActions{
                  [s](std::optional<std::size_t> message, TraceFold fold, vorn::Window&, vorn::App&) { s->toggles.emplace_back(message, fold); },
                  [s](std::string const& file, vorn::Window&, vorn::App&) { s->reports.push_back(file); }});
              std::optional<vorn::AnyElement> trace =
                  render_reasoning(s->message, s->reasoning, s->answered, s->streaming, actions, window, app);
              // Noted before the element is moved into the message, and renewed at each draw.
              s->drawn = trace.has_value();
              // The surrounding message counts its own clicks. A click on a toggle or link that
              // also bubbled up would raise this count, which is how the tests notice it.
              vorn::Div message = vorn::div().id("message").w(px(600)).on_click(
                  [s](vorn::ClickEvent const&, vorn::Window&, vorn::App&) { ++s->message_clicks; });
              if (trace) {
                  message = std::move(message).child(std::move(*trace));
              }
              return vorn::into_any_element(ui::testing::page().child(std::move(message)));
          })
    {
        f.cx.update([](vorn::App& app) { ui::init(app); });
        // Activated before the draw, because the lookups below are built from the recorded
        // accessibility updates and need at least one.
        f.platform->simulate_a11y_activation();
        f.draw();
    }

    std::optional<vorn::A11yTree> tree()
    {
        // The first update seeds the tree and the later ones are applied in order, so the result
        // is the state after the latest draw. It is rebuilt at each call, so a lookup after a
        // redraw sees the new nodes.
        auto tree = vorn::A11yTree::from(f.platform->a11y_updates.front());
        for (std::size_t i = 1; tree && i < f.platform->a11y_updates.size(); ++i) {
            (void)tree->apply(f.platform->a11y_updates[i]);
        }
        return tree;
    }
    // The first node labelled `label`, by its role and the centre of its bounds.
    std::optional<std::pair<vorn::A11yRole, vorn::Point<vorn::Pixels>>> node(std::string_view label)
    {
        auto t = tree();
        // A stack gives a depth-first walk that takes the last child first: with children A and B,
        // B's whole subtree is searched before A. Where two nodes share a label, that order
        // decides which is returned.
        std::vector<std::uint64_t> todo{t ? t->root() : 0};
        while (t && !todo.empty()) {
            auto const* found = t->node(todo.back());
            todo.pop_back();
            if (found && found->label == label) {
                auto const& r = found->bounds;
                // The centre is the mean of the edges: x0 = 10 and x1 = 30 give 20. That is the
                // point a test clicks.
                return std::pair{found->role, point(px(static_cast<float>(r.x0 + r.x1) / 2.0f), px(static_cast<float>(r.y0 + r.y1) / 2.0f))};
            }
            if (found) {
                todo.insert(todo.end(), found->children.begin(), found->children.end());
            }
        }
        return std::nullopt;
    }
    void click(std::string_view label)
    {
        auto const at = node(label);
        // A fatal assertion returns from this helper alone. The test is marked as failed but
        // carries on after the call.
        ASSERT_TRUE(at) << label;
        f.click(at->second);
    }
};

ChatAgent agent(std::string id, std::string label, AgentStatus status, std::string step, std::uint32_t findings,
                std::optional<std::string> report = std::nullopt)
{
    return ChatAgent{std::move(id), std::move(label), status, std::move(step), findings, std::move(report)};
}

TEST(TraceView, ShowsOnlyWhatItHasAndOpensOnlyWhenThereIsMore)
{
    Shown stored;
    stored.message = 2;
    // Blanks alone count as no text, so with no activity either there is no summary to show.
    stored.reasoning.text = "  ";
    EXPECT_FALSE(TraceFixture(stored).shown->drawn) << "a stored trace with nothing draws nothing";

    Shown live;
    // Streaming with neither an answer nor an elapsed time is the live case, which has a header
    // even before the first word arrives. With nothing to open, that header is plain text.
    live.streaming = true;
    TraceFixture waiting(live);
    EXPECT_TRUE(waiting.shown->drawn);
    EXPECT_FALSE(waiting.node("Thinking")) << "an empty live trace has no toggle";

    Shown thought;
    // Index 0 is a real message and must reach the callback as 0, not as a missing index.
    thought.message = 0;
    thought.answered = true;
    thought.reasoning.text = "**Plan** Keep it short.";
    TraceFixture text(thought);
    auto const header = text.node("Thought");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->first, vorn::A11yRole::Button);
    text.click("Thought");
    ASSERT_EQ(text.shown->toggles.size(), 1u);
    EXPECT_EQ(text.shown->toggles[0], std::pair(std::optional<std::size_t>(0), TraceFold::Trace));
    EXPECT_EQ(text.shown->message_clicks, 0) << "the toggle keeps its click from the message";

    // Opened by hand, since the click above was only recorded. The next draw reads the flag.
    text.shown->reasoning.open = true;
    text.f.draw();
    EXPECT_FALSE(text.node("Assistant activity")) << "a trace of text alone has no activity list";
}

TEST(TraceView, AnOpenedTraceListsItsRowsAndTheirLinksReachTheirTargets)
{
    Shown opened;
    opened.message = 4;
    opened.answered = true;
    // All three folds are open, so the outer list and both nested lists are drawn at once.
    opened.reasoning.open = true;
    opened.reasoning.sources_open = true;
    opened.reasoning.agents_open = true;
    opened.reasoning.activity = {Activity{"s1", "web_search", "Searched the web", std::string("\u201ctides\u201d"), 1, false},
                                 Activity{"r1", "run_agents", "Consulted reader agents", std::nullopt, 1, false}};
    opened.reasoning.agents = {agent("a", "Critic", AgentStatus::completed, "", 1, "file-7")};
    opened.reasoning.sources = {api::web_research::WebSource{"src_0000000000000001", *util::url::Url::parse("https://example.com/tides"),
                                                             "   ", "example.com"}};
    TraceFixture trace(opened);
    for (std::string_view list : {"Assistant activity", "Reader agents", "Sources"}) {
        auto const found = trace.node(list);
        ASSERT_TRUE(found) << list;
        EXPECT_EQ(found->first, vorn::A11yRole::List) << list;
    }
    // The accessible name joins label and subtitle with a comma, so the whole string has to match.
    ASSERT_TRUE(trace.node("Ran 1 reader agent, 1 finding"));
    ASSERT_TRUE(trace.node("Found 1 source"));

    trace.click("Open report for Critic");
    EXPECT_EQ(trace.shown->reports, std::vector<std::string>{"file-7"});
    auto const link = trace.node("example.com");
    ASSERT_TRUE(link) << "a blank title shows the domain";
    EXPECT_EQ(link->first, vorn::A11yRole::Button);
    trace.f.click(link->second);
    // The link opens its address through the platform, and the test platform keeps the list of
    // what was opened.
    EXPECT_EQ(trace.f.cx.platform().opened_urls(), std::vector<std::string>{"https://example.com/tides"});
    trace.click("Found 1 source");
    // One toggle in total also shows that the clicks on the report and on the source folded
    // nothing.
    ASSERT_EQ(trace.shown->toggles.size(), 1u);
    EXPECT_EQ(trace.shown->toggles[0], std::pair(std::optional<std::size_t>(4), TraceFold::Sources));
    EXPECT_EQ(trace.shown->message_clicks, 0);
}

// Calls the word functions directly, without a window.
TEST(TraceView, AgentWords)
{
    struct Case {
        ChatAgent agent;
        char const* status;
    };
    // A starting agent shows neither its step nor its findings, although both are set here.
    for (Case const& c : {Case{agent("a", "Critic", AgentStatus::started, "Reading", 2), "Starting"},
                          Case{agent("a", "Critic", AgentStatus::working, "", 0), "Working"},
                          Case{agent("a", "Critic", AgentStatus::working, "Reading page 2", 3), "Reading page 2 \u00b7 3 findings"},
                          Case{agent("a", "Critic", AgentStatus::completed, "", 1), "1 finding"},
                          Case{agent("a", "Critic", AgentStatus::completed, "", 0), "No findings"},
                          Case{agent("a", "Critic", AgentStatus::failed, "", 0), "Failed"},
                          Case{agent("a", "Critic", AgentStatus::failed, "Reading", 0), "Failed \u00b7 Reading"},
                          Case{agent("a", "Critic", AgentStatus::timed_out, "", 0), "Timed out"},
                          Case{agent("a", "Critic", AgentStatus::canceled, "Reading", 0), "Canceled \u00b7 Reading"}}) {
        EXPECT_EQ(agent_status(c.agent), c.status) << c.status;
    }
    ChatAgent const working = agent("a", "Critic", AgentStatus::working, "", 0);
    ChatAgent const done = agent("b", "Editor", AgentStatus::completed, "", 1);
    ChatAgent const failed = agent("c", "Reader", AgentStatus::failed, "", 0);
    EXPECT_EQ(agents_subtitle({working, done}), "1 of 2 done");
    EXPECT_EQ(agents_subtitle({done}), "1 finding");
    // Once no agent is active, one that failed is counted as unfinished next to the sum of the
    // findings.
    EXPECT_EQ(agents_subtitle({failed}), "No findings \u00b7 1 didn't finish");
    // The findings add up over all three agents, 1 + 0 + 1 = 2, and the one failure is named after
    // them.
    EXPECT_EQ(agents_subtitle({done, failed, done}), "2 findings \u00b7 1 didn't finish");
}

}  // namespace
}  // namespace workspace::chat::reasoning::view
