// The chat's records: sessions and stored messages, the bodies that create and rename sessions,
// and the files a session saved.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "api/chat_files.h"
#include "api/chat_meta.h"
#include "api/chat_sessions.h"
#include "api/proposals.h"

namespace {

using api::chat_sessions::ChatMessage;
using api::chat_sessions::ChatRole;
using api::chat_sessions::ChatSession;
using api::chat_sessions::ChatSessionWithMessages;

// Gives back an empty string when the text reads and the error's message when it does not, so
// callers test for success by emptiness. A failure whose message was empty would pass for a
// success here.
template <typename T>
std::string error_of(std::string_view text)
{
    auto read = api::json::read_text<T>(text);
    return read ? std::string() : read.error().message;
}

// The double quotes belong to the value, so it can be dropped into JSON as a complete string. Its
// half second and its +02:00 offset are what the first test looks for after reading.
constexpr std::string_view at = R"("2025-03-04T05:06:07.5+02:00")";

// The caller's members follow a fixed comma, so they must not be empty and must not end in a comma
// of their own. The doubled braces are fmt's way of writing one literal brace.
std::string session(std::string_view members) { return fmt::format(R"({{"id":"c1","project_id":"p1",{}}})", members); }

// Builds a reply with a valid session and exactly one message, leaving role, content and metadata
// to the caller. Because everything around the members is known to read, a refusal can be put down
// to the members themselves.
std::string message(std::string_view members)
{
    // The inner format uses {0} twice to give both session timestamps the same value. The outer
    // one fills its places in order: the session, the members, then the message's own timestamp.
    return fmt::format(R"({{"session":{},"messages":[{{"id":"m1",{},"created_at":{}}}]}})",
                       session(fmt::format(R"("title":"T","archived":false,"created_at":{0},"updated_at":{0})", at)), members, at);
}

// Reads whole lists, as an array of sessions in either the object or the positional form, and
// compares only whether the read succeeds. The values themselves are checked once, at the end.
TEST(ChatSessionRecords, ReadByTheStrictRules)
{
    struct Case {
        std::string reply;
        bool reads;
    };
    std::string const times = fmt::format(R"("created_at":{0},"updated_at":{0})", at);
    // Unknown members are skipped, while a missing, null or repeated known member refuses the
    // reply. The timestamp case fails over a created_at without an offset, since its updated_at
    // ends in Z. The positional form needs exactly six places: id, project, title, archived and
    // two times, so five or seven are refused.
    Case const cases[] = {
        {"[" + session(R"("title":"","archived":false,)" + times) + "]", true},
        {"[" + session(R"("title":"T","archived":true,"extra":{"any":[1,{"x":null}]},)" + times) + "]", true},
        {"[" + session(R"("title":"T",)" + times) + "]", false},
        {"[" + session(R"("title":"T","archived":null,)" + times) + "]", false},
        {"[" + session(R"("title":"T","archived":false,"created_at":"2025-03-04T05:06:07","updated_at":"2025-03-04T05:06:07Z")") + "]", false},
        {"[" + session(R"("title":"T","title":"U","archived":false,)" + times) + "]", false},
        {fmt::format(R"([["c1","p1","T",false,{0},{0}]])", at), true},
        {fmt::format(R"([["c1","p1","T",false,{0}]])", at), false},
        {fmt::format(R"([["c1","p1","T",false,{0},{0},1]])", at), false},
        {"[]", true},
        {"{}", false},
        {"[] x", false},
        // One good session and one bad: nothing of the reply is used.
        {"[" + session(R"("title":"T","archived":false,)" + times) + "," + session(R"("title":"T")") + "]", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(error_of<std::vector<ChatSession>>(c.reply).empty(), c.reads) << c.reply;
    }
    // The positional form must fill the same fields as the object form. The fraction .5 becomes
    // 500,000,000 nanoseconds, and the offset is kept as two hours instead of being folded into
    // UTC.
    auto const read = api::json::read_text<std::vector<ChatSession>>(fmt::format(R"([["c1","p1","",false,{0},{0}]])", at)).value();
    EXPECT_EQ(read.at(0).title, "");
    EXPECT_EQ(read.at(0).created_at.offset, std::chrono::hours(2));
    EXPECT_EQ(read.at(0).created_at.nanosecond, 500'000'000u);
}

// Separates two outcomes that are easy to confuse: a bad role or a repeated member refuses the
// whole reply, whereas metadata of the wrong shape is dropped and its message still reads.
TEST(ChatSessionRecords, MessagesTheirRolesAndMetadata)
{
    struct Case {
        std::string members;
        bool reads;
        // Looked at only when the reply reads, so it is false in the refused cases without meaning
        // anything there.
        bool has_meta;
    };
    // A role may be a bare name or an object with that name as its one key and null as its value;
    // names are case-sensitive. Metadata that is a string, a number or an object with a wrongly
    // typed member leaves meta_json empty. An empty object or a positional array counts as
    // metadata present, so presence does not mean that any field was set.
    Case const cases[] = {
        {R"("role":"system","content":"")", true, false},
        {R"("role":"assistant","content":"A","meta_json":null)", true, false},
        {R"("role":{"user":null},"content":"A")", true, false},
        {R"("role":{"user":{}},"content":"A")", false, false},
        {R"("role":{},"content":"A")", false, false},
        {R"("role":"System","content":"A")", false, false},
        {R"("role":"writer","content":"A")", false, false},
        {R"("role":"user","content":"A","content":"B")", false, false},
        {R"("role":"user","content":"A","meta_json":"{\"refusal\":true}")", true, false},
        {R"("role":"user","content":"A","meta_json":7)", true, false},
        {R"("role":"user","content":"A","meta_json":{"refusal":null})", true, false},
        {R"("role":"user","content":"A","meta_json":{"cannot_apply":{}})", true, false},
        {R"("role":"user","content":"A","meta_json":{})", true, true},
        {R"("role":"user","content":"A","meta_json":["op"])", true, true},
        // The metadata is a value first: its repeated key counts once, and the message reads.
        {R"("role":"user","content":"A","meta_json":{"refusal":"no","refusal":true})", true, true},
        {R"("role":"user","content":"A","meta_json":{"refusal":true},"meta_json":{})", false, false},
    };
    for (auto const& c : cases) {
        auto const text = message(c.members);
        auto read = api::json::read_text<ChatSessionWithMessages>(text);
        ASSERT_EQ(read.has_value(), c.reads) << text << (read ? "" : read.error().message);
        if (read) {
            EXPECT_EQ(read->messages.at(0).meta_json.has_value(), c.has_meta) << text;
        }
    }
    // The later of the two refusal members wins: "no" would not fit a boolean, but true replaces
    // it before the fields are read. The spaces around "op" must survive, as the id is not
    // trimmed.
    auto const repeated = api::json::read_text<ChatSessionWithMessages>(
        message(R"("role":"assistant","content":"A","meta_json":{"refusal":"no","refusal":true,"ai_operation_id":" op "})"));
    EXPECT_TRUE(repeated->messages.at(0).meta_json->refusal);
    EXPECT_EQ(repeated->messages.at(0).meta_json->ai_operation_id, " op ");
    EXPECT_EQ(repeated->messages.at(0).role, ChatRole::assistant);

    // The positional message holds every place, the metadata's included.
    auto positional = fmt::format(R"({{"session":{},"messages":[["m1","user","Hi",null,{}]]}})",
                                  fmt::format(R"(["c1","p1","T",false,{0},{0}])", at), at);
    EXPECT_EQ(error_of<ChatSessionWithMessages>(positional), "");
    // The same message with the null left out has four places instead of five. The timestamp then
    // stands where the metadata belongs, and the read must fail instead of treating the metadata
    // as optional by position.
    positional = fmt::format(R"({{"session":{},"messages":[["m1","user","Hi",{}]]}})",
                             fmt::format(R"(["c1","p1","T",false,{0},{0}])", at), at);
    EXPECT_NE(error_of<ChatSessionWithMessages>(positional), "");
}

// Compares the exact text, so member order and spacing are part of what is held. An absent
// optional leaves no member at all, while an empty title or a false flag was set on purpose and
// must be written.
TEST(ChatSessionBodies, WrittenCompactInOrderWithOnlyWhatIsThere)
{
    using api::chat_sessions::CreateRequest;
    using api::chat_sessions::RenameRequest;
    using api::chat_sessions::SeedRole;
    struct Case {
        std::string written;
        std::string_view expected;
    };
    // The id comes first when there is one, and an empty list of messages is left out like an
    // absent title. A rename with nothing set is still a valid object, {}.
    Case const cases[] = {
        {api::json::write_json(CreateRequest{.project_id = "p1"}).value(), R"({"project_id":"p1"})"},
        {api::json::write_json(CreateRequest{.project_id = "p1", .title = ""}).value(), R"({"project_id":"p1","title":""})"},
        {api::json::write_json(CreateRequest{.project_id = "p1",
                                             .title = "Harbour \"notes\"",
                                             .messages = {{SeedRole::user, "Why?"}, {SeedRole::assistant, "Tide.\n"}}})
             .value(),
         R"({"project_id":"p1","title":"Harbour \"notes\"","messages":[{"role":"user","content":"Why?"},{"role":"assistant","content":"Tide.\n"}]})"},
        {api::json::write_json(CreateRequest{.id = "c9", .project_id = "p1", .title = "Run"}).value(),
         R"({"id":"c9","project_id":"p1","title":"Run"})"},
        {api::json::write_json(RenameRequest{}).value(), "{}"},
        {api::json::write_json(RenameRequest{.title = "New"}).value(), R"({"title":"New"})"},
        {api::json::write_json(RenameRequest{.title = "New", .archived = false}).value(), R"({"title":"New","archived":false})"},
        {api::json::write_json(RenameRequest{.archived = true}).value(), R"({"archived":true})"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.written, c.expected);
    }
}

TEST(ChatFileRecords, EveryFieldRequiredAndOnce)
{
    using api::chat_files::ChatFile;
    using api::chat_files::ChatFileEntry;
    // One list may mix both forms. The object's unknown size member is skipped, and the array
    // supplies id and path by position.
    EXPECT_EQ(error_of<std::vector<ChatFileEntry>>(R"([{"id":"f1","path":"plan.md","size":3},["f2","notes.md"]])"), "");
    EXPECT_NE(error_of<std::vector<ChatFileEntry>>(R"([{"id":"f1"}])"), "");
    EXPECT_NE(error_of<std::vector<ChatFileEntry>>(R"([{"id":"f1","path":"a","path":"b"}])"), "");
    EXPECT_NE(error_of<std::vector<ChatFileEntry>>(R"({"files":[]})"), "");
    // The members arrive in the reverse of the record's order, which shows that objects are
    // matched by name and not by place.
    auto const file = api::json::read_text<ChatFile>(R"({"content":"# Plan\n","path":"plan.md","id":"f1"})").value();
    // The parentheses around the record keep the preprocessor from splitting the braced list at
    // its commas into extra macro arguments.
    EXPECT_EQ(file, (ChatFile{"f1", "plan.md", "# Plan\n"}));
    EXPECT_NE(error_of<ChatFile>(R"({"id":"f1","path":"plan.md","content":null})"), "");
}

}  // namespace
