// Answer pictures: fetched once per address and only over https from the allowed hosts; failures
// stay invisible, and a chat closed while an image loads changes nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "theme/theme.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/chat/markdown/images.h"
#include "workspace/chat/markdown/view.h"

namespace workspace::chat::markdown::images {
namespace {

using util::log::Level;

// Checks the picture cache against a local image host, by the state an address reaches and by the
// number of GET requests the host received. The fixture allows the host and stores its files
// before a test opens a cache. Fetches end later, so tests pump the application until the state
// has changed and only then compare. One test leaves the asking to two drawn answers and counts
// the sprites in the scene; the last drops the cache early and searches the captured log for this
// target.
constexpr std::string_view images_log = "workspace::chat::markdown::images";
// The PNG signature followed by plain text. That is enough for the cache to report "ready", but
// there is no image in it to decode, so the drawing test uses a real file.
std::string const png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture";

class AnswerImagesTest : public workspace::testing::SignedInTest {
protected:
    void SetUp() override
    {
        // Must come first, since the lines below use the application and the service.
        SignedInTest::SetUp();
        // The stand-in is the service's image host here.
        cx->update([](vorn::App& app) { app.set_global(AllowedHosts{{"127.0.0.1", "lh3.googleusercontent.com", "pub.r2.dev"}}); });
        auto lock = service->lock();
        images().images["a.png"] = png;
        images().images["text.png"] = "no picture at all";
    }

    vorn::Entity<AnswerImages> open()
    {
        // The cache takes the client of a signed-in connection, so its requests go through the
        // same client setup as the rest of the application.
        auto const connection = connect();
        return cx->new_entity<AnswerImages>([&](vorn::Context<AnswerImages>&) { return AnswerImages(connection.client()); });
    }
    void want(vorn::Entity<AnswerImages> const& cache, std::string const& url)
    {
        cx->update_entity(cache, [&](AnswerImages& images, vorn::Context<AnswerImages>& c) { images.want(url, c); });
    }
    // "absent", "loading", "ready" or "failed".
    std::string state(vorn::Entity<AnswerImages> const& cache, std::string const& url)
    {
        return cx->read_entity(cache, [&](AnswerImages const& images, vorn::App&) -> std::string {
            auto const* entry = images.find(url);
            // The order matters: an entry that is neither loading nor ready is what counts as
            // failed.
            return !entry ? "absent" : entry->loading() ? "loading" : entry->ready() ? "ready" : "failed";
        });
    }
    // Counts by path alone: a fetch of "/images/a.png?size=2" is found under "a.png".
    std::size_t requests(std::string_view name) const { return service->requests_to("GET", std::string("/images/") + std::string(name)).size(); }
    std::string at(std::string_view origin, std::string_view path) const { return std::string(origin) + std::string(path); }
};

TEST_F(AnswerImagesTest, OnlyHttpsAddressesOfTheAllowedHostsAreFetched)
{
    std::string const local = service->https_origin();
    std::string const foreign = "https://localhost:" + local.substr(local.rfind(':') + 1);
    struct Case {
        char const* name;
        std::string url;
        char const* outcome;
        std::size_t requests;
    };
    Case const cases[] = {
        {"http on an allowed host", service->http_origin() + "/images/a.png", "failed", 0},
        {"https on a foreign host", foreign + "/images/a.png", "failed", 0},
        {"not a URL", "picture.png", "failed", 0},
        {"allowed, with a port and a query", local + "/images/a.png?size=2", "ready", 1},
        {"bytes that are no picture", local + "/images/text.png", "failed", 1},
        {"a refused fetch", local + "/images/missing.png", "failed", 1},
    };
    auto const cache = open();
    for (Case const& c : cases) {
        want(cache, c.url);
        // An address refused without a fetch passes at once, while a fetched one passes when its
        // answer has been handled.
        ASSERT_TRUE(run_until([&] { return state(cache, c.url) != "loading"; })) << c.name;
        EXPECT_EQ(state(cache, c.url), c.outcome) << c.name;
    }
    // Three rows name a.png, but only the allowed https one may reach the host, so a second
    // request here would mean that a refused address was fetched.
    EXPECT_EQ(requests("a.png"), 1u);
    EXPECT_EQ(requests("text.png"), 1u);
    EXPECT_EQ(requests("missing.png"), 1u);
}

TEST_F(AnswerImagesTest, AnAddressIsFetchedOnceWhateverItsOutcome)
{
    std::string const url = service->https_origin() + "/images/a.png";
    std::string const gone = service->https_origin() + "/images/gone.png";
    auto const cache = open();
    want(cache, url);
    // Asked again while the first fetch may still be under way; it must join that one instead of
    // starting another.
    want(cache, url);
    want(cache, gone);
    ASSERT_TRUE(run_until([&] { return state(cache, url) == "ready" && state(cache, gone) == "failed"; }));
    // Asked again after both have settled: neither the finished picture nor the failure may lead
    // to a new request.
    want(cache, url);
    want(cache, gone);
    // Gives a wrongly started fetch the chance to run before the requests are counted.
    cx->run_until_parked();
    EXPECT_EQ(requests("a.png"), 1u);
    EXPECT_EQ(requests("gone.png"), 1u);
    EXPECT_EQ(state(cache, gone), "failed");
}

// Two answers of one chat showing the same picture, as the chat panel draws them: redrawn
// whenever the cache notifies.
struct TwoAnswers {
    std::string source;
    vorn::Entity<AnswerImages> images;
    // Kept in the view, so the subscription lives as long as the view it redraws.
    std::optional<vorn::Subscription> redraw;

    vorn::AnyElement render(vorn::Window&, vorn::Context<TwoAnswers>&)
    {
        vorn::Div column = vorn::div().size_full().flex().flex_col();
        for (std::uint64_t message : {1, 2}) {
            // The message number keeps the ids of the two elements apart, although their source is
            // the same.
            view::Markdown markdown{vorn::ElementId::named_integer(util::SharedString::from_static("chat-markdown"), message),
                                    util::SharedString(source)};
            markdown.images = images;
            column = std::move(column).child(std::move(markdown));
        }
        return vorn::into_any_element(std::move(column));
    }
};

TEST_F(AnswerImagesTest, TwoAnswersWithOnePictureMakeOneRequestAndBothShowIt)
{
    std::ifstream file("chat/markdown/tests/gl/harbour.png", std::ios::binary);
    std::string picture{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(picture.empty());
    {
        // The lock ends with this block, before drawing starts a fetch that needs the service.
        auto lock = service->lock();
        images().images["harbour.png"] = std::move(picture);
    }
    std::string const url = service->https_origin() + "/images/harbour.png";
    auto const cache = open();
    auto platform = std::make_shared<vorn::TestPlatformWindow>();
    auto const handle = cx->update([&](vorn::App& app) {
        // The theme has to be in place before the window draws, since the answer takes its colours
        // and faces from it.
        app.set_global(theme::Theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces{}});
        return vorn::add_test_window(app, platform);
    });
    auto const answers = cx->new_entity<TwoAnswers>([&](vorn::Context<TwoAnswers>& c) {
        TwoAnswers made{"![harbour](" + url + ")", cache, std::nullopt};
        made.redraw = c.observe(cache, [](TwoAnswers&, vorn::Entity<AnswerImages> const&, vorn::Context<TwoAnswers>& c) { c.notify(); });
        return made;
    });
    // Draws a full frame and returns the number of coloured image sprites in its scene. The test
    // never calls want(), so this drawing is also what makes the answers ask for the picture.
    auto pictures_drawn = [&] {
        return cx->update_window(handle, [&](vorn::Window& window, vorn::App& app) {
            window.set_root(vorn::AnyView(answers));
            window.draw_and_present(app);
            return window.rendered_scene().polychrome_sprites().size();
        });
    };
    EXPECT_EQ(pictures_drawn(), 0u) << "nothing is drawn before the image is ready";
    ASSERT_TRUE(run_until([&] { return state(cache, url) == "ready"; }));
    std::size_t drawn = 0;
    // Ready means fetched, not decoded, so frames are drawn until both answers show their sprite,
    // one each. The last count is kept for the failure message.
    ASSERT_TRUE(run_until([&] { return (drawn = pictures_drawn()) >= 2; }, 200)) << drawn;
    EXPECT_EQ(requests("harbour.png"), 1u);
    // The window's picture decoding holds the application until it is released.
    platform.reset();
    cx->release_app();
    cx->run_until_parked();
}

TEST_F(AnswerImagesTest, ClosingTheChatWhileAnImageLoadsOnlyLogs)
{
    {
        auto const cache = open();
        want(cache, service->https_origin() + "/images/a.png");
    }
    // Leaves time for the fetch to end after the cache's handle is gone. A warning from the cache
    // would then be an error; records of other levels or targets are ignored.
    run_for(std::chrono::milliseconds(200));
    for (auto const& record : util::log::capture::records()) {
        EXPECT_FALSE(record.target == images_log && record.level == Level::warn) << record.message;
    }
}

}  // namespace
}  // namespace workspace::chat::markdown::images
