// The project's view link against the stand-in: the requests as sent, how each kind of reply and
// failure leaves the link, the refusals while something is under way, the 300-second freshness,
// the copied indicator on the fake clock, the password rules and the turn-off with its restore.

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/http_client.h"
#include "vorn/platform/platform.h"
#include "workspace/sharing/tests/sharing_fixture.h"

namespace workspace::sharing {
namespace {

using namespace std::chrono_literals;
using api::share_links::ShareLink;
using standin::Reply;
using standin::Script;

class Sharing_ : public testing::SharingTest {};

TEST_F(Sharing_, AWholeLifeOfALinkAsTheServiceSeesIt)
{
    follow("p1");
    EXPECT_TRUE(state().reading());
    settle();
    ASSERT_TRUE(state().link().is_read());
    EXPECT_EQ(state().current(), nullptr) << "the stand-in answers 204: no link";
    EXPECT_FALSE(state().url());

    act([](Sharing& s, vorn::Context<Sharing>& c) { s.generate(c); });
    EXPECT_EQ(state().changing(), Change::Generate);
    settle();
    ASSERT_NE(state().current(), nullptr);
    EXPECT_EQ(state().url(), "https://share.example/shared/share_p1");

    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(true, c); });
    EXPECT_EQ(state().password_choice(), true);
    EXPECT_TRUE(sent("PATCH", "share-links/share_p1").empty()) << "switching on sends nothing by itself";
    // Two leading spaces and a trailing space and tab surround the words, so the body checked
    // below, `open sesame`, shows that the ends are trimmed and the inner space is kept.
    type("  open sesame \t");
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.commit_password(c); });
    settle();
    EXPECT_TRUE(state().current()->password_protected);
    EXPECT_EQ(state().password_choice(), std::nullopt) << "the switch follows the link again";
    EXPECT_EQ(field().content.text.view(), "") << "a saved password leaves the field";

    // The stand-in's public page opens only through the saved password, and counts the view.
    auto const open_page = [&](std::optional<std::string> password) {
        // GET on the page itself without a password, POST on `/unlock` with one. A transport
        // failure yields 0, which equals none of the expected statuses and so fails the assertion
        // instead of reading an empty reply.
        std::string const url = service->https_origin() + "/shared/share_p1" + (password ? "/unlock" : "");
        api::Request request(password ? api::Method::Post : api::Method::Get, *api::Url::parse(url));
        if (password) {
            request.json_body(nlohmann::json{{"password", *password}}.dump());
        }
        auto reply = auth::testing_support::wait(http->execute(std::move(request)));
        return reply ? reply->status : 0;
    };
    // No password gives 401 and a wrong one 403. Of these three openings just the 200 may count as
    // a view, which the count of 1 below relies on.
    EXPECT_EQ(open_page(std::nullopt), 401);
    EXPECT_EQ(open_page("open"), 403);
    EXPECT_EQ(open_page("open sesame"), 200);

    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(false, c); });
    settle();
    EXPECT_FALSE(state().current()->password_protected);
    EXPECT_EQ(state().current()->view_count, 1u) << "the one opening counted";
    EXPECT_EQ(open_page(std::nullopt), 200) << "open to anyone again";

    act([](Sharing& s, vorn::Context<Sharing>& c) { s.deactivate(c); });
    EXPECT_EQ(state().current(), nullptr) << "the link goes at once";
    settle();
    EXPECT_EQ(state().current(), nullptr);
    EXPECT_EQ(state().failed(), std::nullopt);

    auto const reads = sent("GET", "projects/p1/share-links");
    auto const posts = sent("POST", "projects/p1/share-links");
    auto const patches = sent("PATCH", "share-links/share_p1");
    auto const deletes = sent("DELETE", "share-links/share_p1");
    ASSERT_EQ(reads.size(), 1u);
    ASSERT_EQ(posts.size(), 1u);
    ASSERT_EQ(patches.size(), 2u);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"permission":"view"})");
    EXPECT_EQ(posts[0].header("Content-Type"), "application/json");
    EXPECT_EQ(patches[0].body, R"({"password":"open sesame"})") << "the password is trimmed";
    EXPECT_EQ(patches[1].body, R"({"password":null})");
    EXPECT_TRUE(deletes[0].body.empty());
    for (auto const* requests : {&reads, &posts, &patches, &deletes}) {
        for (auto const& request : *requests) {
            ASSERT_TRUE(request.header("Authorization")) << request.target;
            EXPECT_TRUE(request.header("Authorization")->starts_with("Bearer ")) << request.target;
        }
    }
    for (auto const& record : util::log::capture::records()) {
        EXPECT_EQ(record.message.find("sesame"), std::string::npos) << record.target << ": " << record.message;
    }
}

TEST_F(Sharing_, HowEachReadReplyLeavesTheLink)
{
    struct Case {
        char const* what;
        Script script;
        enum { None, Link, Failed } outcome;
    };
    // A 204 and a 404 both mean no link and log no warning. A 200 is still a failure when its body
    // lacks fields, as with a lone `share_token`, or when the token is `..`, which as a path
    // segment means the parent and not a link.
    Case const cases[] = {
        {"204", Script::respond(Reply::empty(204)), Case::None},
        {"404", Script::respond(Reply::refusal(404, "not_found", "No link.")), Case::None},
        {"a link", Script::respond(Reply::json(200, R"({"share_token":"t","view_count":2,"password_protected":true})")), Case::Link},
        {"500", Script::respond(Reply::refusal(500, "internal", "Boom.")), Case::Failed},
        {"a dropped connection", Script::drop(), Case::Failed},
        {"garbage", Script::raw_bytes("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n\x01\x02{[x"), Case::Failed},
        {"a body that is not a link", Script::respond(Reply::json(200, R"({"share_token":"t"})")), Case::Failed},
        {"a token that addresses nothing", Script::respond(Reply::json(200, R"({"share_token":"..","view_count":0,"password_protected":false})")), Case::Failed},
        {"a slow 204", Script::respond(Reply::empty(204), 300ms), Case::None},
    };
    int project = 0;
    for (auto const& c : cases) {
        // The cases run as projects q0 to q8. A new id makes follow() read each time, where a
        // repeated one could fall under the freshness rule and leave the script unused.
        std::string const id = "q" + std::to_string(project++);
        service->script("GET", "/api/v1/projects/" + id + "/share-links", c.script);
        // Emptied per case, so a warning left by an earlier failure cannot make `warned` true for
        // this one.
        util::log::capture::clear();
        follow(id);
        settle();
        // The time is recorded for failed reads as well, so its presence alone does not mean that
        // the link is known.
        EXPECT_TRUE(state().read_at()) << c.what;
        bool const warned = logged_warning("workspace::reading", "the share link could not be read: ");
        switch (c.outcome) {
        case Case::None:
            EXPECT_TRUE(state().link().is_read() && state().current() == nullptr) << c.what;
            EXPECT_FALSE(warned) << c.what;
            break;
        case Case::Link:
            ASSERT_NE(state().current(), nullptr) << c.what;
            EXPECT_EQ(*state().current(), (ShareLink{"t", 2, true})) << c.what;
            break;
        case Case::Failed:
            EXPECT_TRUE(state().link().is_failed()) << c.what;
            EXPECT_TRUE(warned) << c.what;
            break;
        }
    }
}

TEST_F(Sharing_, AFreshLinkIsReadOnceAndAStaleOneAgain)
{
    follow("p1");
    settle();
    follow("p1");
    EXPECT_FALSE(state().reading()) << "read less than 300 s ago";
    // 299 s is still fresh and one more second, 300 in total, is stale: the boundary itself counts
    // as old enough. The follow() calls that send nothing must not move the time of the last read,
    // or the read at 300 s would not start.
    cx->advance_clock(299s);
    follow("p1");
    EXPECT_FALSE(state().reading());
    cx->advance_clock(1s);
    follow("p1");
    EXPECT_TRUE(state().reading()) << "300 s after the last read";
    settle();
    EXPECT_EQ(sent("GET", "projects/p1/share-links").size(), 2u);

    // A failed read is read again at the next opening, however fresh.
    service->script("GET", "/api/v1/projects/p1/share-links", Script::respond(Reply::refusal(500, "internal", "Boom.")));
    cx->advance_clock(300s);
    follow("p1");
    settle();
    ASSERT_TRUE(state().link().is_failed());
    follow("p1");
    EXPECT_TRUE(state().reading());
    settle();
    EXPECT_TRUE(state().link().is_read());
}

TEST_F(Sharing_, NothingStartsWhileSomethingIsUnderWay)
{
    with_link(true);
    auto const count_requests = [&] { return service->requests().size(); };

    // A read under way: every write and the copy are refused. The count is taken before the read:
    // the read reaches the stand-in on the I/O threads, at a moment of their own.
    auto const before = count_requests();
    // The 400 ms delay keeps the read open while the calls below run. Its 204 also leaves the
    // project without a link, which the next part builds on.
    service->script("GET", "/api/v1/projects/p1/share-links", Script::respond(Reply::empty(204), 400ms));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.read(c); });
    ASSERT_TRUE(state().reading());
    type("secret words");
    // The link exists and is protected, so outside a read the copy, the password removal and the
    // turn-off would all take effect. Here the calls must leave no trace in the state and send
    // nothing.
    act([](Sharing& s, vorn::Context<Sharing>& c) {
        s.generate(c);
        s.copy(c);
        s.require_password(false, c);
        s.commit_password(c);
        s.deactivate(c);
        s.act_on_link(c);
    });
    EXPECT_EQ(state().changing(), std::nullopt);
    EXPECT_FALSE(state().copied());
    EXPECT_EQ(state().password_choice(), std::nullopt);
    EXPECT_NE(state().current(), nullptr) << "the link keeps its state while it is read";
    settle();
    EXPECT_EQ(count_requests(), before + 1) << "only the read went out";

    // Acting on a link read as none while a read runs does nothing; once it ends, it generates.
    service->script("GET", "/api/v1/projects/p1/share-links", Script::respond(Reply::empty(204), 200ms));
    act([](Sharing& s, vorn::Context<Sharing>& c) {
        s.read(c);
        s.act_on_link(c);
    });
    EXPECT_EQ(state().changing(), std::nullopt);
    settle();
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.act_on_link(c); });
    EXPECT_EQ(state().changing(), Change::Generate);
    settle();
    ASSERT_NE(state().current(), nullptr);

    // A write under way: copying does nothing.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(true, c); });
    service->script("PATCH", "/api/v1/share-links/share_p1", Script::respond(Reply::refusal(500, "internal", "Slow."), 300ms));
    type("abc");
    act([](Sharing& s, vorn::Context<Sharing>& c) {
        s.commit_password(c);
        s.copy(c);
    });
    EXPECT_EQ(state().changing(), Change::Password);
    EXPECT_FALSE(state().copied());
    settle();

    // Acting on a link that was never read does nothing at all.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.follow("never", c); });
    service->script("GET", "/api/v1/projects/never/share-links", Script::respond(Reply::empty(204), 300ms));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.act_on_link(c); });
    EXPECT_EQ(state().changing(), std::nullopt);
    settle();
}

// A reply belongs to the project it was asked for. The POST for p1 is answered 300 ms late, after
// the state has moved to p2, and must be dropped rather than stored as p2's link.
TEST_F(Sharing_, FollowingAnotherProjectAbandonsWhatWasUnderWay)
{
    follow("p1");
    settle();
    service->script("POST", "/api/v1/projects/p1/share-links",
                    Script::respond(Reply::json(201, R"({"share_token":"late","view_count":0,"password_protected":false})"), 300ms));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.generate(c); });
    ASSERT_EQ(state().changing(), Change::Generate);
    follow("p2");
    EXPECT_EQ(state().changing(), std::nullopt);
    EXPECT_EQ(state().project(), "p2");
    settle();
    // Longer than the 300 ms delay, so the late reply has had time to come in before its absence
    // is checked; without the wait the test could pass just by finishing early.
    run_for(400ms);
    EXPECT_TRUE(state().link().is_read());
    EXPECT_EQ(state().current(), nullptr) << "the first project's link never reaches the second";
}

TEST_F(Sharing_, CopyingShowsCopiedForTwoSecondsFromTheLatestCopy)
{
    with_link();
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.copy(c); });
    EXPECT_TRUE(state().copied());
    EXPECT_EQ(cx->update([](vorn::App& app) { return app.platform().read_from_clipboard()->text(); }),
              "https://share.example/shared/tok-1");
    cx->advance_clock(1s);
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.copy(c); });
    // The copies were made at 0 s and 1 s and the clock now stands at 2.5 s: the first copy's two
    // seconds ended at 2 s, the second's end at 3 s. A timer left over from the first copy would
    // have cleared the indicator by now.
    cx->advance_clock(1500ms);
    cx->run_until_parked();
    EXPECT_TRUE(state().copied()) << "the first copy's timer does not clear the second";
    cx->advance_clock(500ms);
    cx->run_until_parked();
    EXPECT_FALSE(state().copied());
}

TEST_F(Sharing_, PasswordsThatAreNeverSent)
{
    with_link();
    // Blank texts, and a choice that is not on.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(true, c); });
    // The switch is on here, so blankness is the one reason for refusal. The last text mixes a
    // tab, spaces, U+00A0 and U+2003, so the check has to know Unicode white space and not just
    // ASCII.
    for (std::string_view blank : {"", "   ", "\t\u00a0 \u2003"}) {
        type(blank);
        act([](Sharing& s, vorn::Context<Sharing>& c) { s.commit_password(c); });
        EXPECT_EQ(state().changing(), std::nullopt);
        EXPECT_EQ(field().content.text.view(), blank) << "the field keeps its text";
    }
    // Off already agrees with an unprotected link, so the choice is dropped to nullopt rather than
    // held as false. On a protected link it is false while the removal is under way.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(false, c); });
    EXPECT_EQ(state().password_choice(), std::nullopt) << "switching off an open link sends nothing";
    type("words");
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.commit_password(c); });
    EXPECT_EQ(state().changing(), std::nullopt) << "the switch is not on";
    EXPECT_TRUE(sent("PATCH", "share-links/tok-1").empty());
}

TEST_F(Sharing_, SwitchingOffAProtectedLinkAndAFailedRemoval)
{
    with_link(true);
    type("typed");
    service->script("PATCH", "/api/v1/share-links/tok-1", Script::respond(Reply::refusal(500, "internal", "Boom.")));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.require_password(false, c); });
    EXPECT_EQ(field().content.text.view(), "") << "switching off clears the field";
    EXPECT_EQ(state().changing(), Change::Password);
    EXPECT_EQ(state().password_choice(), false);
    settle();
    // The choice becomes true rather than nullopt after the failure, which lets a new password be
    // committed below without switching on again.
    EXPECT_EQ(state().password_choice(), true) << "the switch is on again";
    EXPECT_EQ(state().failed(), Change::Password);
    EXPECT_TRUE(logged_warning("workspace::sharing", "the share password could not be removed: "));
    ASSERT_EQ(sent("PATCH", "share-links/tok-1").size(), 1u);
    EXPECT_EQ(sent("PATCH", "share-links/tok-1")[0].body, R"({"password":null})");

    // A failed save keeps the text and the choice, so that leaving the field again retries.
    service->script("PATCH", "/api/v1/share-links/tok-1", Script::drop());
    type("sesame");
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.commit_password(c); });
    EXPECT_EQ(state().failed(), std::nullopt) << "a write clears the last failure as it starts";
    settle();
    EXPECT_EQ(state().failed(), Change::Password);
    EXPECT_EQ(field().content.text.view(), "sesame");
    EXPECT_EQ(state().password_choice(), true);
    EXPECT_TRUE(logged_warning("workspace::sharing", "the share password could not be saved: "));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.commit_password(c); });
    settle();
    EXPECT_EQ(state().failed(), std::nullopt);
    EXPECT_TRUE(state().current()->password_protected);
    for (auto const& record : util::log::capture::records()) {
        EXPECT_EQ(record.message.find("sesame"), std::string::npos) << record.message;
    }
}

TEST_F(Sharing_, ATurnOffSucceedsOnAnyDoneReplyAndAFailedOneRestoresTheLink)
{
    struct Case {
        char const* what;
        Script script;
        bool succeeds;
    };
    // A 200 is not enough by itself: an empty body, `{}` and `[]` pass, while `<html>` is no JSON
    // and counts as a failure, so the link returns.
    Case const cases[] = {
        {"204", Script::respond(Reply::empty(204)), true},
        {"an empty 200", Script::respond(Reply::empty(200)), true},
        {"{}", Script::respond(Reply::json(200, "{}")), true},
        {"[]", Script::respond(Reply::json(200, "[]")), true},
        {"500", Script::respond(Reply::refusal(500, "internal", "Boom.")), false},
        {"a dropped connection", Script::drop(), false},
        {"garbage", Script::respond(Reply::json(200, "<html>")), false},
        {"a slow refusal", Script::respond(Reply::refusal(503, "unavailable", "Later."), 300ms), false},
    };
    for (auto const& c : cases) {
        // The view count of 7 and the protection make the comparison after a failure show the
        // whole old link coming back, not a new one built from the token.
        with_link(true, 7);
        // Copied first, so that the indicator is on and its clearing by deactivate() can be seen.
        // It goes together with the link, before the reply.
        act([](Sharing& s, vorn::Context<Sharing>& c) { s.copy(c); });
        service->script("DELETE", "/api/v1/share-links/tok-1", c.script);
        act([](Sharing& s, vorn::Context<Sharing>& c) { s.deactivate(c); });
        EXPECT_EQ(state().current(), nullptr) << c.what;
        EXPECT_FALSE(state().copied()) << c.what;
        settle();
        if (c.succeeds) {
            EXPECT_EQ(state().current(), nullptr) << c.what;
            EXPECT_EQ(state().failed(), std::nullopt) << c.what;
        } else {
            ASSERT_NE(state().current(), nullptr) << c.what;
            EXPECT_EQ(*state().current(), (ShareLink{"tok-1", 7, true})) << c.what;
            EXPECT_EQ(state().failed(), Change::Deactivate) << c.what;
            EXPECT_TRUE(logged_warning("workspace::sharing", "the share link could not be turned off: ")) << c.what;
        }
        // Start the next case from a fresh project.
        follow("other");
        settle();
    }
}

TEST_F(Sharing_, ANewTokenClearsWhatBelongedToTheOldLink)
{
    with_link();
    act([](Sharing& s, vorn::Context<Sharing>& c) {
        s.require_password(true, c);
        s.copy(c);
    });
    type("half typed");
    // The token decides whether a read found the same link. Here `tok-1` becomes `tok-2` under the
    // same project, so the choice, the indicator and the text must go, or a password typed for one
    // link could be saved on the other.
    service->script("GET", "/api/v1/projects/p1/share-links",
                    Script::respond(Reply::json(200, R"({"share_token":"tok-2","view_count":0,"password_protected":false})")));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.read(c); });
    settle();
    EXPECT_EQ(state().current()->share_token, "tok-2");
    EXPECT_FALSE(state().copied());
    EXPECT_EQ(state().password_choice(), std::nullopt);
    EXPECT_EQ(field().content.text.view(), "");

    // The same token read again keeps them.
    act([](Sharing& s, vorn::Context<Sharing>& c) {
        s.require_password(true, c);
        s.copy(c);
    });
    // Same token, with the view count going from 0 to 4: the new count proves that the reply was
    // taken in, while the choice and the indicator stay.
    service->script("GET", "/api/v1/projects/p1/share-links",
                    Script::respond(Reply::json(200, R"({"share_token":"tok-2","view_count":4,"password_protected":false})")));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.read(c); });
    settle();
    EXPECT_EQ(state().current()->view_count, 4u);
    EXPECT_TRUE(state().copied());
    EXPECT_EQ(state().password_choice(), true);
}

TEST_F(Sharing_, AFailedGenerateLeavesNoLinkAndSaysSo)
{
    follow("p1");
    settle();
    service->script("POST", "/api/v1/projects/p1/share-links", Script::respond(Reply::refusal(500, "internal", "Boom.")));
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.generate(c); });
    settle();
    // The link remains read as none, not failed: a failed write is kept in failed(), apart from
    // the outcome of the read.
    EXPECT_TRUE(state().link().is_read());
    EXPECT_EQ(state().current(), nullptr);
    EXPECT_EQ(state().failed(), Change::Generate);
    EXPECT_TRUE(logged_warning("workspace::sharing", "the share link could not be made: "));
    // A read does not clear the failure; following another project does.
    act([](Sharing& s, vorn::Context<Sharing>& c) { s.read(c); });
    settle();
    EXPECT_EQ(state().failed(), Change::Generate);
    follow("p2");
    EXPECT_EQ(state().failed(), std::nullopt);
    settle();
}

}  // namespace
}  // namespace workspace::sharing
