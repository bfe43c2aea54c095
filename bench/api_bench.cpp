// What the writer waits on when the service answers: the content of a long page, the library's
// project list, a full canvas, an opened chat session; and what a save of that long page writes.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "api/chat_meta.h"
#include "api/chat_sessions.h"
#include "api/client.h"
#include "api/web_research.h"
#include "testing/service/library.h"
#include "util/json.h"

namespace {

using standin::Json;

// The 100,000-word draft as the service stores it.
std::string const& long_page_content()
{
    // Built once, on the first call, by a lambda that runs on the spot; later calls return a
    // reference to the same string. Both long-page benchmarks ask for it before their loops, so
    // seeding the library stays out of the measured time.
    static std::string const text = [] {
        auto library = standin::seeded_library();
        // The lambda returns by value, so the text is copied out before the local library is
        // destroyed. The page id must be one the seeded library holds, because the result is
        // dereferenced directly.
        return library.content("page-long-winter-draft")->text;
    }();
    return text;
}

// Times decoding alone: the response is serialized once before the loop, and each iteration reads
// the same bytes as a status 200 answer.
void read_long_page_content(benchmark::State& state)
{
    std::string const body = Json{{"content", long_page_content()}, {"revision", 57}, {"live", false}}.dump();
    for (auto _ : state) {
        auto content = api::decode<api::pages::PageContent>(200, body);
        if (!content) {
            state.SkipWithError(content.error().debug().c_str());
            // SkipWithError marks the run as failed but does not leave a range-for loop; without
            // the break the remaining iterations would still run.
            break;
        }
        // Nothing else uses the decoded value, so this keeps the optimizer from discarding the
        // work that made it.
        benchmark::DoNotOptimize(content);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(read_long_page_content)->Unit(benchmark::kMillisecond);

// The opposite direction to the read above: each iteration builds the request body anew from the
// same text and revision.
void write_long_page_save_body(benchmark::State& state)
{
    std::string const& content = long_page_content();
    for (auto _ : state) {
        auto body = api::pages::save_body("project-long-winter", content, 57, std::nullopt);
        if (!body) {
            state.SkipWithError(body.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(body);
    }
    // Throughput counts the bytes of the page's text, not of the body produced, so JSON escapes
    // and the other members do not raise the figure.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
}
BENCHMARK(write_long_page_save_body)->Unit(benchmark::kMillisecond);

// A library of 1,000 projects with every key the service sends.
void read_1000_projects(benchmark::State& state)
{
    auto const library = standin::seeded_library();
    Json projects = Json::array();
    for (int i = 0; i < 1000; ++i) {
        // A copy, so the seeded project stays as it was while the id and title are replaced. The
        // modulus cycles through the seeded projects until there are 1,000, which needs at least
        // one of them.
        Json project = library.projects[static_cast<std::size_t>(i) % library.projects.size()];
        // Four padded digits complete the last group of the UUID to its twelve characters: i = 7
        // ends in e07fc1f90007. The ids stay distinct and of equal length for the whole loop.
        project["id"] = fmt::format("7c9e6679-7425-40de-944b-e07fc1f9{:04}", i);
        project["title"] = fmt::format("{} {}", project["title"].get<std::string>(), i);
        projects.push_back(std::move(project));
    }
    std::string const body = Json{{"projects", projects}}.dump();
    for (auto _ : state) {
        auto list = api::decode<api::projects::ProjectList>(200, body);
        // The count is tested as well as the result, so a reader that dropped entries would fail
        // the run instead of looking faster.
        if (!list || list->projects.size() != 1000) {
            state.SkipWithError("the project list did not read");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(read_1000_projects)->Unit(benchmark::kMillisecond);

// A canvas of 1,000 cards of every kind, with attributes, tags and aliases.
void read_1000_cards(benchmark::State& state)
{
    auto library = standin::seeded_library();
    auto const& seeded = library.canvases["project-salt-road"].cards;
    Json cards = Json::array();
    for (int i = 0; i < 1000; ++i) {
        Json card = seeded[static_cast<std::size_t>(i) % seeded.size()];
        card["id"] = fmt::format("card-{:04}-7425-40de-944b", i);
        // Steps of 12.5 give fractional places for odd i and whole ones for even i: 12.5, 25,
        // 37.5, up to 12487.5 for the last card.
        card["position_x"] = 12.5 * i;
        card["z_index"] = i;
        cards.push_back(std::move(card));
    }
    std::string const body = Json{{"cards", cards}}.dump();
    for (auto _ : state) {
        auto list = api::decode<api::canvas::CardList>(200, body);
        if (!list || list->cards.size() != 1000) {
            state.SkipWithError("the card list did not read");
            break;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(read_1000_cards)->Unit(benchmark::kMillisecond);

}  // namespace

namespace chat_figures {

// The numbers derive from n, so proposals in one answer differ. For n = 2 the id is p-2, the base
// revision 42 and the range 200 to 243; 43 is the length of original_text, and starts 100 apart
// keep the ranges from overlapping. Doubled braces are fmt's escape for literal ones.
std::string editor_proposal(int n)
{
    return fmt::format(R"({{"proposal_id":"p-{0}","payload_hash":"sha256:{0:08x}","base_revision":{1},"change_kind":"rewrite",)"
                       R"("page_id":"page-harbour","page_number":3,"target":{{"kind":"range","from_position":{2},"to_position":{3},)"
                       R"("quote_hint":"She walked quickly"}},"placement":null,"original_text":"She walked quickly, quickly to the harbour.",)"
                       R"("proposed_text":"She hurried to the harbour.","requires_confirmation":true}})",
                       n, 40 + n, 100 * n, 100 * n + 43);
}

// An answer's metadata with every member the service sends, `proposals` edit proposals among them.
std::string full_metadata(int proposals)
{
    std::string edits;
    for (int i = 0; i < proposals; ++i) {
        // The comma goes before each proposal but the first; with zero proposals the array comes
        // out empty and the JSON stays valid.
        edits += (i ? "," : "") + editor_proposal(i);
    }
    return fmt::format(
        R"({{"ai_operation_id":"ai-op-7","lens":null,"cannot_apply":null,"refusal":false,)"
        R"("reasoning":"The scene rushes; the doubled adverb and the long sentence both speed it up.",)"
        R"("agents":[{{"agent_id":"a1","label":"Harbour research","status":"completed","step":"Reading the tide tables","findings":3,"report_file_id":"f-1"}},)"
        R"({{"agent_id":"a2","label":"Style","status":"working","step":"","findings":0}}],"web_research":null,)"
        R"("feedback":{{"issues":[{{"type":"repetition","quote":"quickly, quickly","why":"The doubled word slows the reader."}},)"
        R"({{"type":"long_sentence","quote":"She walked quickly, quickly to the harbour.","why":"It runs on."}}]}},)"
        R"("proposals":[{}],)"
        R"("replace_proposals":[{{"proposal_id":"r-1","find":"Vell","replace":"Vel","total_occurrences":12,"pages_affected":4,)"
        R"("occurrences":[{{"page_number":1,"excerpt":"the road to Vell"}},{{"page_number":3,"excerpt":"Vell at dusk"}}],"requires_confirmation":true}}],)"
        R"("card_proposals":[{{"proposal_id":"k-1","action":"create","card_kind":"character","title":"Mara","facts":[{{"fact":"She pilots the ferry.",)"
        R"("evidence_quote":"Mara took the ferry out.","page_number":2}}],"requires_confirmation":true}}],)"
        R"("client_event":null}})",
        edits);
}

// An opened session of 200 messages, every answer with full metadata: within 20 ms of CPU.
void read_session_of_200_messages(benchmark::State& state)
{
    std::string messages;
    for (int i = 0; i < 200; ++i) {
        // Odd messages are answers, so 100 of the 200 carry metadata with two edit proposals each.
        // The last, i = 199, is an answer, which the check on back() in the loop relies on.
        bool const answer = i % 2 == 1;
        // The metadata goes in as an argument, so fmt does not interpret its braces. The seconds
        // wrap at 60 to remain a valid time: message 125 gets 05.
        messages += fmt::format(R"({}{{"id":"m-{}","role":"{}","content":"{}","meta_json":{},"created_at":"2025-03-04T05:06:{:02}.125+01:00"}})",
                                i ? "," : "", i, answer ? "assistant" : "user",
                                answer ? "The harbour scene moves quickly; here is a tighter version." : "Is the harbour scene too fast?",
                                answer ? full_metadata(2) : "null", i % 60);
    }
    std::string const body =
        R"({"session":{"id":"c1","project_id":"project-salt-road","title":"Harbour","archived":false,)"
        R"("created_at":"2025-03-04T05:06:07Z","updated_at":"2025-03-04T05:06:07Z"},"messages":[)" + messages + "]}";
    for (auto _ : state) {
        // Starts from raw text, so parsing the JSON counts in the time, unlike the two benchmarks
        // below, which parse once before their loops.
        auto session = api::json::read_text<api::chat_sessions::ChatSessionWithMessages>(body);
        if (!session || !session->messages.back().meta_json) {
            state.SkipWithError("the session did not read with its metadata");
            break;
        }
        benchmark::DoNotOptimize(session);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(read_session_of_200_messages)->Unit(benchmark::kMillisecond);

// One answer's metadata with 50 edit proposals, from the value its carrier parsed: within 1 ms.
void read_metadata_with_50_proposals(benchmark::State& state)
{
    std::string const text = full_metadata(50);
    // Held in a named variable because the loop reads from its root on every iteration.
    auto const document = util::json::parse(text).value();
    for (auto _ : state) {
        auto meta = api::chat_meta::MessageMeta::read(document.root());
        if (!meta || meta->proposals.size() != 50) {
            state.SkipWithError("the metadata did not keep its 50 proposals");
            break;
        }
        benchmark::DoNotOptimize(meta);
    }
}
BENCHMARK(read_metadata_with_50_proposals)->Unit(benchmark::kMicrosecond);

// The largest trail the limits allow, from the value its carrier parsed: 190 sources and 100
// activities of 3 queries and 3 links each, every link 2,048 units long, and 1,000 citations;
// within 2 ms.
void read_largest_research_trail(benchmark::State& state)
{
    auto link = [](std::string_view host, int n) {
        std::string url = fmt::format("https://{}/tides/{}?q=", host, n);
        // Pads the query so the link is exactly 2,048 characters whatever the host or number. For
        // news.example.org and n = 0 the prefix takes 35, leaving 2,013 letters. The prefix must
        // stay shorter than 2,048, as the subtraction is unsigned.
        return url + std::string(2048 - url.size(), 'a');
    };
    std::string sources;
    for (int i = 0; i < 190; ++i) {
        // The object key and the id inside are the same string, sixteen hex digits: source 189 is
        // src_00000000000000bd. Citations use this format too, so it has to change in all three
        // places together.
        sources += fmt::format(R"({}"src_{:016x}":{{"id":"src_{:016x}","url":"{}","title":"Tide tables of the northern harbours, part {}",)"
                               R"("domain":"example.org","retrieved_at":"2026-12-01T10:00:00Z","truncated":false,"evidence_kind":"page_excerpt"}})",
                               i ? "," : "", i, i, link("news.example.org", i), i);
    }
    std::string activity;
    for (int i = 0; i < 100; ++i) {
        // The three hosts make the 300 activity links distinct; with the 190 source links the
        // trail holds 490, about a million characters of URL.
        activity += fmt::format(R"({}{{"id":"act-{}","kind":"web_search","status":"completed","evidence_count":8,)"
                                R"("queries":["harbour tides {}","salt roads","northern ports"],"urls":["{}","{}","{}"],)"
                                R"("objective":"Find the tide tables the scene relies on.","error":null,"retryable":false,"cached":true}})",
                                i ? "," : "", i, i, link("a.example.org", i), link("b.example.org", i), link("c.example.org", i));
    }
    std::string citations;
    for (int i = 0; i < 1000; ++i) {
        // The modulus makes each citation name an existing source: the first 50 sources are cited
        // six times, the others five.
        citations += fmt::format(R"({}{{"source_id":"src_{:016x}","start":{}}})", i ? "," : "", i % 190, i);
    }
    std::string const text =
        fmt::format(R"({{"version":1,"sources":{{{}}},"citations":[{}],"activity":[{}]}})", sources, citations, activity);
    auto const document = util::json::parse(text).value();
    for (auto _ : state) {
        auto research = api::web_research::WebResearch::lenient(document.root());
        // The size test comes before activity[99], so that index exists when it is read. Checking
        // its three links also catches a reader that keeps the activity but drops links of this
        // length.
        if (!research || research->sources.size() != 190 || research->activity.size() != 100 || research->activity[99].urls.size() != 3) {
            state.SkipWithError("the trail did not keep every source and activity");
            break;
        }
        benchmark::DoNotOptimize(research);
    }
}
BENCHMARK(read_largest_research_trail)->Unit(benchmark::kMillisecond);

}  // namespace chat_figures

