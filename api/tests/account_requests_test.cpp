/*
 * Runs the client's account calls against a scripted HTTP service and checks both directions: the
 * exact request that went out and what the caller gets back. Each test first lets the service's
 * own routes answer, or scripts a reply for one route, then waits for the call and looks at the
 * outcome and the recorded requests. A scripted reply is used up by one request, after which the
 * route answers again. Tables of cases cover the replies that must be read and those that must
 * fail. The service keeps state within a test, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "api/tests/standin_fixture.h"

// The authenticated requests of the account area against the stand-in: what each sends and how its
// reply is read.
namespace {

using api::ApiError;
using api::testing_support::StandIn;
using api::testing_support::wait;
using Json = standin::AccountArea::Json;

using AccountRequests = StandIn;

// The body is compared as text, not as parsed JSON, so key order and spacing count. "token-1" is
// the token the fixture's `token` stands for; the target is printed to tell apart the many calls
// of this helper.
void expect_signed_json(standin::RecordedRequest const& request, std::string_view body)
{
    EXPECT_EQ(request.body, body) << request.target;
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1") << request.target;
    EXPECT_EQ(request.header("Content-Type"), "application/json") << request.target;
}

// All calls run first and the recorded requests are compared afterwards. Revoking has to come
// last, because every later call with the same token is refused.
TEST_F(AccountRequests, SmallRequestsSendTheirBodiesAndReadTheirReplies)
{
    ASSERT_TRUE(wait(client->send_email_change_code(token, "new@example.com")));
    // Only the code is sent here. The address in the reply is the one given to the send call
    // before, so the two calls must run in this order.
    auto address = wait(client->verify_email_change(token, "654321"));
    ASSERT_TRUE(address) << address.error().debug();
    EXPECT_EQ(*address, "new@example.com");
    ASSERT_TRUE(wait(client->request_account_deletion(token, "DELETE my account")));
    // The members are message, source_url, user_agent and app_area in that order. The empty
    // message shows that an empty text is sent and not left out.
    ASSERT_TRUE(wait(client->send_feedback(token, {"", "orlith://page/1", "Orlith/1.0 (Linux)", "editor"})));
    // The id holds "/" and "?", which would change the path or open a query if they went out
    // unencoded.
    auto grant = wait(client->issue_collaboration_grant(token, "p/1?x"));
    ASSERT_TRUE(grant) << grant.error().debug();
    EXPECT_EQ(grant->role, api::collaboration_grants::CollaborationRole::Owner);
    // The service puts the decoded id into the grant, so this also proves that the encoded segment
    // arrives as the same text.
    EXPECT_EQ(grant->grant, "grant-p/1?x-1");
    auto ticket = wait(client->issue_realtime_grant(token, "conn_0123"));
    ASSERT_TRUE(ticket) << ticket.error().debug();
    EXPECT_EQ(*ticket, "ticket-conn_0123-1") << "realtime tickets are counted apart from collaboration grants";
    // Revoking ends the sessions: the token that asked is refused afterwards.
    ASSERT_TRUE(wait(client->revoke_sessions(token)));
    // Any call with the token would do as a probe. The error must be the service's own rejection,
    // since its code is read from the envelope.
    auto after = wait(client->preferences(token));
    ASSERT_FALSE(after);
    EXPECT_EQ(after.error().rejection()->code, "revoked_token");

    expect_signed_json(only("POST", "auth/email-change/send"), R"({"email":"new@example.com"})");
    expect_signed_json(only("POST", "auth/email-change/verify"), R"({"code":"654321"})");
    expect_signed_json(only("POST", "sessions/revoke"), "{}");
    expect_signed_json(only("POST", "me/account-deletion-requests"), R"({"confirmation":"DELETE my account"})");
    expect_signed_json(only("POST", "feedback"),
                       R"json({"message":"","source_url":"orlith://page/1","user_agent":"Orlith/1.0 (Linux)","app_area":"editor"})json");
    // The project id stays one segment, whatever it holds.
    expect_signed_json(only("POST", "projects/p%2F1%3Fx/collaboration-grants"), "{}");
    expect_signed_json(only("POST", "realtime/tickets"), R"({"client_id":"conn_0123"})");
}

// Each case scripts a status 200 reply, so a failure can only come from reading the body.
TEST_F(AccountRequests, SmallRepliesAreReadStrictly)
{
    struct Case {
        std::string method;
        std::string path;
        std::string reply;
        bool readable;
    };
    // The first case succeeds although "sent" is false: the member has to be there, but its value
    // is not the outcome. Role names are matched by case, so "viewer" is read and "Owner" is not.
    Case const cases[] = {
        {"POST", "auth/email-change/send", R"({"sent":false})", true},
        {"POST", "auth/email-change/send", "{}", false},
        {"POST", "auth/email-change/verify", R"({"email":" Odd@Example.com "})", true},
        {"POST", "auth/email-change/verify", "{}", false},
        {"POST", "sessions/revoke", R"({"status":7})", false},
        {"POST", "me/account-deletion-requests", R"({"request_id":"r","more":1})", true},
        {"POST", "feedback", R"({"id":null})", false},
        {"POST", "projects/p/collaboration-grants", R"({"grant":"g","role":"viewer"})", true},
        {"POST", "projects/p/collaboration-grants", R"({"grant":"g","role":"Owner"})", false},
        {"POST", "projects/p/collaboration-grants", R"({"grant":"g","role":"admin"})", false},
        {"POST", "realtime/tickets", R"({"grant":"g","expires_in":30})", true},
        {"POST", "realtime/tickets", R"({"ticket":"g"})", false},
        // Judged whole: a key the record skips may not come twice, nor a number past a double's range.
        {"POST", "me/account-deletion-requests", R"({"request_id":"r","more":1,"more":2})", false},
        {"POST", "realtime/tickets", R"({"grant":"g","expires_in":1e400})", false},
    };
    for (auto const& c : cases) {
        script(c.method, c.path, standin::Reply::json(200, c.reply));
        std::optional<ApiError> failure;
        // Generic because the calls yield different values (nothing, a string, a grant). It keeps
        // the error for the checks after the branches and returns the outcome for those that also
        // look at the value.
        auto note = [&](auto outcome) {
            if (!outcome) {
                failure = outcome.error();
            }
            return outcome;
        };
        if (c.path == "auth/email-change/send") {
            note(wait(client->send_email_change_code(token, "a@example.com")));
        } else if (c.path == "auth/email-change/verify") {
            auto address = note(wait(client->verify_email_change(token, "1")));
            if (address) {
                // The address must come through unchanged, with its outer spaces and capitals.
                EXPECT_EQ(*address, " Odd@Example.com ");
            }
        } else if (c.path == "sessions/revoke") {
            note(wait(client->revoke_sessions(token)));
        } else if (c.path == "me/account-deletion-requests") {
            note(wait(client->request_account_deletion(token, "yes")));
        } else if (c.path == "feedback") {
            note(wait(client->send_feedback(token, {})));
        } else if (c.path == "realtime/tickets") {
            note(wait(client->issue_realtime_grant(token, "c")));
        } else {
            // This last branch takes every path not named above, so a case for a new route needs
            // its own branch or it would call the wrong request.
            auto grant = note(wait(client->issue_collaboration_grant(token, "p")));
            if (grant) {
                EXPECT_EQ(grant->role, api::collaboration_grants::CollaborationRole::Viewer);
            }
        }
        // `failure` is still empty when the call succeeded, so its absence is compared with
        // `readable`.
        EXPECT_EQ(!failure, c.readable) << c.path << " " << c.reply;
        if (failure) {
            // The kind separates an unreadable body from a refusal by the service or a lost
            // connection.
            EXPECT_EQ(failure->kind(), ApiError::Kind::Decode) << c.path << " " << c.reply;
        }
    }
}

TEST_F(AccountRequests, RequestsThatExpectNothingTakeAnEmptySuccess)
{
    // A 204 (or any 2xx without a body) is success wherever the caller expects nothing back.
    for (std::uint16_t status : {200, 202, 204}) {
        SCOPED_TRACE(status);
        // The two calls that return a text and the one that returns a grant are absent: they need
        // a body to take their value from.
        for (auto path : {"auth/email-change/send", "sessions/revoke", "me/account-deletion-requests", "feedback"}) {
            script("POST", path, standin::Reply::empty(status));
        }
        EXPECT_TRUE(wait(client->send_email_change_code(token, "a@example.com")));
        EXPECT_TRUE(wait(client->revoke_sessions(token)));
        EXPECT_TRUE(wait(client->request_account_deletion(token, "yes")));
        EXPECT_TRUE(wait(client->send_feedback(token, {})));
    }
    // A refusal is still a refusal, with its envelope.
    script("POST", "sessions/revoke", standin::Reply::refusal(503, "unavailable", "Later."));
    // The empty replies scripted in the loop are used up by now, so this call meets the 503. Its
    // code "unavailable" must come back as the matching reason.
    auto refused = wait(client->revoke_sessions(token));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().rejection()->reason(), api::rejection::Reason::Unavailable);
}

// Follows one document from absent to revision 2 and on to a second write, each write passing the
// revision the reply before it gave.
TEST_F(AccountRequests, PreferencesAreReadEnsuredAndWritten)
{
    auto none = wait(client->preferences(token));
    ASSERT_TRUE(none) << none.error().debug();
    // Two layers: the call succeeded, and the optional inside is empty because the account has no
    // preferences yet.
    EXPECT_FALSE(*none);

    auto made = wait(client->ensure_preferences(token));
    ASSERT_TRUE(made) << made.error().debug();
    EXPECT_EQ(made->revision, 1u);
    EXPECT_TRUE(made->vael_story_memory);
    expect_signed_json(only("POST", "me/preferences/ensure"), "{}");

    // The values are raw JSON texts, not strings to be quoted. "zeta" stands before "aiSettings"
    // on purpose: the body checked below keeps this order, where a sorted map would swap them.
    api::preferences::UiStateField state{{{"zeta", R"({"on":true})"}, {"aiSettings", R"([1,"two",null])"}}};
    auto written = wait(client->write_preferences(token, made->revision, state));
    ASSERT_TRUE(written) << written.error().debug();
    EXPECT_EQ(written->revision, 2u);
    EXPECT_EQ(written->ui_state, state.ui_state);

    // Only the one field is sent. The ui_state of the earlier write must survive, which shows that
    // a write changes just the field it names.
    auto off = wait(client->write_preferences(token, written->revision, api::preferences::StoryMemoryField{false}));
    ASSERT_TRUE(off) << off.error().debug();
    EXPECT_FALSE(off->vael_story_memory);
    EXPECT_EQ(off->ui_state, state.ui_state);

    // `requests_to` takes the whole path with its "/api/v1" prefix, while `only` and `script` take
    // the part after it.
    auto const writes = service->requests_to("PATCH", "/api/v1/me/preferences");
    ASSERT_EQ(writes.size(), 2u);
    std::set<std::string> ids;
    for (auto const& write : writes) {
        auto const body = Json::parse(write.body);
        auto const id = body["mutation_id"].get<std::string>();
        ids.insert(id);
        // The id has the text form of a version 4 UUID: 36 characters, the version digit 4 at
        // index 14 and one of 8, 9, a or b at index 19.
        EXPECT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        EXPECT_EQ(write.header("Authorization"), "Bearer token-1");
    }
    // A set drops duplicates, so two entries mean that each write got an id of its own.
    EXPECT_EQ(ids.size(), 2u);
    auto const first = Json::parse(writes[0].body);
    // The id is random, so it is taken from the parsed body and put back into the expected text;
    // everything around it is compared character by character. The raw values must appear
    // unquoted.
    EXPECT_EQ(writes[0].body, R"({"mutation_id":")" + first["mutation_id"].get<std::string>() +
                                  R"(","expected_revision":1,"ui_state":{"zeta":{"on":true},"aiSettings":[1,"two",null]}})");
    auto const second = Json::parse(writes[1].body);
    // The second body expects revision 2, the one the first write returned, and has no "ui_state"
    // at all.
    EXPECT_EQ(writes[1].body, R"({"mutation_id":")" + second["mutation_id"].get<std::string>() +
                                  R"(","expected_revision":2,"vael_story_memory":false})");
}

// Resending is meant for cases where the service may not have finished the write. An answer below
// 500, readable or not, ends the call after one sending.
TEST_F(AccountRequests, APreferencesWriteIsResentOnlyAfterALossOrAServerFailure)
{
    struct Case {
        std::optional<standin::Script> first;  // none: the route answers
        std::size_t sendings;
        bool succeeds;
    };
    auto refusal = [](std::uint16_t status) {
        return standin::Script::respond(standin::Reply::refusal(status, "x", "Refused."));
    };
    // 499 and 500 mark the boundary: the first is final, the second brings one more sending. The
    // first answer alone is scripted, so a second sending reaches the route and succeeds. A 200
    // that is not JSON fails without a resend.
    std::vector<Case> const cases{
        {std::nullopt, 1, true},
        {refusal(409), 1, false},
        {refusal(499), 1, false},
        {refusal(500), 2, true},
        {refusal(503), 2, true},
        {standin::Script::drop(), 2, true},
        {standin::Script::respond(standin::Reply::json(200, "not json")), 1, false},
    };
    {
        // The account is changed directly here, so the service's lock is held; the block releases
        // it before any request is made.
        auto guard = service->lock();
        account().preferences = Json{{"revision", 5}, {"ui_state", Json::object()}};
    }
    for (auto const& c : cases) {
        // The count of sendings below is per case, so the requests of the case before must go.
        service->clear_records();
        if (c.first) {
            service->script("PATCH", "/api/v1/me/preferences", *c.first);
        }
        // Read afresh for each case, because a write that got through raises the revision. A fixed
        // 5 would be stale from the second case on.
        std::uint64_t revision = 0;
        {
            auto guard = service->lock();
            revision = (*account().preferences)["revision"].get<std::uint64_t>();
        }
        auto outcome = wait(client->write_preferences(token, revision, api::preferences::StoryMemoryField{true}));
        EXPECT_EQ(outcome.has_value(), c.succeeds);
        auto const sent = service->requests_to("PATCH", "/api/v1/me/preferences");
        ASSERT_EQ(sent.size(), c.sendings);
        if (sent.size() == 2) {
            // Equal bodies mean an equal mutation_id: the second sending is the same write
            // repeated, not a new one.
            EXPECT_EQ(sent[0].body, sent[1].body);
        }
    }
    // The second sending's outcome is final, whatever it is.
    service->script("PATCH", "/api/v1/me/preferences", refusal(500));
    // Both sendings get a scripted answer, 500 and then 502, so the route never sees the write and
    // revision 0 plays no part. The 502 asserted below is the second answer, and no third sending
    // follows it.
    service->script("PATCH", "/api/v1/me/preferences", refusal(502));
    auto twice = wait(client->write_preferences(token, 0, api::preferences::StoryMemoryField{true}));
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().rejection()->status, 502);
}

TEST_F(AccountRequests, APreferencesReplyMustHoldTheDocument)
{
    // A null document and a missing one are treated alike. For a plain read this means that there
    // are no preferences yet; for ensure and write, which must return the document, it is an
    // error.
    for (std::string body : {R"({"preferences":null})", "{}"}) {
        script("GET", "me/preferences", standin::Reply::json(200, body));
        auto read = wait(client->preferences(token));
        ASSERT_TRUE(read) << body;
        EXPECT_FALSE(*read);
        script("POST", "me/preferences/ensure", standin::Reply::json(200, body));
        script("PATCH", "me/preferences", standin::Reply::json(200, body));
        auto ensured = wait(client->ensure_preferences(token));
        auto written = wait(client->write_preferences(token, 1, api::preferences::StoryMemoryField{true}));
        // Pointers let one loop check both outcomes without copying them.
        for (auto const* outcome : {&ensured, &written}) {
            ASSERT_FALSE(*outcome) << body;
            EXPECT_EQ(outcome->error().source(), "the reply holds no preferences");
        }
    }
    struct Case {
        std::string document;
        std::optional<bool> story_memory;  // none: unreadable
    };
    // A missing "vael_story_memory" reads as true, but null is not the same as missing and fails.
    // "revision" is required, and so is "ui_state", which must be an object; the unknown "other"
    // is skipped.
    Case const cases[] = {
        {R"({"revision":1,"ui_state":{}})", true},
        {R"({"revision":1,"ui_state":{},"vael_story_memory":false,"other":[]})", false},
        {R"({"revision":1,"ui_state":{},"vael_story_memory":null})", std::nullopt},
        {R"({"ui_state":{}})", std::nullopt},
        {R"({"revision":1})", std::nullopt},
        {R"({"revision":1,"ui_state":[]})", std::nullopt},
    };
    for (auto const& c : cases) {
        script("GET", "me/preferences", standin::Reply::json(200, R"({"preferences":)" + c.document + "}"));
        auto read = wait(client->preferences(token));
        // Fatal on purpose: it ensures that a successful read has an expected value to dereference
        // below.
        ASSERT_EQ(read.has_value(), c.story_memory.has_value()) << c.document;
        if (read) {
            // Three steps: the outcome, the optional document in it, then the field.
            EXPECT_EQ((*read)->vael_story_memory, *c.story_memory);
        }
    }
}

TEST_F(AccountRequests, VoiceSeedProjectVoiceAndRatings)
{
    using api::result_ratings::Vote;
    using api::voice_seed::RefreshStatus;
    using api::voice_seed::VoiceSource;

    // Revision 0 stands for nothing saved yet; the service answers with revision 1. The text has
    // five words, which is the count expected below.
    auto seed = wait(client->save_voice_seed(token, "p1", "It was a dark night.", 0));
    ASSERT_TRUE(seed) << seed.error().debug();
    EXPECT_EQ(seed->revision, 1u);
    EXPECT_EQ(seed->word_count, 5u);
    EXPECT_EQ(seed->source, VoiceSource::Seed);
    auto again = wait(client->voice_seed(token, "p1"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, "It was a dark night.");
    expect_signed_json(only("PUT", "projects/p1/voice-seed"), R"({"text":"It was a dark night.","revision":0})");

    auto voice = wait(client->save_project_voice(token, "p1", "Dry, wry.", 0));
    ASSERT_TRUE(voice) << voice.error().debug();
    EXPECT_EQ(voice->revision, 1u);
    ASSERT_TRUE(wait(client->project_voice(token, "p1")));
    expect_signed_json(only("PUT", "projects/p1/voice-instructions"), R"({"text":"Dry, wry.","revision":0})");

    // 4294967295 is the largest 32-bit unsigned value. It must go out as that number, neither
    // negative nor rounded, in the body here and in the query further down.
    auto rated = wait(client->rate_result(token, "op 1&2", 4294967295u, Vote::Withdrawn, 0));
    ASSERT_TRUE(rated) << rated.error().debug();
    EXPECT_EQ(rated->rating, Vote::Withdrawn);
    expect_signed_json(only("PUT", "ai-result-ratings"),
                       R"({"operation_id":"op 1&2","result_version":4294967295,"rating":"withdrawn","expected_revision":0})");
    auto read = wait(client->result_rating(token, "op 1&2", 4294967295u));
    ASSERT_TRUE(read) << read.error().debug();
    EXPECT_EQ(read->revision, 1u);
    // In the query a space becomes "+" and "&" becomes "%26". The 2 after "%26" is the id's own
    // last character, so "op 1&2" ends in "%262".
    EXPECT_EQ(only("GET", "ai-result-ratings").query, "operation_id=op+1%262&result_version=4294967295");
    (void)wait(client->result_rating(token, "x", 0));
    // Version 0 is written out and not dropped as an empty value. There are two recorded reads by
    // now, so the last one is taken.
    EXPECT_EQ(service->requests_to("GET", "/api/v1/ai-result-ratings").back().query, "operation_id=x&result_version=0");

    // A stale revision comes back as the service's refusal; nothing is resent.
    auto stale = wait(client->save_voice_seed(token, "p1", "Another.", 0));
    // The seed is already at revision 1, so saving against 0 is refused with 409.
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error().rejection()->status, 409);
    // Two requests are the first save and the stale one; a resend would make three.
    EXPECT_EQ(service->requests_to("PUT", "/api/v1/projects/p1/voice-seed").size(), 2u);

    struct Case {
        std::string path;
        std::string reply;
        bool readable;
    };
    // The seed and the voice come inside an envelope member, the rating does not. An unknown key
    // such as "x" is skipped, but an unknown word ("pages", "meh") fails the reply, and so does
    // 4294967296, one past the largest version.
    Case const cases[] = {
        {"projects/p/voice-seed",
         R"({"voice_seed":{"text":"","revision":1,"word_count":0,"source":"manuscript","refresh_status":"running","x":1}})", true},
        {"projects/p/voice-seed",
         R"({"voice_seed":{"text":"","revision":1,"word_count":0,"source":"pages","refresh_status":"running"}})", false},
        {"projects/p/voice-seed", R"({})", false},
        {"projects/p/voice-instructions", R"({"voice_instructions":{"text":"t","revision":2}})", true},
        {"projects/p/voice-instructions", R"({"voice_instructions":{"text":"t"}})", false},
        {"ai-result-ratings", R"({"operation_id":"o","result_version":1,"rating":"negative","revision":1})", true},
        {"ai-result-ratings", R"({"operation_id":"o","result_version":4294967296,"rating":"negative","revision":1})", false},
        {"ai-result-ratings", R"({"operation_id":"o","result_version":1,"rating":"meh","revision":1})", false},
    };
    for (auto const& c : cases) {
        script("GET", c.path, standin::Reply::json(200, c.reply));
        bool readable = false;
        if (c.path.ends_with("voice-seed")) {
            readable = wait(client->voice_seed(token, "p")).has_value();
        } else if (c.path.ends_with("voice-instructions")) {
            readable = wait(client->project_voice(token, "p")).has_value();
        } else {
            // The last branch serves the ratings; the path in the table picks the call as well as
            // the scripted route.
            readable = wait(client->result_rating(token, "o", 1)).has_value();
        }
        EXPECT_EQ(readable, c.readable) << c.reply;
    }
}

TEST_F(AccountRequests, Newsletter)
{
    // Subscribing needs no topic from the caller: the body below names "changelog", and the other
    // topic stays off.
    auto subscribed = wait(client->subscribe_newsletter(token));
    ASSERT_TRUE(subscribed) << subscribed.error().debug();
    EXPECT_TRUE(subscribed->changelog);
    EXPECT_FALSE(subscribed->tips_offers);
    expect_signed_json(only("POST", "me/newsletter"),
                       R"({"topic":"changelog","subscribed":true,"notice_version":"newsletter-v1"})");

    auto tips = wait(client->set_newsletter(token, api::newsletter::Topic::TipsOffers, true));
    ASSERT_TRUE(tips) << tips.error().debug();
    EXPECT_TRUE(tips->tips_offers);
    // On the wire the topic is "tips-offers" with a hyphen, unlike the member `tips_offers` in the
    // reply. This change goes by PATCH, the subscription above by POST.
    expect_signed_json(only("PATCH", "me/newsletter"),
                       R"({"topic":"tips-offers","subscribed":true,"notice_version":"newsletter-v1"})");

    auto read = wait(client->newsletter(token));
    ASSERT_TRUE(read);
    // Switching one topic on leaves the other as it was.
    EXPECT_TRUE(read->changelog && read->tips_offers);

    // A missing topic is an error and is not read as false, which would show a subscription as off
    // without the service having said so.
    script("GET", "me/newsletter", standin::Reply::json(200, R"({"preferences":{"changelog":true}})"));
    auto partial = wait(client->newsletter(token));
    ASSERT_FALSE(partial);
    EXPECT_EQ(partial.error().kind(), ApiError::Kind::Decode);
}

TEST_F(AccountRequests, ShareLinks)
{
    auto none = wait(client->share_link(token, "p1"));  // the stand-in answers 204
    ASSERT_TRUE(none) << none.error().debug();
    EXPECT_FALSE(*none);

    auto made = wait(client->create_share_link(token, "p1"));
    ASSERT_TRUE(made) << made.error().debug();
    EXPECT_EQ(made->share_token, "share_p1");
    expect_signed_json(only("POST", "projects/p1/share-links"), R"({"permission":"view"})");

    auto locked = wait(client->set_share_password(token, made->share_token, "sesame"));
    ASSERT_TRUE(locked) << locked.error().debug();
    EXPECT_TRUE(locked->password_protected);
    // No password means removing it. The request must say so with an explicit null, as the second
    // body below shows, and not by leaving the member out.
    auto open = wait(client->set_share_password(token, made->share_token, std::nullopt));
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->password_protected);
    auto const patches = service->requests_to("PATCH", "/api/v1/share-links/share_p1");
    ASSERT_EQ(patches.size(), 2u);
    expect_signed_json(patches[0], R"({"password":"sesame"})");
    expect_signed_json(patches[1], R"({"password":null})");

    auto found = wait(client->share_link(token, "p1"));
    // The first operand is the call's success, the second the presence of a link; the order keeps
    // a failed outcome from being dereferenced.
    ASSERT_TRUE(found && *found);
    EXPECT_EQ((*found)->share_token, "share_p1");

    // The stand-in answers the deletion with 204 and no body: success.
    auto deleted = wait(client->delete_share_link(token, "share_p1"));
    ASSERT_TRUE(deleted) << deleted.error().debug();
    // Checked by hand and not with expect_signed_json, which also demands a JSON content type: a
    // deletion has no body.
    auto const deletion = only("DELETE", "share-links/share_p1");
    EXPECT_EQ(deletion.header("Authorization"), "Bearer token-1");
    EXPECT_TRUE(deletion.body.empty());

    // `found` has three states: true for a link, false for a successful read without one, and none
    // for a failed call.
    struct Case {
        std::string method;
        standin::Reply reply;
        std::optional<bool> found;  // none: fails
    };
    // A 404 means no link whatever its body holds, even HTML, while a 403 is a failure. "..." and
    // "a/b" are accepted because only an empty token, "." and ".." cannot be one path segment once
    // encoded.
    std::vector<Case> const reads{
        {"GET", standin::Reply::refusal(404, "something_else", "No."), false},
        {"GET", standin::Reply::refusal(404, "content_not_found", "No."), false},
        {"GET", standin::Reply::json(404, "<html>Not Found</html>"), false},
        {"GET", standin::Reply::refusal(403, "forbidden", "No."), std::nullopt},
        {"GET", standin::Reply::json(200, R"({"share_token":"t","view_count":3,"password_protected":false})"), true},
        {"GET", standin::Reply::json(200, R"({"share_token":"t","view_count":3})"), std::nullopt},
        // A token that cannot stand as one path segment would address "share-links" itself.
        {"GET", standin::Reply::json(200, R"({"share_token":"","view_count":3,"password_protected":false})"), std::nullopt},
        {"GET", standin::Reply::json(200, R"({"share_token":".","view_count":3,"password_protected":false})"), std::nullopt},
        {"GET", standin::Reply::json(200, R"({"share_token":"..","view_count":3,"password_protected":false})"), std::nullopt},
        {"GET", standin::Reply::json(200, R"({"share_token":"...","view_count":3,"password_protected":false})"), true},
        {"GET", standin::Reply::json(200, R"({"share_token":"a/b","view_count":3,"password_protected":false})"), true},
    };
    for (auto const& c : reads) {
        script("GET", "projects/p2/share-links", c.reply);
        auto outcome = wait(client->share_link(token, "p2"));
        // Fatal so that `*c.found` below is only read when the case has a value.
        ASSERT_EQ(outcome.has_value(), c.found.has_value()) << c.reply.body;
        if (outcome) {
            // `outcome->has_value()` asks the optional inside, not the call's outcome that was
            // compared above.
            EXPECT_EQ(outcome->has_value(), *c.found) << c.reply.body;
        }
    }
    // A body, if there is one, must be an object or an empty array: "[1]", null and plain text
    // fail even with status 200. A 404 is a failure here, unlike in the reads above.
    std::vector<std::pair<standin::Reply, bool>> const deletions{
        {standin::Reply::json(200, "{}"), true},
        {standin::Reply::json(200, R"({"deleted":true})"), true},
        {standin::Reply::empty(200), true},
        {standin::Reply::json(200, "[]"), true},
        {standin::Reply::empty(204), true},
        {standin::Reply::json(200, "[1]"), false},
        {standin::Reply::json(200, "null"), false},
        {standin::Reply::json(200, "not json"), false},
        {standin::Reply::refusal(404, "not_found", "No."), false},
        {standin::Reply::refusal(500, "internal", "No."), false},
    };
    for (auto const& [reply, succeeds] : deletions) {
        script("DELETE", "share-links/t", reply);
        EXPECT_EQ(wait(client->delete_share_link(token, "t")).has_value(), succeeds) << reply.body;
    }
}

}  // namespace
