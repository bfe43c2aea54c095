// The reasoning trace of one chat turn.

#include "workspace/chat/reasoning/reasoning.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "api/proposals.h"
#include "util/utf8.h"

namespace workspace::chat::reasoning {

namespace {

using api::chat_agents::AgentStatus;
using api::chat_agents::ChatAgent;

// `merge` uses this to pick the live lines that finished research replaces, and `steps` to find
// the line the sources row follows, so a new web tool's key has to be added here for both.
bool is_web(Activity const& line) { return line.key == "web_search" || line.key == "web_fetch"; }

// The step label and the phase a completed tool leaves, by tool name.
struct ToolWords {
    // Compared exactly with the name given to `tool_completed`. A tool that is not in the table
    // gets its humanized name as label and "Working" as phase.
    std::string_view tool;
    std::string_view label;
    std::string_view phase;
};

// The size is written out, so it has to change with the rows: too many rows do not compile, and
// too few leave empty entries that would match an empty tool name.
constexpr std::array<ToolWords, 10> tool_words{{
    {"files", "Used chat files", "Chat files ready"},
    {"web_fetch", "Read web pages", "Working"},
    {"web_search", "Searched the web", "Working"},
    {"run_agents", "Consulted reader agents", "Reader agents finished"},
    {"get_page_text", "Read page", "Read page"},
    {"get_pages_text", "Read pages", "Read pages"},
    {"get_project_pages", "Checked page list", "Checked page list"},
    {"search_project_text", "Searched project", "Search complete"},
    {"search_canvas_cards", "Searched canvas", "Canvas search complete"},
    {"prepare_editor_change", "Prepared edit", "Edit ready"},
}};

}  // namespace

// `elapsed` and `phase` stay unset here, so `summary_line` names the steps of a stored answer
// instead of giving a time.
std::optional<Reasoning> Reasoning::kept(api::chat_meta::MessageMeta const& meta)
{
    Reasoning trace;
    if (meta.reasoning) {
        // Trimmed before the test below, so a summary of nothing but white space does not count as
        // text.
        trace.text = std::string(util::utf8::trim_white_space(*meta.reasoning));
    }
    if (meta.web_research) {
        for (api::web_research::WebActivity const& web : meta.web_research->activity) {
            trace.activity.push_back(Activity::web(web));
        }
        trace.sources = meta.web_research->sources;
    }
    trace.agents = meta.agents;
    if (trace.text.empty() && trace.activity.empty() && trace.agents.empty()) {
        return std::nullopt;
    }
    return trace;
}

void Reasoning::reach(std::string_view stage)
{
    // Once `answered` has set the time, a stage that arrives late must not move the phase back.
    if (elapsed) {
        return;
    }
    if (stage == "planning") {
        phase = "Planning";
    } else if (stage == "fetching") {
        phase = "Reading context";
    } else if (stage == "composing") {
        // An edit already prepared is more telling than the generic step that follows it.
        if (phase != "Edit ready") {
            phase = "Preparing response";
        }
    } else if (stage == "provider_streaming" || stage == "provider_follow_up_started") {
        phase = "Writing";
    } else {
        // Any stage not named above ends up here, so an unfamiliar one still gives a phase.
        phase = "Thinking";
    }
}

void Reasoning::track_agent(ChatAgent agent)
{
    // Once the reader watched an agent work with the trace open, its list stays open after the
    // agents end rather than folding away under them.
    if (open && !agents_open && is_active(agent)) {
        agents_open = true;
    }
    auto known = std::ranges::find(agents, agent.agent_id, &ChatAgent::agent_id);
    if (known != agents.end()) {
        *known = std::move(agent);
    } else {
        agents.push_back(std::move(agent));
    }
}

std::vector<TraceStep> Reasoning::steps() const
{
    std::vector<TraceStep> rows;
    bool agents_placed = false;
    for (std::size_t index = 0; index < activity.size(); ++index) {
        // With agents recorded, the run_agents lines become one row where the first of them stood:
        // web_search, run_agents, files, run_agents gives web_search, agents, files. With none
        // recorded they stay ordinary lines.
        if (!agents.empty() && activity[index].key == "run_agents") {
            if (!agents_placed) {
                rows.push_back({TraceStep::Agents{}});
                agents_placed = true;
            }
            continue;
        }
        rows.push_back({TraceStep::Activity{index}});
    }
    // Agents can be present without a run_agents line, for instance after the step limit dropped
    // it; their row then goes after the activity.
    if (!agents.empty() && !agents_placed) {
        rows.push_back({TraceStep::Agents{}});
    }
    if (!sources.empty()) {
        auto last_web = std::ranges::find_if(rows.rbegin(), rows.rend(), [&](TraceStep const& step) {
            auto const* line = std::get_if<TraceStep::Activity>(&step.row);
            return line != nullptr && is_web(activity[line->index]);
        });
        // `base()` of a reverse iterator points just past the element found, so the sources row
        // lands right after the last web line: files, web_fetch, files becomes files, web_fetch,
        // sources, files. Without a web line it goes last.
        rows.insert(last_web == rows.rend() ? rows.end() : last_web.base(), {TraceStep::Sources{}});
    }
    return rows;
}

// A stored choice wins. While there is none the answer follows the agents, so it changes when the
// last active one ends.
bool Reasoning::agents_shown() const { return agents_open.value_or(std::ranges::any_of(agents, is_active)); }

void Reasoning::toggle(TraceFold fold)
{
    switch (fold) {
    case TraceFold::Trace:
        open = !open;
        // Opening the trace while an agent works pins the list open, as `track_agent` does, so it
        // does not fold when the agents end. A choice already stored, open or closed, is left
        // alone.
        if (open && !agents_open && std::ranges::any_of(agents, is_active)) {
            agents_open = true;
        }
        break;
    case TraceFold::Agents:
        // Negates what is shown and not the stored value: unset with an active agent shows open,
        // so the first click stores false.
        agents_open = !agents_shown();
        break;
    case TraceFold::Sources:
        sources_open = !sources_open;
        break;
    }
}

void Reasoning::answered(std::chrono::nanoseconds since_start)
{
    if (!elapsed) {
        elapsed = since_start;
    }
}

void Reasoning::tool_completed(std::string_view tool, bool failed, std::optional<std::string_view> error)
{
    auto const words = std::ranges::find(tool_words, tool, &ToolWords::tool);
    bool const known = words != tool_words.end();
    phase = failed ? "Action failed" : std::string(known ? words->phase : "Working");

    // The outcome and the error are part of the id. Two successes of files share
    // "tool:files:completed:" and count 2, while failures with different errors stay separate
    // steps.
    std::string const id = fmt::format("tool:{}:{}:{}", tool, failed ? "failed" : "completed", error.value_or(""));
    auto repeat = std::ranges::find(activity, id, &Activity::id);
    // A repeat keeps its place in the list and can return before the limit is applied, since the
    // list has not grown.
    if (repeat != activity.end()) {
        ++repeat->count;
        return;
    }
    Activity step{id, std::string(tool), known ? std::string(words->label) : humanized(tool), std::nullopt, 1, failed};
    if (failed && error && !error->empty()) {
        step.detail = humanized(*error);
    }
    activity.push_back(std::move(step));
    // The oldest steps go first: a thirteenth step pushes out the first.
    if (activity.size() > most_tool_steps) {
        activity.erase(activity.begin(), activity.end() - static_cast<std::ptrdiff_t>(most_tool_steps));
    }
}

void Reasoning::merge(api::chat_meta::MessageMeta const& meta)
{
    // A summary that already streamed is kept; the metadata only fills a blank one.
    if (api::proposals::blank(text) && meta.reasoning) {
        text = std::string(util::utf8::trim_white_space(*meta.reasoning));
    }
    if (meta.web_research && !meta.web_research->activity.empty()) {
        std::vector<Activity> research;
        for (api::web_research::WebActivity const& web : meta.web_research->activity) {
            research.push_back(Activity::web(web));
        }
        // The finished trail replaces what the live web steps said, where the first of them stood.
        auto const first_web = std::ranges::find_if(activity, is_web);
        // Kept as an index, because the erasure invalidates iterators. No web line stands before
        // it, so it stays right: files, web_search, run_agents, web_fetch gives 1, and the
        // research goes between files and run_agents. Without a web line it is the end.
        auto const place = first_web - activity.begin();
        std::erase_if(activity, is_web);
        activity.insert(activity.begin() + std::min<std::ptrdiff_t>(place, std::ssize(activity)), research.begin(), research.end());
    }
    // Research metadata overwrites the sources even with an empty list, whereas an empty agents
    // list below changes nothing.
    if (meta.web_research) {
        sources = meta.web_research->sources;
    }
    if (!meta.agents.empty()) {
        agents = meta.agents;
    }
}

void Reasoning::join(Reasoning later)
{
    if (!later.holds_anything() && later.sources.empty()) {
        return;
    }
    if (!api::proposals::blank(later.text)) {
        text = api::proposals::blank(text) ? std::move(later.text) : fmt::format("{}\n\n{}", text, later.text);
    }
    for (Activity& step : later.activity) {
        // The ids carry tool and outcome, so the same step matches across both traces and the
        // counts add up: 2 and 1 make 3.
        if (auto repeat = std::ranges::find(activity, step.id, &Activity::id); repeat != activity.end()) {
            repeat->count += step.count;
        } else {
            activity.push_back(std::move(step));
        }
    }
    // Trimmed once after the loop, so later steps can still be counted into old ones that are then
    // dropped.
    if (activity.size() > most_tool_steps) {
        activity.erase(activity.begin(), activity.end() - static_cast<std::ptrdiff_t>(most_tool_steps));
    }
    for (ChatAgent& agent : later.agents) {
        track_agent(std::move(agent));
    }
    if (!later.sources.empty()) {
        sources = std::move(later.sources);
    }
    // The earlier time wins, in keeping with `answered`.
    if (!elapsed) {
        elapsed = later.elapsed;
    }
    if (later.phase) {
        phase = std::move(later.phase);
    }
    // While the message streamed its header drew the live trace, so the reader's folds are there.
    if (later.holds_anything()) {
        open = later.open;
        sources_open = later.sources_open;
        agents_open = later.agents_open;
    }
}

void Reasoning::stop_agents()
{
    // Agents that have already ended keep their status and their last step.
    for (ChatAgent& agent : agents) {
        if (is_active(agent)) {
            agent.status = AgentStatus::canceled;
            agent.step.clear();
        }
    }
}

bool Reasoning::holds_anything() const
{
    // Sources are not counted, so a caller that cares about them has to test them as well, as
    // `join` does.
    return !api::proposals::blank(text) || !activity.empty() || phase.has_value() || !agents.empty();
}

}  // namespace workspace::chat::reasoning

namespace workspace::chat::reasoning::trace {

std::string step_label(Reasoning const& reasoning, TraceStep const& step)
{
    // The index is used as it stands, so the step must come from `steps` on this same trace, with
    // its activity unchanged since.
    if (auto const* line = std::get_if<TraceStep::Activity>(&step.row)) {
        return reasoning.activity[line->index].line();
    }
    if (std::holds_alternative<TraceStep::Agents>(step.row)) {
        return agents_label(reasoning.agents);
    }
    return sources_label(reasoning.sources.size());
}

std::string status_line(Reasoning const& reasoning)
{
    auto const active = std::ranges::count_if(reasoning.agents, is_active);
    if (active > 0) {
        std::string const label = agents_label(reasoning.agents);
        auto const done = std::ssize(reasoning.agents) - active;
        // With three agents of which one is active, the label is followed by ", 2 done".
        return done > 0 ? fmt::format("{}, {} done", label, done) : label;
    }
    // Thinking text outranks the phase, so the phase shows only while the text is blank.
    if (!api::proposals::blank(reasoning.text)) {
        return "Thinking";
    }
    if (reasoning.phase) {
        return *reasoning.phase;
    }
    if (!reasoning.activity.empty()) {
        return reasoning.activity.back().line();
    }
    return "Thinking";
}

std::optional<std::string> summary_line(Reasoning const& reasoning)
{
    std::vector<TraceStep> const rows = reasoning.steps();
    if (api::proposals::blank(reasoning.text) && rows.empty()) {
        return std::nullopt;
    }
    if (reasoning.elapsed) {
        // A known time takes the place of the labels; the rows then decide only between "Thought"
        // and "Worked".
        return fmt::format("{} for {}", rows.empty() ? "Thought" : "Worked", duration(*reasoning.elapsed));
    }
    if (rows.empty()) {
        return "Thought";
    }
    std::vector<std::string> labels;
    for (TraceStep const& step : rows) {
        std::string label = step_label(reasoning, step);
        // Compared by the finished text, so steps with different ids but the same wording are
        // named once. There is at least one row here, so `labels[0]` exists.
        if (std::ranges::find(labels, label) == labels.end()) {
            labels.push_back(std::move(label));
        }
    }
    std::string joined = labels[0];
    // Five distinct labels give the first as it is, the next two with a lowercase first letter,
    // and then "and 2 more".
    for (std::size_t index = 1; index < std::min<std::size_t>(labels.size(), 3); ++index) {
        joined += ", " + lowercase_first(labels[index]);
    }
    if (labels.size() > 3) {
        return fmt::format("{} and {} more", joined, labels.size() - 3);
    }
    return joined;
}

}  // namespace workspace::chat::reasoning::trace
