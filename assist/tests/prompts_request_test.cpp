// The prompts request and the cache of its answers.

#include "assist/prompts/request.h"

#include <gtest/gtest.h>

#include "editor/tests/notation.h"

namespace assist::prompts {
namespace {

using namespace std::chrono_literals;

// Hands head and then anchor to the request as parsed, without the sorting done in the
// paragraph_around test, so the ends reach it in whatever order the notation gives.
std::optional<PromptSuggestionsRequest> request_of(std::string const& page)
{
    auto const parsed = editor::notation::parse(page);
    return request("project-1", "page-1", parsed.doc, parsed.head, parsed.anchor);
}

TEST(PromptsRequest, TheSelectionAndItsParagraphWithinTheLimits)
{
    struct Case {
        char const* name;
        std::string page;
        std::optional<std::string> text;  // none: no request
        // None here means a request without context. It is not looked at when text is none, since
        // the loop moves on before comparing it.
        std::optional<std::string> context;
    };
    std::string const limit(4000, 'a');
    // The limit applies to the paragraph as well as to the selection. "twenty characters." is 18
    // characters long, so 3,983 more make a paragraph of 4,001, which stops the request, and 3,982
    // make exactly 4,000, which goes out as context. A context equal to the text is left out.
    Case const cases[] = {
        {"a word in its paragraph", "<p>The [lantern] maker</p>", "lantern", "The lantern maker"},
        {"the whole paragraph sends no context", "<p>[The lantern maker]</p>", "The lantern maker", std::nullopt},
        {"white space around is trimmed, context kept", "<p>The[ lantern ]maker</p>", "lantern", "The lantern maker"},
        {"two paragraphs have no paragraph around them", "<p>First [para</p><p>second] para</p>",
         "para\n\nsecond", std::nullopt},
        {"4,000 characters are sent", "<p>[" + limit + "]</p>", limit, std::nullopt},
        {"4,001 are not", "<p>[" + limit + "b]</p>", std::nullopt, std::nullopt},
        {"4,000 characters beyond ASCII", "<p>[" + std::string(2000, 'a') + [] {
             // Each of these 2,000 letters takes two bytes in UTF-8, so the selection is 4,000
             // characters but 6,000 bytes. The case fails if the limit is ever measured in bytes.
             std::string wide;
             for (int i = 0; i < 2000; ++i) {
                 wide += "\u00E9";
             }
             return wide;
         }() + "]</p>",
         std::string(2000, 'a') + [] {
             std::string wide;
             for (int i = 0; i < 2000; ++i) {
                 wide += "\u00E9";
             }
             return wide;
         }(),
         std::nullopt},
        {"a short selection in a paragraph of 4,001 sends nothing", "<p>[twenty characters.]" + std::string(3983, 'x') + "</p>",
         std::nullopt, std::nullopt},
        {"one of 4,000 sends it as context", "<p>[twenty characters.]" + std::string(3982, 'x') + "</p>", "twenty characters.",
         "twenty characters." + std::string(3982, 'x')},
        {"blank selection", "<p>a[   ]b</p>", std::nullopt, std::nullopt},
    };
    for (Case const& c : cases) {
        auto const made = request_of(c.page);
        // Must be an ASSERT: the lines below dereference c.text, which is empty whenever no
        // request is expected.
        ASSERT_EQ(made.has_value(), c.text.has_value()) << c.name;
        if (!made) {
            continue;
        }
        EXPECT_EQ(made->text, *c.text) << c.name;
        EXPECT_EQ(made->context, c.context) << c.name;
        EXPECT_EQ(made->project_id, "project-1");
        EXPECT_EQ(made->page_id, "page-1");
    }
}

TEST(PromptsRequest, ASelectionOutsideThePageIsNoRequest)
{
    auto const doc = editor::notation::doc("<p>short</p>");
    EXPECT_EQ(request("p", "q", doc, 2, 400), std::nullopt);
}

// Project and page stay fixed, so two requests built here differ in nothing but text and context.
PromptSuggestionsRequest asked(std::string text, std::optional<std::string> context)
{
    return {.project_id = "project-1", .page_id = "page-1", .text = std::move(text), .context = std::move(context)};
}

TEST(ServicePrompts, AnAnswerIsFreshForTenMinutesUnderItsExactRequest)
{
    // Time is passed in as an argument, so the ages below are plain offsets from this instant and
    // the test never waits.
    runtime::Instant const start{};
    ServicePrompts prompts;
    PromptSuggestions const answer{.ask = {"Why here?"}, .instruct = {}};
    prompts.keep(asked("lantern", "The lantern maker"), answer, start);

    // The limit itself is already too old: at nine minutes the answer is served, at exactly ten it
    // is not.
    EXPECT_NE(prompts.get(asked("lantern", "The lantern maker"), start + 9min), nullptr);
    EXPECT_EQ(prompts.get(asked("lantern", "The lantern maker"), start + 10min), nullptr);
    // The same words in another paragraph, or with no paragraph, are another request.
    EXPECT_EQ(prompts.get(asked("lantern", "A lantern"), start), nullptr);
    EXPECT_EQ(prompts.get(asked("lantern", std::nullopt), start), nullptr);
    // An empty context and no context are separate keys, and neither finds the answer kept with a
    // paragraph. These lookups use the starting instant, so age cannot be why they miss.
    EXPECT_EQ(prompts.get(asked("lantern", ""), start), nullptr);

    // Keeping a later answer drops those ten minutes old, and replaces an equal request's.
    prompts.keep(asked("maker", std::nullopt), answer, start + 5min);
    // The first answer is five minutes old here and still held. The lookup at ten minutes returned
    // null without removing it, because dropping is done when an answer is kept.
    EXPECT_EQ(prompts.size(), 2U);
    // At ten minutes "lantern" is dropped for its age and "maker" is overwritten rather than
    // added, which takes the size from 2 to 1.
    prompts.keep(asked("maker", std::nullopt), PromptSuggestions{.ask = {"Who?"}, .instruct = {}}, start + 10min);
    EXPECT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts.get(asked("maker", std::nullopt), start + 10min)->ask, std::vector<std::string>{"Who?"});
}

TEST(ServicePrompts, EachListOfTheServiceReplacesTheRulesOnlyWhenItHasEntries)
{
    PromptSuggestions const rules{.ask = {"a1", "a2", "a3"}, .instruct = {"i1", "i2", "i3"}};
    struct Case {
        char const* name;
        std::optional<PromptSuggestions> service;
        PromptSuggestions shown;
    };
    Case const cases[] = {
        {"no answer", std::nullopt, rules},
        {"no questions, three instructions", PromptSuggestions{.ask = {}, .instruct = {"s1", "s2", "s3"}},
         {.ask = rules.ask, .instruct = {"s1", "s2", "s3"}}},
        {"six questions are shown whole", PromptSuggestions{.ask = {"1", "2", "3", "4", "5", "6"}, .instruct = {}},
         {.ask = {"1", "2", "3", "4", "5", "6"}, .instruct = rules.instruct}},
    };
    for (Case const& c : cases) {
        // A null pointer stands for no answer. The two lists are decided separately, so one answer
        // can supply the instructions while the rules still supply the questions, and a longer
        // list from the service is not cut to the rules' three.
        EXPECT_EQ(merged(rules, c.service ? &*c.service : nullptr), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace assist::prompts
