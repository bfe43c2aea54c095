// The profile requests and the image fetch's limits and schemes.

#include <gtest/gtest.h>

#include "api/tests/standin_fixture.h"

namespace {

using api::ApiError;
using api::testing_support::StandIn;
using api::testing_support::wait;
using Json = standin::AccountArea::Json;

using ProfileRequests = StandIn;

TEST_F(ProfileRequests, ReadsAndChangesTheProfile)
{
    auto none = wait(client->profile(token));
    ASSERT_TRUE(none) << none.error().debug();
    EXPECT_FALSE(*none);
    auto const read = only("GET", "me/profile");
    EXPECT_EQ(read.header("Authorization"), "Bearer token-1");
    EXPECT_TRUE(read.body.empty());

    auto changed = wait(client->update_profile(token, {.preferred_name = "Ada"}));
    ASSERT_TRUE(changed) << changed.error().debug();
    EXPECT_EQ(changed->preferred_name, "Ada");
    auto const patch = only("PATCH", "me/profile");
    EXPECT_EQ(patch.body, R"({"preferred_name":"Ada"})");
    EXPECT_EQ(patch.header("Content-Type"), "application/json");
    EXPECT_EQ(patch.header("Authorization"), "Bearer token-1");

    ASSERT_TRUE(wait(client->update_profile(token, {.full_name = "Ada Lovelace", .preferred_name = "Ada"})));
    ASSERT_TRUE(wait(client->update_profile(token, {})));
    auto const patches = service->requests_to("PATCH", "/api/v1/me/profile");
    ASSERT_EQ(patches.size(), 3u);
    EXPECT_EQ(patches[1].body, R"({"full_name":"Ada Lovelace","preferred_name":"Ada"})");
    EXPECT_EQ(patches[2].body, "{}");

    auto profile = wait(client->profile(token));
    ASSERT_TRUE(profile && *profile);
    EXPECT_EQ(**profile, (api::account::Profile{"Ada Lovelace", "Ada"}));
}

TEST_F(ProfileRequests, AnUpdateAnsweredWithoutAProfileIsUnreadable)
{
    for (std::string body : {R"({"profile":null})", "{}"}) {
        script("GET", "me/profile", standin::Reply::json(200, body));
        auto read = wait(client->profile(token));
        ASSERT_TRUE(read) << body;
        EXPECT_FALSE(*read);

        script("PATCH", "me/profile", standin::Reply::json(200, body));
        auto update = wait(client->update_profile(token, {.preferred_name = "Ada"}));
        ASSERT_FALSE(update) << body;
        EXPECT_EQ(update.error().kind(), ApiError::Kind::Decode);
        EXPECT_EQ(update.error().source(), "the reply holds no profile");
        EXPECT_EQ(update.error().message(), "Orlith sent a response this version cannot read");
    }
}

// Images: any URL, never with the token, at most 8 MiB, and reading stops at the limit.
class Images : public StandIn {
protected:
    api::Url at(std::string_view path) const { return *api::Url::parse(service->https_origin() + std::string(path)); }

    void serve(std::string path, std::uint16_t status, std::string body)
    {
        service->script("GET", std::move(path),
                        standin::Script::respond(standin::Reply{status, std::move(body), {{"Content-Type", "image/png"}}}));
    }
};

TEST_F(Images, ReturnsTheBytesUpToTheLimit)
{
    std::string exact(api::image_limit, '\x89');
    serve("/api/v1/covers/a.png", 200, exact);
    auto image = wait(client->image(at("/api/v1/covers/a.png")));
    ASSERT_TRUE(image) << image.error().debug();
    EXPECT_EQ(image->size(), api::image_limit);
    // Even on the service's own host the token stays at home.
    EXPECT_FALSE(only("GET", "covers/a.png").header("Authorization"));

    serve("/covers/b.png", 200, exact + "x");
    auto larger = wait(client->image(at("/covers/b.png")));
    ASSERT_FALSE(larger);
    ASSERT_TRUE(larger.error().rejection());
    EXPECT_EQ(larger.error().rejection()->status, 413);
    EXPECT_FALSE(larger.error().rejection()->code);
}

TEST_F(Images, StopsReadingPastTheLimit)
{
    // The host claims a gigabyte and sends a little more than the limit before hanging up: a reader
    // that waited for the whole body would report the broken transfer instead.
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1073741824\r\n\r\n";
    service->script("GET", "/huge.png", standin::Script::raw_bytes(head + std::string(api::image_limit + 4096, 'x')));
    auto image = wait(client->image(at("/huge.png")));
    ASSERT_FALSE(image);
    ASSERT_TRUE(image.error().rejection()) << image.error().debug();
    EXPECT_EQ(image.error().rejection()->status, 413);
}

TEST_F(Images, ARefusingHostGivesItsStatusOnly)
{
    // A refusal's page is never read, however long: the host's own status is what comes back.
    struct Case {
        std::uint16_t status;
        std::string body;
    };
    Case const cases[] = {
        {404, R"({"error":{"code":"not_found","message":"Gone.","request_id":"r1"}})"},
        {500, std::string(api::image_limit + 1, '<')},
    };
    for (auto const& c : cases) {
        serve("/gone.png", c.status, c.body);
        auto image = wait(client->image(at("/gone.png")));
        ASSERT_FALSE(image) << c.status;
        auto const* rejection = image.error().rejection();
        ASSERT_TRUE(rejection) << image.error().debug();
        EXPECT_EQ(rejection->status, c.status);
        EXPECT_FALSE(rejection->code);
        EXPECT_FALSE(rejection->message);
        EXPECT_FALSE(rejection->request_id);
    }
}

TEST_F(Images, OnlyHttpAndHttpsAreFetched)
{
    // A picture URL comes from outside; one that names a local file, or a host that redirects
    // there, must not read it.
    service->script("GET", "/moved.png",
                    standin::Script::respond(standin::Reply{302, "", {{"Location", "file:///etc/hostname"}}}));
    std::string const urls[] = {
        "file:///etc/hostname",
        "ftp://127.0.0.1:1/cover.png",
        service->https_origin() + "/moved.png",
    };
    for (auto const& url : urls) {
        auto image = wait(client->image(*api::Url::parse(url)));
        ASSERT_FALSE(image) << url;
        EXPECT_EQ(image.error().kind(), api::ApiError::Kind::Transport) << url;
    }
}

}  // namespace
