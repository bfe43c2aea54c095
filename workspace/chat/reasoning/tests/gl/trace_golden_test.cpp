// The reasoning trace as it draws through the real text system and renderer, light and dark: the
// live trace of a turn with reader agents at work, and the opened trace of a finished answer with
// its thought in sections, its activity, agents with a report and its sources.

#include <gtest/gtest.h>

#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/chat/tests/gl/chat_sheet.h"
#include "workspace/chat/reasoning/view.h"

namespace workspace::chat::reasoning::view {
namespace {

using api::chat_agents::AgentStatus;
using api::chat_agents::ChatAgent;
using vorn::px;
using vorn::rems;
using namespace std::chrono_literals;

// Draws two prepared traces, each in light and dark, and compares the pictures with stored
// goldens. `live_trace` and `opened_trace` build the records, `TraceSheet` puts one on a padded
// page through `render_reasoning`, and the `TraceGolden` fixture renders that page at this fixed
// width and a height chosen by the test. The records are fixed data, so a changed picture comes
// from the drawing or from the record's own logic.
constexpr float width = 520;

// The root view under test. `streaming` is handed on both negated and as it is, so a sheet is
// either finished or live, never both.
struct TraceSheet {
    Reasoning reasoning;
    std::optional<std::size_t> message;
    bool streaming = false;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<TraceSheet>& cx)
    {
        theme::Palette const& palette = theme::ActiveTheme::theme(cx).palette();
        auto actions = std::make_shared<TraceActions const>();
        vorn::Div page = vorn::div().size_full().p(rems(1.0f)).bg(palette.surface);
        // The result is tested before use: when there is no trace to draw, the page stays bare and
        // keeps its background.
        if (auto trace = render_reasoning(message, reasoning, !streaming, streaming, actions, window, cx)) {
            page = std::move(page).child(std::move(*trace));
        }
        return vorn::into_any_element(std::move(page));
    }
};

Reasoning live_trace()
{
    Reasoning trace;
    // Set before `track_agent` runs: tracking a working agent pins the agents list only while the
    // trace is open, and the first agent below is working.
    trace.open = true;
    trace.phase = "Reading context";
    trace.activity = {Activity{"t1", "get_page_text", "Read page", std::nullopt, 2, false},
                      Activity{"t2", "run_agents", "Consulted reader agents", std::nullopt, 1, false}};
    trace.track_agent(ChatAgent{"a1", "Continuity reader", AgentStatus::working, "Reading page 4", 2, std::nullopt});
    trace.track_agent(ChatAgent{"a2", "Pacing reader", AgentStatus::completed, "", 1, std::nullopt});
    return trace;
}

Reasoning opened_trace()
{
    Reasoning trace;
    trace.open = true;
    trace.sources_open = true;
    // Opened by hand, since both agents have ended and a list nobody chose would stay shut.
    trace.agents_open = true;
    // Rounds to 74 seconds, which reads as "1m 14s".
    trace.elapsed = 74'200ms;
    // Two titled sections, the first with two paragraphs split at the empty line, the second with
    // a backtick pair to be dropped.
    trace.text = "**Reading the chapter** The harbour scene sets up the storm.\n\nMara's lamp recurs three times.\n\n"
                 "**Choosing the edit** Tighten the `longest` sentence without losing the tide.";
    trace.activity = {Activity{"t1", "get_page_text", "Read page", std::nullopt, 1, false},
                      Activity{"w1", "web_search", "Searched the web", std::string("\u201charbour lamps\u201d \u00b7 Reused earlier results"), 1, false},
                      Activity{"t2", "run_agents", "Consulted reader agents", std::nullopt, 1, false},
                      Activity{"t3", "prepare_editor_change", "Prepared edit", std::nullopt, 1, false},
                      Activity{"t4", "lookup_rhymes", "Lookup rhymes", std::string("Quota exceeded"), 1, true}};
    // One agent ended with findings and a file, the other timed out with neither, so both kinds of
    // row are in the picture.
    trace.agents = {ChatAgent{"a1", "Continuity reader", AgentStatus::completed, "", 3, std::string("file-1")},
                    ChatAgent{"a2", "Pacing reader", AgentStatus::timed_out, "Reading page 9", 0, std::nullopt}};
    // The second source has a blank title, so its row is drawn without a usable one. Both
    // addresses must parse, as the results are dereferenced at once.
    trace.sources = {api::web_research::WebSource{"src_0000000000000001", *util::url::Url::parse("https://example.com/lamps"),
                                                  "Harbour lamps through the ages", "example.com"},
                     api::web_research::WebSource{"src_0000000000000002", *util::url::Url::parse("https://tides.org/table"), " ",
                                                  "tides.org"}};
    return trace;
}

class TraceGolden : public vorn_linux::testing::GlTest {
protected:
    TraceGolden() { golden_dir_ = "chat/reasoning/tests/gl/golden"; }

    vorn_linux::testing::Rendered trace(TraceSheet sheet, bool dark, float height)
    {
        // The sheet is moved out when the lambda runs, so one call of `trace` can supply one view;
        // the tests pass a const sheet, copied anew for each theme.
        return workspace::chat::testing::chat_sheet<TraceSheet>(*this, *renderer_, {px(width), px(height)}, dark, [&] { return std::move(sheet); });
    }
};

TEST_F(TraceGolden, TheLiveTraceOfATurnWithAgentsAtWork)
{
    // No message index yet, as the answer is still streaming; the finished trace below has one.
    TraceSheet const live{live_trace(), std::nullopt, true};
    expect_golden("trace_live_light", trace(live, false, 200), 6);
    expect_golden("trace_live_dark", trace(live, true, 200), 6);
}

TEST_F(TraceGolden, TheOpenedTraceOfAFinishedAnswer)
{
    TraceSheet const opened{opened_trace(), 3, false};
    expect_golden("trace_opened_light", trace(opened, false, 460), 6);
    expect_golden("trace_opened_dark", trace(opened, true, 460), 6);
}

}  // namespace
}  // namespace workspace::chat::reasoning::view
