// The research trail of an answer: refused whole for a wrong version or a count over its limit,
// otherwise each source and activity kept only when it passes its rule, and every link a public
// web address.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "api/chat_meta.h"
#include "api/tests/merged_object.h"
#include "api/web_research.h"
#include "util/json.h"

namespace {

using api::testing_support::merged;
using api::web_research::public_url;
using api::web_research::WebActivity;
using api::web_research::WebResearch;

// Checks how much of a research trail survives reading, at three depths: the whole trail is
// refused, one source or activity is dropped, or one field falls back to its default. The inputs
// are mostly a known good source or activity with a few members changed, so that a failure points
// at one rule. The helpers build JSON text, this function parses it and hands the root to
// WebResearch::lenient, and the tests compare what is left. The address rule is tested by itself
// first, and the last test reads a trail through the message metadata that holds it.
std::optional<WebResearch> trail(std::string const& text)
{
    auto const document = util::json::parse(text).value();
    return WebResearch::lenient(document.root());
}

// The host is news.example.org and the domain example.org, so the base case already relies on a
// domain being allowed to be a parent of the host.
std::string const good_source =
    R"({"id":"src_0123456789abcdef","url":"https://news.example.org/a","title":"Tides","domain":"example.org","retrieved_at":"2026-12-01T10:00:00Z","truncated":false,"evidence_kind":"page_excerpt"})";
// The fallback cases compare against a WebActivity with only its id set, so what this text gives
// for the other compared fields must match that type's defaults.
std::string const good_activity = R"({"id":"act-1","kind":"web_search","status":"completed","evidence_count":2})";

// Sources are passed as bare members and activities as bare items, and the braces and brackets are
// added here; citations bring their own brackets. The version goes in as raw text, which lets a
// case write 1.0 or -1 exactly.
std::string research(std::string const& sources, std::string const& activity, std::string const& citations = "[]",
                     std::string const& version = "1")
{
    return fmt::format(R"({{"version":{},"sources":{{{}}},"citations":{},"activity":[{}]}})", version, sources, citations, activity);
}

std::string repeated(std::string const& item, std::size_t count)
{
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        // The comma goes before every item but the first: "0" repeated 3 times gives 0,0,0, and a
        // count of 0 gives an empty text.
        list += (i ? "," : "") + item;
    }
    return list;
}

// Characters outside the Basic Multilingual Plane, two UTF-16 units each.
std::string waves(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // One such character takes four bytes in UTF-8 but two UTF-16 units, so 600 of them are
        // 2400 bytes and 1200 units. That tells a limit in units from one in bytes or characters.
        text += "\U0001F30A";
    }
    return text;
}

// The source, changed by `members`, under `key`.
std::string source(std::string const& members, std::string const& key = "src_0123456789abcdef")
{
    // Gives a "key":{...} member, not a whole object, so several can be joined with commas. The
    // key and the id inside are set separately; a case that changes the id must pass the same key
    // too, or it would be dropped for the mismatch instead.
    return fmt::format(R"("{}":{})", key, merged(good_source, members));
}

TEST(PublicUrl, OnlyPublicWebAddresses)
{
    struct Case {
        std::string url;
        bool accepted;
    };
    Case const cases[] = {
        {"https://example.org/a", true},
        {"http://example.org/a", true},
        {"HTTPS://Example.ORG/a", true},
        {"ftp://example.org/a", false},
        {"file:///etc/passwd", false},
        {"mailto:a@example.org", false},
        {"/relative/path", false},
        {"https://user@example.org/", false},
        {"https://:secret@example.org/", false},
        {"https://example.org/?token=abc", false},
        {"https://example.org/?a=1&X-Amz-Signature=abc", false},
        {"https://example.org/?TOKEN", false},
        {"https://example.org/?%74oken=1", false},
        {"https://example.org/?api+key=1&api_key=2", false},
        {"https://example.org/?tokens=1", true},
        {"https://example.org/?q=token", true},
        {"https://example.org/#sig=1", true},
        {"https://example.org/?&&sig", false},
        {"http://localhost/", false},
        {"http://LOCALHOST./", false},
        {"http://printer.local/", false},
        {"http://db.internal./x", false},
        {"http://internal/", false},
        {"http://notlocal/", true},
        {"http://0.1.2.3/", false},
        {"http://10.0.0.8/", false},
        {"http://127.0.0.1/", false},
        {"http://0x7f000001/", false},
        {"http://169.254.1.1/", false},
        {"http://172.16.0.1/", false},
        {"http://172.31.255.255/", false},
        {"http://172.32.0.1/", true},
        {"http://192.168.1.1/", false},
        {"http://224.0.0.1/", false},
        {"http://255.255.255.255/", false},
        {"http://100.64.0.1/", true},
        {"http://[::1]/", false},
        {"http://[2001:db8::1]/", false},
        {"https://example.org/" + std::string(2048 - 20, 'a'), true},
        {"https://example.org/" + std::string(2049 - 20, 'a'), false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(public_url(c.url).has_value(), c.accepted) << c.url;
    }
    // The accepted address is kept in normal form: scheme and host in lower case, the default port
    // 443 removed, and /a/../b resolved to /b.
    EXPECT_EQ(public_url("HTTPS://Example.ORG:443/a/../b")->text(), "https://example.org/b");
}

TEST(WebResearch, RefusedWhole)
{
    struct Case {
        std::string name;
        std::string text;
    };
    // The version must be the integer 1, so even 1.0 is refused. The limits count items as
    // written, before any is dropped: 101 copies of one activity are refused although they share a
    // single id.
    Case const cases[] = {
        {"null", "null"},
        {"a string", "\"research\""},
        {"version 2", research(source(""), good_activity, "[]", "2")},
        {"version 1.0", research(source(""), good_activity, "[]", "1.0")},
        {"a negative version", research(source(""), good_activity, "[]", "-1")},
        {"no citations", R"({"version":1,"sources":{},"activity":[]})"},
        {"sources that are a list", R"({"version":1,"sources":[],"citations":[],"activity":[]})"},
        {"1001 citations", research("", "", "[" + repeated("0", 1001) + "]")},
        {"101 activities", research("", repeated(good_activity, 101))},
    };
    for (auto const& c : cases) {
        // nullopt means the trail was refused, which differs from a trail that was read and turned
        // out empty.
        EXPECT_EQ(trail(c.text), std::nullopt) << c.name;
    }
    std::string sources;
    for (int i = 0; i < 191; ++i) {
        // The id is the number as 16 hex digits, padded with zeros: 190 becomes
        // src_00000000000000be. Key and id change together, so the sources are distinct and valid
        // and only their count can cause the refusal.
        sources += (i ? "," : "") + source(fmt::format(R"(,"id":"src_{:016x}")", i), fmt::format("src_{:016x}", i));
    }
    EXPECT_EQ(trail(research(sources, "")), std::nullopt) << "191 sources";
    // Cuts off the last source. A comma directly before "src_ occurs only between sources, since
    // inside one the id's value follows a colon; the 190 sources left are exactly the limit.
    std::string const most = sources.substr(0, sources.rfind(",\"src_"));
    EXPECT_EQ(trail(research(most, ""))->sources.size(), 190u);
    EXPECT_EQ(trail(research("", repeated(good_activity, 100)))->activity.size(), 1u) << "100 activities, one id";
    // 1000 citations are within the limit. The empty objects leave nothing behind, so the result
    // is present and equal to a default trail.
    EXPECT_EQ(trail(research("", "", "[" + repeated("{}", 1000) + "]")), (WebResearch{}));
}

TEST(WebResearch, SourcesByTheirRule)
{
    struct Case {
        std::string name;
        std::string source;
        bool kept;
    };
    // A domain must be the host itself or a parent at a dot, so badexample.org does not belong to
    // example.org. An id is src_ and exactly 16 lower-case hex digits; the wrong forms are passed
    // as the key too, so the form alone fails. The private address likewise names itself as its
    // domain. Titles are limited to 1200 UTF-16 units: 600 characters of two units fit, while 601
    // make 1202 and do not.
    Case const cases[] = {
        {"a good source", source(""), true},
        {"its domain the host itself", source(R"(,"domain":"news.example.org")"), true},
        {"a domain two labels up", source(R"(,"url":"https://a.b.example.org/","domain":"example.org")"), true},
        {"a host that only ends with the domain", source(R"(,"url":"https://badexample.org/")"), false},
        {"a domain in capitals", source(R"(,"domain":"Example.org")"), false},
        {"an empty domain", source(R"(,"domain":"")"), false},
        {"a domain of 254 units", source(fmt::format(R"(,"domain":"{}")", std::string(254, 'a'))), false},
        {"a key that is not its id", source("", "src_0123456789abcdee"), false},
        {"an id in capitals", source(R"(,"id":"src_0123456789ABCDEF")", "src_0123456789ABCDEF"), false},
        {"an id of 15 digits", source(R"(,"id":"src_0123456789abcde")", "src_0123456789abcde"), false},
        {"an id of 17 digits", source(R"(,"id":"src_0123456789abcdef0")", "src_0123456789abcdef0"), false},
        {"a date without a time", source(R"(,"retrieved_at":"2026-12-01")"), false},
        {"a time with an offset", source(R"(,"retrieved_at":"2026-12-01T10:00:00+02:00")"), true},
        {"a time without an offset", source(R"(,"retrieved_at":"2026-12-01T10:00:00")"), false},
        {"a private address", source(R"(,"url":"http://10.0.0.8/notes","domain":"10.0.0.8")"), false},
        {"a signed link", source(R"(,"url":"https://news.example.org/a?Token=1")"), false},
        {"an empty title", source(R"(,"title":"")"), true},
        {"a title of 1201 units", source(fmt::format(R"(,"title":"{}")", std::string(1201, 't'))), false},
        {"a title of 600 characters outside the BMP", source(fmt::format(R"(,"title":"{}")", waves(600))), true},
        {"a title of 601 characters outside the BMP", source(fmt::format(R"(,"title":"{}")", waves(601))), false},
        {"truncated as a string", source(R"(,"truncated":"false")"), false},
        {"an evidence kind not listed", source(R"(,"evidence_kind":"rumour")"), false},
        {"no evidence kind",
         R"("src_0123456789abcdef":{"id":"src_0123456789abcdef","url":"https://example.org/","title":"","domain":"example.org","retrieved_at":"2026-12-01T10:00:00Z","truncated":false})",
         false},
    };
    for (auto const& c : cases) {
        auto const read = trail(research(c.source, ""));
        // A bad source costs only itself: the trail must still be read, with an empty list of
        // sources.
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->sources.size(), c.kept ? 1u : 0u) << c.name;
    }
    auto const kept = trail(research(source(R"(,"url":"HTTPS://NEWS.example.org:443/a")"), ""))->sources.at(0);
    EXPECT_EQ(kept.url.text(), "https://news.example.org/a");
    EXPECT_EQ(kept.title, "Tides");
    EXPECT_EQ(kept.domain, "example.org");

    std::string const later = source(R"(,"id":"src_ffffffffffffffff")", "src_ffffffffffffffff");
    std::string const earlier = source(R"(,"id":"src_0000000000000000")", "src_0000000000000000");
    // Written with the highest id first and the lowest last, to show that sources come out in
    // ascending order of id, not in the order of the text.
    auto const ordered = trail(research(later + "," + source("") + "," + earlier, ""))->sources;
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].id, "src_0000000000000000");
    EXPECT_EQ(ordered[1].id, "src_0123456789abcdef");
    EXPECT_EQ(ordered[2].id, "src_ffffffffffffffff");
}

TEST(WebResearch, ActivitiesByTheirRule)
{
    auto activity = [](std::string const& members) { return merged(good_activity, members); };
    // Puts one activity alone in a trail and returns it if it was kept. A refused trail and a
    // dropped activity both give nullopt.
    auto only = [](std::string const& item) -> std::optional<WebActivity> {
        auto const read = trail(research("", item));
        if (!read || read->activity.empty()) {
            return std::nullopt;
        }
        return read->activity.at(0);
    };
    struct Dropped {
        std::string name;
        std::string activity;
    };
    // Breaking the rule for id, kind, status or evidence count loses the whole activity, unlike
    // the optional fields further down. The count must be written as an integer, so 2.0 is dropped
    // just as 9 is.
    Dropped const dropped[] = {
        {"an id with a dot", activity(R"(,"id":"act.1")")},
        {"an id of 81 bytes", activity(fmt::format(R"(,"id":"{}")", std::string(81, 'a')))},
        {"an empty id", activity(R"(,"id":"")")},
        {"nine pieces of evidence", activity(R"(,"evidence_count":9)")},
        {"evidence written 2.0", activity(R"(,"evidence_count":2.0)")},
        {"a kind not listed", activity(R"(,"kind":"web_read")")},
        {"a status in capitals", activity(R"(,"status":"Completed")")},
        {"no status", R"({"id":"a","kind":"web_fetch","evidence_count":0})"},
        {"a number", "7"},
    };
    for (auto const& c : dropped) {
        EXPECT_EQ(only(c.activity), std::nullopt) << c.name;
    }
    // Both values sit on their limits, 80 bytes and a count of 8. Capitals are allowed in an
    // activity's id, though not in a source's.
    EXPECT_TRUE(only(activity(fmt::format(R"(,"id":"{}","evidence_count":8)", std::string(80, 'A')))));

    // The line break inside this raw string falls between two members, where JSON allows white
    // space.
    auto const full = only(activity(R"(,"kind":"web_fetch","status":"failed","queries":["harbour tides","salt roads"],
        "urls":["https://example.org/a","http://100.64.0.1/b"],"objective":"Find tide tables.","error":"Timed out.","retryable":true,"cached":true)"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->queries, (std::vector<std::string>{"harbour tides", "salt roads"}));
    ASSERT_EQ(full->urls.size(), 2u);
    EXPECT_EQ(full->urls[1].text(), "http://100.64.0.1/b");
    EXPECT_EQ(full->objective, "Find tide tables.");
    EXPECT_EQ(full->error, "Timed out.");
    EXPECT_EQ(full->kind, api::web_research::WebActivityKind::web_fetch);
    EXPECT_EQ(full->status, api::web_research::WebActivityStatus::failed);
    EXPECT_TRUE(full->retryable && full->cached);

    // A field that breaks its own rule falls back; the activity stays.
    struct Fallback {
        std::string name;
        std::string members;
    };
    // A list stands or falls as a whole: one private address of three discards the two good ones
    // as well, and one number among the queries discards them all. Booleans are not converted, so
    // "true" and 1 both leave the default. A null counts as absent.
    Fallback const fallbacks[] = {
        {"four queries", R"(,"queries":["a","b","c","d"])"},
        {"a query that is a number", R"(,"queries":["a",1])"},
        {"a query of 2001 units", fmt::format(R"(,"queries":["{}"])", std::string(2001, 'q'))},
        {"queries that are a string", R"(,"queries":"a")"},
        {"one private URL of three", R"(,"urls":["https://example.org/a","https://example.org/b","http://192.168.0.4/"])"},
        {"four URLs", R"(,"urls":["https://a.org/","https://b.org/","https://c.org/","https://d.org/"])"},
        {"no URL in the list", R"(,"urls":[])"},
        {"an objective of 16001 units", fmt::format(R"(,"objective":"{}")", std::string(16001, 'o'))},
        {"an error of 101 units", fmt::format(R"(,"error":"{}")", std::string(101, 'e'))},
        {"cached as the string true", R"(,"cached":"true","retryable":1)"},
        {"everything null", R"(,"objective":null,"queries":null,"urls":null,"error":null,"retryable":null,"cached":null)"},
    };
    for (auto const& c : fallbacks) {
        auto const read = only(activity(c.members));
        ASSERT_TRUE(read) << c.name;
        // Comparing the whole activity also shows that the broken field did not disturb any other
        // compared field.
        EXPECT_EQ(*read, (WebActivity{.id = "act-1"})) << c.name;
    }
    // Exactly 100 units of error are kept, where 101 fell back above; the next line does the same
    // for an objective of 16000.
    EXPECT_EQ(only(activity(fmt::format(R"(,"error":"{}")", std::string(100, 'e'))))->error, std::string(100, 'e'));
    EXPECT_EQ(only(activity(fmt::format(R"(,"objective":"{}")", std::string(16000, 'o'))))->objective->size(), 16000u);

    // Of four items, 7 is not an object and the first x has too much evidence, so both are
    // dropped. A dropped activity does not reserve its id: the x with "first" is kept, and the x
    // with "second" is then the duplicate.
    auto const twice = trail(research("", "7," + activity(R"(,"id":"x","evidence_count":9)") + "," + activity(R"(,"id":"x","queries":["first"])") +
                                              "," + activity(R"(,"id":"x","queries":["second"])")))
                           ->activity;
    ASSERT_EQ(twice.size(), 1u) << "the first retained of an id wins";
    EXPECT_EQ(twice[0].queries, std::vector<std::string>{"first"});
}

TEST(WebResearch, ReadIntoAnAnswersMetadata)
{
    std::string const text = R"({"web_research":)" + research(source(""), good_activity) + R"(,"ai_operation_id":"op"})";
    auto const document = util::json::parse(text).value();
    // The trail is read here as one member of a larger object, next to ai_operation_id.
    auto const meta = api::chat_meta::MessageMeta::read(document.root());
    ASSERT_TRUE(meta && meta->web_research);
    EXPECT_EQ(meta->web_research->sources.size(), 1u);
    EXPECT_EQ(meta->web_research->activity.size(), 1u);

    // Version 2 gets the trail refused, but the metadata around it must still be read:
    // web_research is absent and ai_operation_id is still "op".
    auto const refused = util::json::parse(R"({"web_research":{"version":2},"ai_operation_id":"op"})").value();
    auto const rest = api::chat_meta::MessageMeta::read(refused.root());
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->web_research, std::nullopt);
    EXPECT_EQ(rest->ai_operation_id, "op");
}

}  // namespace
