// The trace record: rebuilt from an answer's metadata, fed by the live turn, its rows, folds and
// the header's status and summary lines.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "workspace/chat/reasoning/reasoning.h"

namespace workspace::chat::reasoning {
namespace {

using api::chat_agents::AgentStatus;
using api::chat_agents::ChatAgent;
using api::web_research::WebActivity;
using api::web_research::WebActivityKind;
using api::web_research::WebActivityStatus;
using api::web_research::WebSource;
using namespace std::chrono_literals;

// Checks the `Reasoning` record through its life: rebuilt from stored metadata, fed by stages,
// tools and agents during a turn, merged with the metadata at the end, and read out as rows and
// header lines. The small builders here fill in fixed values, so a test names only the fields it
// is about. Most wording is checked in tables of cases whose name or input is printed on failure.
// The record changes with each call, so the order of calls within a test is part of what it
// checks.
ChatAgent agent(std::string id, AgentStatus status, std::uint32_t findings = 0)
{
    return ChatAgent{std::move(id), "Critic", status, "", findings, std::nullopt};
}

// A step that ran once, did not fail and has no detail. The key decides how `steps` and `merge`
// treat it, the label what the header lines say.
Activity line(std::string id, std::string key, std::string label = "Did it")
{
    return Activity{std::move(id), std::move(key), std::move(label), std::nullopt, 1, false};
}

// For literals that are known to parse; the result is dereferenced without a check.
util::url::Url url(std::string_view text) { return *util::url::Url::parse(text); }

WebSource source(std::string id)
{
    return WebSource{std::move(id), url("https://example.com/tides"), "Tides", "example.com"};
}

// Each one gets the id "w1", so a test that must recognise its step after a merge sets another.
WebActivity web(WebActivityKind kind, WebActivityStatus status)
{
    WebActivity activity;
    activity.id = "w1";
    activity.kind = kind;
    activity.status = status;
    return activity;
}

// White space counts as no text, so the first metadata yields nothing, and adding a source does
// not change that. The second half fills in text, a web step and an agent together and checks what
// each becomes.
TEST(Reasoning, KeptFromMetadataOnlyWhenItHasTextActivityOrAgents)
{
    api::chat_meta::MessageMeta meta;
    meta.reasoning = "  \n \n ";
    EXPECT_FALSE(Reasoning::kept(meta));
    meta.web_research = api::web_research::WebResearch{{}, {source("src_0000000000000001")}};
    EXPECT_FALSE(Reasoning::kept(meta)) << "sources alone make no trace";

    meta.reasoning = "\n **Plan** the reply \n";
    meta.web_research->activity.push_back(web(WebActivityKind::web_search, WebActivityStatus::completed));
    meta.agents = {agent("a", AgentStatus::completed)};
    std::optional<Reasoning> const kept = Reasoning::kept(meta);
    ASSERT_TRUE(kept);
    // Only the ends are trimmed at this point. The bold markers stay in the record, because the
    // sections are later cut by them.
    EXPECT_EQ(kept->text, "**Plan** the reply");
    ASSERT_EQ(kept->activity.size(), 1u);
    EXPECT_EQ(kept->activity[0].label, "Searched the web");
    EXPECT_EQ(kept->sources.size(), 1u);
    EXPECT_EQ(kept->agents.size(), 1u);
    // Metadata restores neither a time nor a phase, and a rebuilt trace starts with its folds
    // closed.
    EXPECT_FALSE(kept->elapsed);
    EXPECT_FALSE(kept->phase);
    EXPECT_FALSE(kept->open || kept->sources_open || kept->agents_open);
}

// `Activity::web` turns a stored web step into a label, an optional detail and a failed flag. The
// label of a failed step does not say so itself: `line` adds " failed" from the flag.
TEST(Reasoning, WebActivityReadsAsALine)
{
    struct Case {
        char const* name;
        WebActivity activity;
        char const* label;
        std::optional<std::string> detail;
        bool failed;
    };
    WebActivity search = web(WebActivityKind::web_search, WebActivityStatus::completed);
    search.queries = {"tide tables", "harbour lamps"};
    search.cached = true;
    WebActivity aimed = web(WebActivityKind::web_search, WebActivityStatus::completed);
    aimed.objective = "Find the tides";
    WebActivity failed_search = web(WebActivityKind::web_search, WebActivityStatus::failed);
    failed_search.error = "rate_limited";
    failed_search.retryable = true;
    WebActivity read = web(WebActivityKind::web_fetch, WebActivityStatus::completed);
    // Two of the three pages share a host: the label counts pages, so it says 3, while the detail
    // names each host once.
    read.urls = {url("https://example.com/a"), url("https://tides.org/b"), url("https://example.com/c")};
    WebActivity one = web(WebActivityKind::web_fetch, WebActivityStatus::completed);
    one.urls = {url("https://example.com/a")};
    WebActivity failed_read = web(WebActivityKind::web_fetch, WebActivityStatus::failed);
    for (Case const& c : {
             // Queries are quoted and joined by commas, and a note about reuse follows after a
             // dot. The objective serves as detail in the case that has no queries.
             Case{"search", search, "Searched the web", "\u201ctide tables\u201d, \u201charbour lamps\u201d \u00b7 Reused earlier results", false},
             Case{"objective", aimed, "Searched the web", "Find the tides", false},
             Case{"failed search", failed_search, "Web search", "rate limited \u00b7 Can retry", true},
             Case{"pages", read, "Read 3 web pages", "example.com, tides.org", false},
             Case{"one page", one, "Read 1 web page", "example.com", false},
             Case{"no urls", web(WebActivityKind::web_fetch, WebActivityStatus::completed), "Read web pages", std::nullopt, false},
             Case{"failed read", failed_read, "Reading web pages", std::nullopt, true},
         }) {
        Activity const got = Activity::web(c.activity);
        EXPECT_EQ(got.label, c.label) << c.name;
        EXPECT_EQ(got.detail, c.detail) << c.name;
        EXPECT_EQ(got.failed, c.failed) << c.name;
        EXPECT_EQ(got.key, c.activity.kind == WebActivityKind::web_search ? "web_search" : "web_fetch") << c.name;
        // Even for the three pages, as `count` tells how often a step was repeated, not how much
        // it read.
        EXPECT_EQ(got.count, 1u) << c.name;
    }
}

// `reach` maps a stage key to the words shown as the phase. The phase held before matters for one
// stage: "composing" gives "Preparing response" from nothing but leaves "Edit ready" alone, while
// streaming replaces "Planning" with "Writing".
TEST(Reasoning, StagesMoveThePhaseUntilTheThinkingIsTimed)
{
    struct Case {
        std::optional<std::string> before;
        char const* stage;
        char const* after;
    };
    for (Case const& c : {Case{std::nullopt, "planning", "Planning"}, Case{std::nullopt, "fetching", "Reading context"},
                          Case{std::string("Edit ready"), "composing", "Edit ready"},
                          Case{std::nullopt, "composing", "Preparing response"},
                          Case{std::string("Planning"), "provider_streaming", "Writing"},
                          Case{std::nullopt, "provider_follow_up_started", "Writing"}, Case{std::nullopt, "Planning", "Thinking"},
                          Case{std::nullopt, "", "Thinking"}}) {
        Reasoning trace;
        trace.phase = c.before;
        trace.reach(c.stage);
        EXPECT_EQ(trace.phase, c.after) << c.stage;
    }
    // Once `answered` has set the time, a second call does not move it and later stages leave the
    // phase as it was.
    Reasoning timed;
    timed.phase = "Planning";
    timed.answered(3s);
    timed.answered(9s);
    EXPECT_EQ(timed.elapsed, 3s) << "the first answer text times the thinking";
    timed.reach("provider_streaming");
    EXPECT_EQ(timed.phase, "Planning");
}

// An agent is found again by its id: the second "a" replaces the first at index 0 and the list
// keeps two entries.
TEST(Reasoning, AgentsAreTrackedInPlaceAndPinTheOpenList)
{
    Reasoning trace;
    trace.track_agent(agent("a", AgentStatus::started));
    trace.track_agent(agent("b", AgentStatus::working));
    EXPECT_FALSE(trace.agents_open) << "a closed trace pins nothing";
    trace.track_agent(agent("a", AgentStatus::completed, 2));
    ASSERT_EQ(trace.agents.size(), 2u);
    EXPECT_EQ(trace.agents[0], agent("a", AgentStatus::completed, 2));

    trace.open = true;
    // The same status as before, but now the trace is open, so tracking the working agent pins the
    // list.
    trace.track_agent(agent("b", AgentStatus::working));
    EXPECT_EQ(trace.agents_open, true);
    trace.track_agent(agent("b", AgentStatus::completed));
    // Without the pin the list would shut here, since both agents are completed.
    EXPECT_TRUE(trace.agents_shown()) << "the pinned list stays open after the agents end";
}

// `steps` gives the order of the rows. An activity row holds an index into `activity`, not a copy,
// so rows must be worked out anew when that list changes.
TEST(Reasoning, StepsPlaceTheAgentsAndSourcesRows)
{
    using A = TraceStep::Activity;
    struct Case {
        char const* name;
        std::vector<Activity> activity;
        bool agents;
        bool sources;
        std::vector<TraceStep> rows;
    };
    for (Case const& c : {
             // The first "run_agents" step becomes the agents row and the third line vanishes, as
             // one row stands for all the agents. That leaves index 1 as the only plain row.
             Case{"agents at the first run", {line("1", "run_agents"), line("2", "get_page_text"), line("3", "run_agents")}, true, false,
                  {{TraceStep::Agents{}}, {A{1}}}},
             Case{"no agents: plain rows", {line("1", "run_agents"), line("2", "run_agents")}, false, false, {{A{0}}, {A{1}}}},
             Case{"agents without a run come last", {line("1", "files")}, true, false, {{A{0}}, {TraceStep::Agents{}}}},
             Case{"sources after the last web step",
                  {line("1", "web_search"), line("2", "get_page_text")},
                  false,
                  true,
                  {{A{0}}, {TraceStep::Sources{}}, {A{1}}}},
             Case{"sources last without web steps", {line("1", "get_page_text")}, false, true, {{A{0}}, {TraceStep::Sources{}}}},
             Case{"only sources", {}, false, true, {{TraceStep::Sources{}}}},
         }) {
        Reasoning trace;
        trace.activity = c.activity;
        if (c.agents) {
            trace.agents = {agent("a", AgentStatus::completed)};
        }
        if (c.sources) {
            trace.sources = {source("src_0000000000000001")};
        }
        EXPECT_EQ(trace.steps(), c.rows) << c.name;
    }
}

// Opening the trace can also set the agents fold, so the order of toggles matters: the first one
// opens both, and the next then shuts the list again.
TEST(Reasoning, FoldsFlipAndTheAgentsListFollowsItsAgentsUntilChosen)
{
    Reasoning trace;
    trace.agents = {agent("a", AgentStatus::working)};
    trace.toggle(TraceFold::Trace);
    EXPECT_TRUE(trace.open);
    EXPECT_EQ(trace.agents_open, true) << "opening while an agent works pins its list";
    trace.toggle(TraceFold::Agents);
    EXPECT_EQ(trace.agents_open, false);
    trace.toggle(TraceFold::Sources);
    EXPECT_TRUE(trace.sources_open);
    trace.toggle(TraceFold::Trace);
    EXPECT_FALSE(trace.open);

    Reasoning ended;
    ended.agents = {agent("a", AgentStatus::completed)};
    // Nobody has chosen yet and the agent has ended, so the list is shut. The toggle flips that
    // shown state, which gives true.
    EXPECT_FALSE(ended.agents_shown());
    ended.toggle(TraceFold::Agents);
    EXPECT_EQ(ended.agents_open, true);
}

// Repeats of one tool share an entry and raise its count, and each completed tool also sets the
// phase.
TEST(Reasoning, ToolStepsCountRepeatsAndKeepTheNewestTwelve)
{
    Reasoning trace;
    for (int i = 0; i < 3; ++i) {
        trace.tool_completed("get_page_text", false, std::nullopt);
    }
    ASSERT_EQ(trace.activity.size(), 1u);
    EXPECT_EQ(trace.activity[0].line(), "Read page 3 times");
    EXPECT_EQ(trace.phase, "Read page");

    // The error key is made readable for the detail, "quota_exceeded" to "Quota exceeded", while
    // the phase gives only the general "Action failed".
    trace.tool_completed("lookup_rhymes", true, "quota_exceeded");
    EXPECT_EQ(trace.phase, "Action failed");
    EXPECT_EQ(trace.activity[1].line(), "Lookup rhymes failed");
    EXPECT_EQ(trace.activity[1].detail, "Quota exceeded");
    EXPECT_EQ(trace.activity[1].key, "lookup_rhymes");
    trace.tool_completed("prepare_editor_change", false, std::nullopt);
    EXPECT_EQ(trace.phase, "Edit ready");
    trace.reach("composing");
    EXPECT_EQ(trace.phase, "Edit ready");

    Reasoning many;
    // Every key is different, or the calls would be counted in one entry. Of tool_0 to tool_13 the
    // two oldest fall out, which leaves twelve from tool_2 on.
    for (int i = 0; i < 14; ++i) {
        many.tool_completed(fmt::format("tool_{}", i), false, std::nullopt);
    }
    ASSERT_EQ(many.activity.size(), most_tool_steps);
    EXPECT_EQ(many.activity.front().key, "tool_2");
    EXPECT_EQ(many.activity.back().key, "tool_13");
}

// `merge` treats each part by its own rule: streamed text wins over stored text, stored web steps
// and sources replace the live ones, and agents are replaced only when the metadata has some.
TEST(Reasoning, MergingMetadataReplacesTheLiveWebStepsInPlace)
{
    Reasoning trace;
    trace.text = "Streaming thoughts";
    trace.activity = {line("1", "files"), line("2", "web_search"), line("3", "get_page_text"), line("4", "web_fetch")};
    trace.agents = {agent("a", AgentStatus::working)};
    trace.sources = {source("src_0000000000000001")};

    api::chat_meta::MessageMeta meta;
    meta.reasoning = "Stored thoughts";
    WebActivity stored = web(WebActivityKind::web_fetch, WebActivityStatus::completed);
    stored.id = "final";
    meta.web_research = api::web_research::WebResearch{{stored}, {}};
    trace.merge(meta);
    EXPECT_EQ(trace.text, "Streaming thoughts") << "a streamed summary is kept";
    // Four steps less the two live web steps, plus the stored one, which takes the place of the
    // first web step between "1" and "3".
    ASSERT_EQ(trace.activity.size(), 3u);
    EXPECT_EQ(trace.activity[0].id, "1");
    EXPECT_EQ(trace.activity[1].id, "final");
    EXPECT_EQ(trace.activity[2].id, "3");
    EXPECT_TRUE(trace.sources.empty()) << "the trail's empty sources empty the trace's";
    EXPECT_EQ(trace.agents.size(), 1u) << "no agents in the metadata leave the tracked ones";

    Reasoning quiet;
    // Blank text counts as none, so here the stored summary is taken.
    quiet.text = "  ";
    quiet.activity = {line("1", "files")};
    meta.agents = {agent("z", AgentStatus::completed)};
    quiet.merge(meta);
    EXPECT_EQ(quiet.text, "Stored thoughts");
    ASSERT_EQ(quiet.activity.size(), 2u);
    EXPECT_EQ(quiet.activity[1].id, "final") << "without live web steps the trail comes after the others";
    EXPECT_EQ(quiet.agents, meta.agents);

    // Added after the merge, which had replaced the whole list. `stop_agents` cancels the working
    // agent and leaves the completed one as it was.
    quiet.agents.push_back(agent("w", AgentStatus::working));
    quiet.stop_agents();
    EXPECT_EQ(quiet.agents.back().status, AgentStatus::canceled);
    EXPECT_EQ(quiet.agents.front().status, AgentStatus::completed);
}

// The cases run down an order of precedence: agents at work, then text, then the phase, then the
// last step, then plain "Thinking". Several traces also carry a lower-ranked part to show that it
// loses.
TEST(Reasoning, StatusLineWhileTheAnswerStreams)
{
    struct Case {
        char const* name;
        Reasoning trace;
        char const* status;
    };
    Reasoning agents;
    // The failed agent counts as done beside the completed one, hence "2 done" of 3. With none
    // done that part is left out.
    agents.agents = {agent("a", AgentStatus::working), agent("b", AgentStatus::failed), agent("c", AgentStatus::completed)};
    agents.text = "thinking hard";
    Reasoning running;
    running.agents = {agent("a", AgentStatus::started)};
    Reasoning text;
    text.text = "plan";
    text.phase = "Writing";
    Reasoning phase;
    phase.phase = "Writing";
    phase.activity = {line("1", "files", "Used chat files")};
    Reasoning last;
    last.activity = {line("1", "files", "Used chat files"), line("2", "get_page_text", "Read page")};
    last.activity[1].count = 2;
    for (Case const& c : {Case{"agents first", agents, "Running 3 reader agents, 2 done"}, Case{"none done", running, "Running 1 reader agent"},
                          Case{"text", text, "Thinking"}, Case{"phase", phase, "Writing"}, Case{"last line", last, "Read page 2 times"},
                          Case{"empty", Reasoning{}, "Thinking"}}) {
        EXPECT_EQ(trace::status_line(c.trace), c.status) << c.name;
    }
}

// With a time the line gives the duration, "Thought" for text and "Worked" for steps alone.
// Without one it names the steps, and a trace with nothing to tell gives no line at all.
TEST(Reasoning, SummaryLineAfterwards)
{
    struct Case {
        char const* name;
        Reasoning trace;
        std::optional<std::string> summary;
    };
    Reasoning blank;
    blank.text = " \n ";
    Reasoning thought;
    thought.text = "plan";
    Reasoning timed = thought;
    // One millisecond apart from the time of `worked` below, on the two sides of the rounding: 59s
    // here, 1m 0s there.
    timed.elapsed = 59'499ms;
    Reasoning worked;
    worked.activity = {line("1", "files", "Used chat files")};
    worked.elapsed = 59'500ms;
    Reasoning three;
    // The fourth distinct label would be the first left out, but "Used chat files" stands twice,
    // so three remain and all are named.
    three.activity = {line("1", "files", "Used chat files"), line("2", "get_page_text", "Read page"), line("3", "files", "Used chat files"),
                      line("4", "web_search", "Searched the web")};
    Reasoning four = three;
    // Sources add one item past the three named, "and 1 more"; the agents in `five` add another,
    // "and 2 more".
    four.sources = {source("src_0000000000000001")};
    Reasoning five = four;
    five.agents = {agent("a", AgentStatus::completed)};
    for (Case const& c : {Case{"nothing", blank, std::nullopt}, Case{"text alone", thought, "Thought"},
                          Case{"timed text", timed, "Thought for 59s"}, Case{"timed steps", worked, "Worked for 1m 0s"},
                          Case{"three distinct", three, "Used chat files, read page, searched the web"},
                          Case{"four", four, "Used chat files, read page, searched the web and 1 more"},
                          Case{"five", five, "Used chat files, read page, searched the web and 2 more"}}) {
        EXPECT_EQ(trace::summary_line(c.trace), c.summary) << c.name;
    }
}

}  // namespace
}  // namespace workspace::chat::reasoning
