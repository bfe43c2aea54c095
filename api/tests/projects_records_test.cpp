/*
 * Calls the record reader and writer, the reply decoders and the body writers directly on literal
 * JSON, with no service involved. Tables pair a text with its exact error message or with whether
 * it reads, and a loop runs each entry through the same call. One shared text of required keys
 * goes into both the plain records and the creation replies, so values expected further down
 * depend on it. Written bodies are compared as whole texts, which pins key order and spacing, and
 * the kept list is also read back.
 */
#include <gtest/gtest.h>

#include "api/client.h"

// The project records as the service sends them and as the store keeps them, and the bodies the
// project requests write.
namespace {

using api::projects::Project;

// Members without the surrounding braces, so a case can close the object at once or append more.
// There is no trailing comma, which is why the additions below start with one.
std::string const required_keys =
    R"("id":"p1","title":"Novel","word_count":1200,"is_archived":false,"is_pinned":true,"updated_at":"2024-01-02T03:04:05Z")";

// Whole seconds with no fraction and a zero offset. 1'704'164'645 is 2024-01-02T03:04:05Z, the
// time used in the JSON texts.
util::DateTime utc(std::int64_t seconds) { return util::DateTime{std::chrono::sys_seconds(std::chrono::seconds(seconds)), 0, {}}; }

TEST(ProjectRecord, ReadsRequiredOptionalAndArrayForms)
{
    struct Case {
        std::string project;
        std::string error;  // empty: reads
    };
    // Null is fine for an optional key but not for `title`, and a repeated key fails only when the
    // record knows it: `slug` twice reads, `title` twice does not. `word_count` takes whole
    // numbers up to 18446744073709551615, the largest 64-bit value, yet refuses 1.0. The array
    // form has 14 places: 13 elements give a length error, 15 give "trailing characters".
    Case const cases[] = {
        {"{" + required_keys + "}", ""},
        {"{" + required_keys + R"(,"description":null,"genre":null,"pinned_at":null})", ""},
        {"{" + required_keys + R"(,"slug":"novel","slug":"again","members":[{"id":1}]})", ""},
        {R"({"id":"p1","title":null,"word_count":1,"is_archived":false,"is_pinned":true,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid type: null, expected a string"},
        {R"({"id":"p1","title":"T","word_count":1,"is_pinned":true,"updated_at":"2024-01-02T03:04:05Z"})",
         "missing field `is_archived`"},
        {"{" + required_keys + R"(,"title":"again"})", "duplicate field `title`"},
        {R"({"id":"p1","title":"T","word_count":-1,"is_archived":false,"is_pinned":true,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid value: integer `-1`, expected u64"},
        {R"({"id":"p1","title":"T","word_count":1.0,"is_archived":false,"is_pinned":true,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid type: floating point `1.0`, expected u64"},
        {R"({"id":"p1","title":"T","word_count":"1","is_archived":false,"is_pinned":true,"updated_at":"2024-01-02T03:04:05Z"})",
         "invalid type: string \"1\", expected u64"},
        {R"({"id":"p1","title":"T","word_count":18446744073709551615,"is_archived":false,"is_pinned":true,"updated_at":"2024-01-02T03:04:05Z"})",
         ""},
        {R"({"id":"p1","title":"T","word_count":1,"is_archived":false,"is_pinned":true,"updated_at":"2024-01-02 03:04:05Z"})",
         "\"2024-01-02 03:04:05Z\" is not an RFC 3339 date-time"},
        {"{" + required_keys + R"(,"pinned_at":"2024-01-02T03:04:05"})", "\"2024-01-02T03:04:05\" is not an RFC 3339 date-time"},
        {R"(["p1","T",1,false,false,null,null,null,"2024-01-02T03:04:05Z",null,null,null,null,null])", ""},
        {R"(["p1","T",1,false,false,null,null,null,"2024-01-02T03:04:05Z",null,null,null,null])",
         "invalid length 13, expected struct Project with 14 elements"},
        {R"(["p1","T",1,false,false,null,null,null,"2024-01-02T03:04:05Z",null,null,null,null,null,null])",
         "trailing characters"},
        {R"("p1")", "invalid type: string \"p1\", expected struct Project"},
    };
    for (auto const& c : cases) {
        // The reader takes a list, so each record is wrapped in brackets. The expected messages
        // are those of the record itself, with nothing added for its place in the list.
        auto read = api::projects::read_list("[" + c.project + "]");
        if (c.error.empty()) {
            // The streamed text is evaluated only when the check fails, so `error()` is not asked
            // of a successful read.
            EXPECT_TRUE(read) << c.project << ": " << read.error();
        } else {
            ASSERT_FALSE(read) << c.project;
            EXPECT_EQ(read.error(), c.error) << c.project;
        }
    }
    // Only the required keys: every optional field is none, never an empty text.
    auto const bare = api::projects::read_list("[{" + required_keys + "}]").value().at(0);
    // Fields not named here keep their defaults, so this one comparison also proves that
    // `is_archived` is false and that the optional fields are none.
    Project expected{.id = "p1", .title = "Novel", .word_count = 1200, .is_pinned = true, .updated_at = utc(1'704'164'645)};
    EXPECT_EQ(bare, expected);
    // The array form reads like the object form.
    auto const listed = api::projects::read_list(
        R"([["p1","Novel",1200,false,true,null,null,null,"2024-01-02T03:04:05Z",null,null,null,null,null]])");
    EXPECT_EQ(listed.value().at(0), expected);
}

TEST(ProjectRecord, KeptListWritesEveryKeyAndReadsBackEqual)
{
    // Holds values that are easily lost on the way: quotes, a line break, a character outside the
    // 16-bit range, the largest count, a fraction with an offset, and an empty `folder_name` that
    // must not turn into none.
    Project full{
        .id = "p/1",
        .title = "The \"Long\" Winter\n\u00e9 \U0001F600",
        .word_count = 18446744073709551615u,
        .is_archived = true,
        .is_pinned = true,
        .pinned_at = util::DateTime{utc(1'704'164'645).seconds, 250'000'000, std::chrono::hours(2)},
        .folder_id = "folder-1",
        .folder_name = "",
        .updated_at = utc(0),
        .last_opened_page_id = "page-9",
        .description = "A story",
        .genre = "fantasy",
        .cover_url = "https://covers.example/1.png",
        .cover_palette_key = "dusk",
    };
    Project const bare{.id = "p2", .title = "", .updated_at = utc(1'704'164'645)};
    std::vector<Project> const projects{full, bare};
    auto const text = api::projects::write_list(projects).value();
    // The first "},{" is the seam between the two records. Skipping two characters starts the
    // comparison at the brace of the second record and runs to the closing bracket. Empty optional
    // fields are written as null, not left out.
    EXPECT_EQ(text.substr(text.find("},{") + 2),
              R"({"id":"p2","title":"","word_count":0,"is_archived":false,"is_pinned":false,"pinned_at":null,)"
              R"("folder_id":null,"folder_name":null,"updated_at":"2024-01-02T03:04:05Z","last_opened_page_id":null,)"
              R"("description":null,"genre":null,"cover_url":null,"cover_palette_key":null}])");
    // The seconds are kept in UTC and the offset beside them: 03:04:05 with two hours added is
    // written as 05:04:05 and "+02:00", and 250'000'000 nanoseconds become ".250".
    EXPECT_NE(text.find(R"("pinned_at":"2024-01-02T05:04:05.250+02:00")"), std::string::npos);
    EXPECT_EQ(api::projects::read_list(text).value(), projects);
}

TEST(ProjectReplies, CreationHoldsTheProjectBesideItsFirstPage)
{
    // A member without braces, so it can stand before or after the project's own keys. The
    // negative `sort_order` shows that the number is signed.
    std::string const initial = R"("initial_page":{"id":"pg1","project_id":"p1","sort_order":-2,"title":"Untitled Page"})";
    struct Case {
        std::string body;
        std::string error;
    };
    // The page is a key among the project's own keys, so their order is free and unknown keys such
    // as `created_at` are skipped. This combined record has no array form, while the page inside
    // it and the reply around it do: their arrays fail on length, not on type.
    Case const cases[] = {
        {R"({"project":{)" + required_keys + "," + initial + R"(,"created_at":"x"}})", ""},
        {R"({"project":{)" + initial + "," + required_keys + "}}", ""},
        {R"({"project":{)" + required_keys + "}}", "missing field `initial_page`"},
        {R"({"project":{)" + required_keys + R"(,"initial_page":{"id":"pg1","project_id":"p1","title":"T"}}})",
         "missing field `sort_order`"},
        {R"({"project":{)" + required_keys + R"(,"initial_page":["pg1","p1",0]}})",
         "invalid length 3, expected struct InitialPage with 4 elements"},
        {R"({"project":["p1","T",1,false,false,null,null,null,"2024-01-02T03:04:05Z",null,null,null,null,null,["pg1","p1",0,"T"]]})",
         "invalid type: sequence, expected struct ProjectWithPage"},
        {R"({"projects":{}})", "missing field `project`"},
        {"[]", "invalid length 0, expected struct ProjectReply with 1 element"},
    };
    using Reply = api::projects::ProjectReply<api::projects::ProjectWithPage>;
    for (auto const& c : cases) {
        auto read = api::decode<Reply>(201, c.body);
        if (c.error.empty()) {
            ASSERT_TRUE(read) << c.body << ": " << read.error().debug();
            // The outer `project` is the reply's key; the inner one is the plain record that
            // stands next to `initial_page`.
            EXPECT_EQ(read->project.project.title, "Novel");
            EXPECT_EQ(read->project.initial_page.sort_order, -2);
        } else {
            ASSERT_FALSE(read) << c.body;
            EXPECT_EQ(read.error().decode_error()->message, c.error) << c.body;
        }
    }
}

TEST(ProjectReplies, DoneAndPinToggle)
{
    struct Case {
        std::string body;
        bool reads;
    };
    // No key is looked at, so an object reads even with a repeated one, and an empty array does
    // too. An empty body, a filled array, a scalar or a second value after the first fails.
    Case const done[] = {
        {"{}", true},           {R"({"deleted":true,"deleted":false})", true}, {"[]", true},  {" [ ] \n", true},
        {"", false},            {"[1]", false},                                 {"null", false}, {"\"ok\"", false},
        {"{} {}", false},       {"0", false},
    };
    for (auto const& c : done) {
        EXPECT_EQ(api::decode<api::projects::Done>(200, c.body).has_value(), c.reads) << c.body;
    }
    // Here `pinned` is a known key, so repeating it fails, and the text "false" is not taken for
    // the boolean. The `project` beside it is ignored.
    Case const toggles[] = {
        {R"({"pinned":false,"project":{"id":"p1"}})", true},
        {"[true]", true},
        {"[]", false},
        {R"({"pinned":"false"})", false},
        {R"({"pinned":true,"pinned":true})", false},
    };
    for (auto const& c : toggles) {
        EXPECT_EQ(api::decode<api::projects::PinToggle>(200, c.body).has_value(), c.reads) << c.body;
    }
    EXPECT_FALSE(api::decode<api::projects::PinToggle>(200, R"({"pinned":false,"project":{}})")->pinned);
    EXPECT_EQ(api::decode<api::projects::PinToggle>(200, "[]").error().decode_error()->message,
              "invalid length 0, expected struct PinToggle with 1 element");
    EXPECT_EQ(api::decode<api::projects::ProjectList>(200, "[]").error().decode_error()->message,
              "invalid length 0, expected struct ProjectList with 1 element");
    EXPECT_EQ(api::decode<api::projects::ProjectList>(200, R"({"projects":{}})").error().decode_error()->message,
              "invalid type: map, expected a sequence");
}

TEST(ProjectBodies, AreWrittenKeyByKey)
{
    EXPECT_EQ(api::projects::creation_body(api::projects::new_project_title, api::projects::new_project_description,
                                           "untitled-project-m88jrmo0")
                  .value(),
              R"({"title":"Untitled Project","description":"A new writing project","slug":"untitled-project-m88jrmo0"})");
    EXPECT_EQ(api::projects::rename_body("Der \"Weg\"\tnach S\u00fcden").value(),
              "{\"title\":\"Der \\\"Weg\\\"\\tnach S\u00fcden\"}");
    EXPECT_EQ(api::projects::rename_body("").value(), R"({"title":""})");
    EXPECT_EQ(api::projects::last_page_body("page/7").value(), R"({"page_id":"page/7"})");
    // A lone 0xC3 opens a two-byte UTF-8 sequence that never ends. Writing the body fails, so no
    // broken text can be sent.
    EXPECT_FALSE(api::projects::rename_body("\xc3"));
}

TEST(ProjectBodies, SlugsCountMillisecondsInBase36)
{
    using std::chrono::milliseconds;
    using std::chrono::system_clock;
    struct Case {
        system_clock::time_point now;
        char const* slug;
    };
    // Digits run from 0 to 9 and then a to z, so 35 is "z" and 36 is "10". Adding 999 to a value
    // ending in "mo0" carries: "o0" is 864, the sum 1863 is 1296 + 15 * 36 + 27, which gives
    // "nfr". Times before the epoch count as 0.
    Case const cases[] = {
        {system_clock::time_point(milliseconds(1'741'942'800'000)), "untitled-project-m88jrmo0"},
        {system_clock::time_point(milliseconds(1'741'942'800'999)), "untitled-project-m88jrnfr"},
        {system_clock::time_point(milliseconds(1)), "untitled-project-1"},
        {system_clock::time_point(milliseconds(35)), "untitled-project-z"},
        {system_clock::time_point(milliseconds(36)), "untitled-project-10"},
        {system_clock::time_point(milliseconds(0)), "untitled-project-0"},
        {system_clock::time_point(milliseconds(-5000)), "untitled-project-0"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(api::projects::new_project_slug(c.now), c.slug);
    }
}

}  // namespace
