// An answer's metadata: the plain members read strictly, the rich ones leniently, and the passage
// feedback held to its limits; the research agents kept from their list.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "api/chat_meta.h"
#include "api/tests/merged_object.h"
#include "util/json.h"

namespace {

using api::chat_agents::AgentStatus;
using api::chat_meta::FeedbackIssue;
using api::chat_meta::MessageMeta;
using api::chat_meta::PassageFeedback;

// Reads one record from JSON text. Empty means that MessageMeta::read refused the record; the text
// itself has to be valid JSON, since the parse result is unwrapped without a check. The parsed
// document ends with this function, so the record handed back must own what it holds.
std::optional<MessageMeta> meta(std::string const& text)
{
    auto const document = util::json::parse(text).value();
    auto read = MessageMeta::read(document.root());
    return read ? std::optional<MessageMeta>(std::move(*read)) : std::nullopt;
}

TEST(MessageMeta, PlainMembersCostTheRecordRichOnesOnlyThemselves)
{
    struct Case {
        std::string text;
        bool reads;
    };
    // Null suits `reasoning`, `ai_operation_id` and `cannot_apply`, but not `refusal`, which has
    // to be a boolean when present. A wrong type in one of these refuses the record, while wrong
    // types in `feedback`, the proposals, `agents` and `client_event` do not. The record may also
    // be an array read by position: a short one such as ["op"] leaves the rest at their defaults,
    // twelve items fit and thirteen do not. The fourth position takes false but not null, as
    // `refusal` does by name.
    Case const cases[] = {
        {"{}", true},
        {R"({"unknown":1,"other":{"x":[]}})", true},
        {R"({"refusal":null})", false},
        {R"({"refusal":"true"})", false},
        {R"({"reasoning":3})", false},
        {R"({"reasoning":null,"ai_operation_id":null})", true},
        {R"({"ai_operation_id":7})", false},
        {R"({"cannot_apply":{}})", false},
        {R"({"cannot_apply":null})", true},
        {R"({"cannot_apply":["one","two"]})", false},
        {R"({"cannot_apply":7})", false},
        {R"({"feedback":"good","proposals":{},"replace_proposals":3,"card_proposals":"x","agents":{},"client_event":[1]})", true},
        {R"({"lens":{"any":"value"},"web_research":[1,2]})", true},
        {R"(["op"])", true},
        {"[null,null,null,false,null,null,null,null,null,null,null,null]", true},
        {"[null,null,null,false,null,null,null,null,null,null,null,null,null]", false},
        {R"([null,null,null,null])", false},
        {R"("text")", false},
        {"null", false},
        {"true", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(meta(c.text).has_value(), c.reads) << c.text;
    }
    EXPECT_EQ(*meta("{}"), MessageMeta{});
    EXPECT_EQ(*meta(R"({"unknown":1})"), MessageMeta{});
    EXPECT_EQ(meta(R"(["op"])")->ai_operation_id, "op");
    // An empty reason is still a reason: the member is present and holds "". The next line gives
    // the same record as a one-item array, the form that two items overfill.
    EXPECT_EQ(meta(R"({"cannot_apply":{"reason":""}})")->cannot_apply->reason, "");
    EXPECT_EQ(meta(R"({"cannot_apply":["It is gone."]})")->cannot_apply->reason, "It is gone.");
    // Text is kept as sent, with the spaces around it.
    EXPECT_EQ(meta(R"({"ai_operation_id":"  op-1 ","reasoning":"Because."})")->ai_operation_id, "  op-1 ");
}

TEST(MessageMeta, ARepeatedKeyCountsOnceWithItsLastValueAtEveryDepth)
{
    // Only the last value is judged. The null for `refusal` would refuse the record by itself, but
    // the later true replaces it. Inside the agent, "b" replaces "a" in the same way.
    auto read = meta(R"({"refusal":null,"refusal":true,"agents":[{"agent_id":"a","agent_id":"b","label":"L","status":"started","findings":0}]})");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->refusal);
    ASSERT_EQ(read->agents.size(), 1u);
    EXPECT_EQ(read->agents[0].agent_id, "b");
    // The same two values in the other order are refused, because null is now the last one.
    EXPECT_FALSE(meta(R"({"refusal":true,"refusal":null})"));
}

// One fault in the feedback drops all of it, and never the record around it.
TEST(PassageFeedback, WholeOrNotAtAll)
{
    std::string const issue = R"({"type":"repetition","quote":"the the","why":"Doubled."})";
    auto issues = [&](int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            list += (i ? "," : "") + issue;
        }
        return "[" + list + "]";
    };
    // Doubled braces are fmt's escape for a single one. The type is pasted in unescaped, so it
    // must hold no quote or backslash.
    auto typed = [](std::string const& type) { return fmt::format(R"([{{"type":"{}","quote":"q","why":"w"}}])", type); };
    struct Case {
        std::string feedback;
        std::optional<PassageFeedback> expected;
    };
    // An empty list of issues is feedback in its own right, distinct from both a text and no
    // feedback.
    PassageFeedback const none_listed{PassageFeedback::Issues{}};
    // `issues` decides the form and has to be present: null means that `text` counts, a list means
    // that `text` is ignored. A text of nothing but white space, the no-break space included, is
    // refused, yet an accepted text keeps its outer spaces. Five issues are the limit, and one
    // issue with a blank or missing `why` costs the good ones beside it. A type may have 64
    // characters, spaces counted: a space and 63 letters fit, a further space makes 65 and is
    // refused.
    Case const cases[] = {
        {R"({"text":"Tighter."})", std::nullopt},
        {R"({"issues":null,"text":"Tighter."})", PassageFeedback{PassageFeedback::Text{"Tighter."}}},
        {R"({"issues":null,"text":"  Tighter. "})", PassageFeedback{PassageFeedback::Text{"  Tighter. "}}},
        {R"({"issues":null})", std::nullopt},
        {R"({"issues":null,"text":null})", std::nullopt},
        {R"({"issues":null,"text":" \n\u00a0"})", std::nullopt},
        {R"({"issues":null,"text":3})", std::nullopt},
        {R"({"issues":[],"text":"dropped"})", none_listed},
        {R"({"issues":{}})", std::nullopt},
        {"\"text\"", std::nullopt},
        {"4", std::nullopt},
        {"[]", std::nullopt},
        {R"([null,"Tighter."])", PassageFeedback{PassageFeedback::Text{"Tighter."}}},
        {R"([null,"a",1])", std::nullopt},
        {R"({"issues":)" + issues(5) + "}", PassageFeedback{PassageFeedback::Issues{std::vector<FeedbackIssue>(5, {"repetition", "the the", "Doubled."})}}},
        {R"({"issues":)" + issues(6) + "}", std::nullopt},
        {R"({"issues":[["t","q","w"]]})", PassageFeedback{PassageFeedback::Issues{{{"t", "q", "w"}}}}},
        {R"({"issues":[["t","q"]]})", std::nullopt},
        {R"({"issues":[)" + issue + R"(,{"type":"t","quote":"q","why":"  "},)" + issue + "]}", std::nullopt},
        {R"({"issues":[)" + issue + R"(,{"type":"t","quote":"q"}]})", std::nullopt},
        {R"({"issues":)" + typed(std::string(64, 'a')) + "}", PassageFeedback{PassageFeedback::Issues{{{std::string(64, 'a'), "q", "w"}}}}},
        {R"({"issues":)" + typed(std::string(65, 'a')) + "}", std::nullopt},
        {R"({"issues":)" + typed(" " + std::string(63, 'a')) + "}", PassageFeedback{PassageFeedback::Issues{{{" " + std::string(63, 'a'), "q", "w"}}}}},
        {R"({"issues":)" + typed(" " + std::string(63, 'a') + " ") + "}", std::nullopt},
    };
    for (auto const& c : cases) {
        // `ai_operation_id` comes after the feedback, so finding it shows that reading went on
        // past a refused member.
        auto read = meta(R"({"feedback":)" + c.feedback + R"(,"ai_operation_id":"op"})");
        ASSERT_TRUE(read) << c.feedback;
        EXPECT_EQ(read->feedback, c.expected) << c.feedback;
        EXPECT_EQ(read->ai_operation_id, "op") << "a bad feedback leaves the rest: " << c.feedback;
    }

    std::string wide;
    for (int i = 0; i < 64; ++i) {
        wide += "\u00e9";  // two bytes, one character
    }
    // The 64 characters take 128 bytes and still pass, so the limit counts characters and not
    // bytes.
    EXPECT_TRUE(meta(R"({"feedback":{"issues":)" + typed(wide) + "}}")->feedback);
    // Gives `quote` and `why` the same length, so that 400 is shown to fit both, and 401 in both
    // is refused.
    auto quoted = [](std::size_t length) {
        return fmt::format(R"({{"feedback":{{"issues":[{{"type":"t","quote":"{}","why":"{}"}}]}}}})", std::string(length, 'q'),
                           std::string(length, 'w'));
    };
    EXPECT_TRUE(meta(quoted(400))->feedback);
    EXPECT_FALSE(meta(quoted(401))->feedback);
}

TEST(ChatAgents, KeptFromTheirList)
{
    // The lambda returns by value, so the list is copied out of the temporary record. It also
    // relies on the record being read, which holds because a bad `agents` member does not refuse
    // it.
    auto agents = [](std::string const& list) { return meta(R"({"agents":)" + list + "}")->agents; };
    // Extra members bring their own leading comma, and one that names an existing key stands in
    // for its value.
    auto agent = [](std::string_view members) {
        return api::testing_support::merged(R"({"agent_id":"a1","label":"Harbours","status":"working","findings":3})", members);
    };
    // Anything but a list gives no agents, the same result as an empty list.
    for (std::string const value : {"null", "\"a\"", "3", "{}", "[]"}) {
        EXPECT_TRUE(agents(value).empty()) << value;
    }
    struct Case {
        std::string agent;
        bool kept;
    };
    // `agent_id` and `label` must not be empty, though a single space is enough for a label.
    // `step` may be missing but not null; `report_file_id` may be either. `findings` is required
    // and has to be an unsigned 32-bit integer, so 3.0, -1 and 4294967296, which is 2^32, each
    // drop the agent. A status matches by exact spelling, or as an object holding null. As an
    // array an agent needs its first five members, and the sixth is optional.
    Case const cases[] = {
        {agent(""), true},
        {agent(R"(,"agent_id":"")"), false},
        {R"({"agent_id":"a1","label":"","status":"working","findings":3})", false},
        {R"({"agent_id":"a1","label":" ","status":"working","findings":3})", true},
        {agent(R"(,"step":null)"), false},
        {agent(R"(,"report_file_id":null)"), true},
        {agent(R"(,"report_file_id":4)"), false},
        {R"({"agent_id":"a1","label":"L","status":"working","findings":3.0})", false},
        {R"({"agent_id":"a1","label":"L","status":"working","findings":-1})", false},
        {R"({"agent_id":"a1","label":"L","status":"working","findings":4294967296})", false},
        {R"({"agent_id":"a1","label":"L","status":"working","findings":"3"})", false},
        {R"({"agent_id":"a1","label":"L","status":"working"})", false},
        {R"({"agent_id":"a1","label":"L","status":"cancelled","findings":0})", false},
        {R"({"agent_id":"a1","label":"L","status":"Working","findings":0})", false},
        {R"({"agent_id":"a1","label":"L","status":"canceled","findings":0})", true},
        {R"({"agent_id":"a1","label":"L","status":"timed_out","findings":0})", true},
        {R"({"agent_id":"a1","label":"L","status":{"working":null},"findings":0})", true},
        {R"({"agent_id":"a1","label":"L","status":{"working":true},"findings":0})", false},
        {R"({"agent_id":"a1","label":"L","status":{"working":{}},"findings":0})", false},
        {R"({"agent_id":"a1","label":"L","status":{},"findings":0})", false},
        {agent(R"(,"mood":{"any":1})"), true},
        {R"(["a1","L","completed","step",2])", true},
        {R"(["a1","L","completed","step",2,"f1"])", true},
        {R"(["a1","L","completed"])", false},
    };
    for (auto const& c : cases) {
        // The list holds one agent, so its size is 1 when the agent is kept and 0 when it is
        // dropped.
        EXPECT_EQ(agents("[" + c.agent + "]").size(), c.kept ? 1u : 0u) << c.agent;
    }
    // Bad entries are dropped one by one and not with the list: null and 4 go, and the two agents
    // after them stay in order.
    auto const mixed = agents("[null,4," + agent(R"(,"step":"Reading")") + "," + agent("") + "]");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].step, "Reading");
    // A missing step reads as empty text, while a missing report file stays unset.
    EXPECT_EQ(mixed[1].step, "");
    EXPECT_EQ(mixed[1].status, AgentStatus::working);
    EXPECT_EQ(mixed[1].report_file_id, std::nullopt);
    EXPECT_EQ(agents(R"([["a1","L","completed","",2]])").at(0).status, AgentStatus::completed);
}

}  // namespace
