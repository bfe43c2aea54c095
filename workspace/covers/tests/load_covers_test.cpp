// The workspace's cover cache against the stand-in: a thousand projects whose covers come from a
// second loopback host, fetched once per address, without credentials, never retried.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "testing/service/image_host_area.h"
#include "util/log_capture.h"
#include "testing/service/projects_area.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace {
namespace {

using testing::WorkspaceTest;

// The signature followed by 64 filler bytes, 72 in all. It is no drawable picture, but covers are
// judged by their first bytes, so it ends as ready. The explicit length of 8 fixes how much of the
// literal is taken.
std::string png() { return std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x01'); }

// Runs two services side by side: `service`, from the base fixture, lists the projects, and `host`
// serves the pictures. With separate request logs a test can tell what was asked of each.
class CoversTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        host = standin::Service::start({.seeded_chats = false});
        auto lock = host->lock();
        auto& images = host->area<standin::ImageHostArea>().images;
        images["shared.jpg"] = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(64, '\x02');
        // The length of 16 is needed because the literal holds zeros; without it the string would
        // end after the fifth byte and lack the WEBP mark.
        images["shared.webp"] = std::string("RIFF\x10\0\0\0WEBPVP8 ", 16) + std::string(64, '\x03');
        // The host serves this one normally, so the failure arises in decode and not in the
        // request.
        images["garbage.png"] = "this is no picture at all";
        // Nine MiB behind a proper signature: the first bytes would pass, so the failure expected
        // below must come from the size.
        images["huge.png"] = png() + std::string(9 * 1024 * 1024, '\x04');
        // The redirect leads from the picture host to the other service, where the target picture
        // is stored a few lines on. That lets a test check that a redirect across hosts is
        // followed.
        host->route("GET", "/moved/{}", [this](standin::Exchange const&) {
            return standin::Reply{302, "", {{"Location", service->http_origin() + "/images/moved.png"}}};
        });
        auto other_lock = service->lock();
        service->area<standin::ImageHostArea>().images["moved.png"] = png();
    }

    void TearDown() override
    {
        // The workspace goes first, so that the host is still there for any fetch under way while
        // it closes.
        WorkspaceTest::TearDown();
        host.reset();
    }

    std::string on_host(std::string_view path) const { return host->http_origin() + std::string(path); }

    // What project `i` of the thousand names as its cover.
    std::optional<std::string> address(int i) const
    {
        // Nine kinds of address take turns. 1000 is 9 times 111 plus 1, so kind 0 comes up 112
        // times (0, 9, up to 999) and the others 111 times each. Kind 0 names a new address each
        // time, kinds 1 to 7 repeat one address each, and the last kind has no cover.
        switch (i % 9) {
        case 0: return on_host(fmt::format("/images/cover-{}.png", i));
        case 1: return on_host("/images/shared.jpg");
        case 2: return on_host("/images/shared.webp");
        case 3: return on_host("/images/garbage.png");
        case 4: return on_host("/images/huge.png");
        case 5: return on_host("/moved/cover");
        case 6: return std::string("file:///etc/passwd");
        case 7: return std::string("no address at all");
        default: return std::nullopt;
        }
    }

    void serve_thousand()
    {
        auto lock = service->lock();
        auto host_lock = host->lock();
        auto& served = service->area<standin::ProjectsArea>().library().projects;
        // A copy, not a reference: the list it comes from is emptied on the next line. The seeded
        // library must hold at least one project to serve as the model.
        auto const model = served.front();
        served.clear();
        for (int i = 0; i < 1000; ++i) {
            auto record = model;
            record["id"] = fmt::format("project-{:04}", i);
            record["is_pinned"] = false;
            record["pinned_at"] = nullptr;
            record["last_opened_page_id"] = nullptr;
            auto const cover = address(i);
            record["cover_url"] = cover ? standin::Json(*cover) : standin::Json(nullptr);
            // Kind 0 needs a picture of its own under each number; those the other kinds share
            // were put on the host in SetUp.
            if (i % 9 == 0) {
                host->area<standin::ImageHostArea>().images[fmt::format("cover-{}.png", i)] = png();
            }
            served.push_back(record);
        }
    }

    // Null until the workspace has made an entry for the address, so callers check the pointer
    // before asking for its state.
    covers::CoverImage const* entry(std::string const& address)
    {
        return read([&](Workspace const& w, vorn::App&) { return w.covers().find(address); });
    }

    bool settled()
    {
        return read([&](Workspace const& w, vorn::App& app) {
            auto const* projects = app.read_entity(w.library()).projects().known();
            // Without the count, a library not yet loaded or still short of projects could pass as
            // settled with no cover looked at.
            if (!projects || projects->size() != 1000) {
                return false;
            }
            for (auto const& p : *projects) {
                auto const* cover = p.cover_url ? w.covers().find(*p.cover_url) : nullptr;
                // A failed cover counts as settled, since it will not be tried again; a missing
                // entry or one still loading does not.
                if (p.cover_url && (!cover || cover->loading())) {
                    return false;
                }
            }
            return true;
        });
    }

    std::unique_ptr<standin::Service> host;
};

TEST_F(CoversTest, AThousandProjectsFetchEachAddressOnceWithoutCredentials)
{
    serve_thousand();
    open();
    ASSERT_TRUE(run_until([&] { return settled(); }));

    struct Case {
        std::string address;
        bool ready;
    };
    std::vector<Case> const cases{
        {on_host("/images/cover-0.png"), true},   {on_host("/images/shared.jpg"), true},   {on_host("/images/shared.webp"), true},
        {on_host("/images/garbage.png"), false},  {on_host("/images/huge.png"), false},    {on_host("/moved/cover"), true},
        {"file:///etc/passwd", false},            {"no address at all", false},
    };
    // Ready and failed are checked as opposites, so an entry still loading would fail one of the
    // two expectations in either kind of case.
    for (auto const& c : cases) {
        auto const* cover = entry(c.address);
        ASSERT_NE(cover, nullptr) << c.address;
        EXPECT_EQ(cover->ready() != nullptr, c.ready) << c.address;
        EXPECT_EQ(cover->failed(), !c.ready) << c.address;
    }
    EXPECT_EQ(read([](Workspace const& w, vorn::App&) { return w.covers().size(); }), 112u + 7u)
        << "one entry per address: 112 own covers and seven shared ones";

    // The library changes again: nothing is fetched a second time, failures included.
    auto const before = host->requests().size();
    // A bare notification makes the workspace look at the library again although no project
    // changed. Each address already has an entry, so `missing` should choose none.
    update([](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.library().update(c, [](library::Library&, vorn::Context<library::Library>& lc) { lc.notify(); });
    });
    // Gives an unwanted second request time to reach the host before the counts are compared.
    run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(host->requests().size(), before);

    // Counts what reached the picture host by path. The expected total is the 112 own covers plus
    // shared.jpg, shared.webp, garbage.png, huge.png and /moved/cover.
    std::map<std::string, int> asked;
    for (auto const& request : host->requests()) {
        ++asked[request.path];
        EXPECT_FALSE(request.header("Authorization")) << request.path;
        EXPECT_FALSE(request.header("Cookie")) << request.path;
    }
    for (auto const& [path, times] : asked) {
        EXPECT_EQ(times, 1) << path;
    }
    EXPECT_EQ(asked.size(), 112u + 5u) << "the two addresses that cannot be fetched over HTTP reach no host";
    // The second leg of the redirect lands on the other service and so is missing from the count
    // above. It is looked up there, and must carry no credentials even though that service is the
    // one the writer is signed in to.
    auto const moved = service->requests_to("GET", "/images/moved.png");
    ASSERT_EQ(moved.size(), 1u) << "the redirect is followed to the other host";
    EXPECT_FALSE(moved.front().header("Authorization"));
}

TEST_F(CoversTest, ImagesReachTheCardsAndRowsOfTheirProjectsAlone)
{
    serve_thousand();
    open();
    ASSERT_TRUE(run_until([&] { return settled(); }));
    read([&](Workspace const& w, vorn::App& app) {
        auto const& projects = *app.read_entity(w.library()).projects().known();
        // Finds the project by its id, so the order in which the library keeps its projects does
        // not matter.
        auto const image_of = [&](int i) {
            auto found = std::ranges::find(projects, fmt::format("project-{:04}", i), &api::projects::Project::id);
            return w.cover_image(*found);
        };
        EXPECT_TRUE(image_of(0));
        // 1 and 10 both leave 1 when divided by 9, so both name shared.jpg. Comparing the pointers
        // shows that one image is shared, not merely two alike.
        EXPECT_EQ(image_of(1), image_of(10)) << "one shared image for one address";
        EXPECT_FALSE(image_of(3)) << "garbage";
        EXPECT_FALSE(image_of(8)) << "no address";
        return 0;
    });
}

// A cover's failure names what failed: the host the cover's address names, never the service.
TEST_F(CoversTest, AFailedFetchLogsWhatFailed)
{
    // Nothing listens on the discard port of the loopback.
    std::string const nowhere = "http://127.0.0.1:9/covers/salt-road.png";
    {
        auto lock = service->lock();
        auto& served = service->area<standin::ProjectsArea>().library().projects;
        // Leaves two projects, one for each way to fail: no connection at all, and a host that
        // answers but was given no such picture.
        served.resize(2);
        served[0]["cover_url"] = nowhere;
        served[1]["cover_url"] = on_host("/images/missing.png");
    }
    util::log::capture::clear();
    open();
    ASSERT_TRUE(run_until([&] {
        auto const* unreachable = entry(nowhere);
        auto const* missing = entry(on_host("/images/missing.png"));
        // Both entries must exist before their state is read, so the null checks come first.
        return unreachable && missing && unreachable->failed() && missing->failed();
    }));
    std::vector<std::string> said;
    for (auto const& record : util::log::capture::records()) {
        // Other parts of the workspace log as well; the target and level narrow the records to the
        // cover warnings.
        if (record.target == "workspace::covers" && record.level == util::log::Level::warn) {
            said.push_back(record.message);
        }
    }
    // One line per failed address, so a fetch that logged twice or was repeated would show here.
    ASSERT_EQ(said.size(), 2u);
    auto const unreachable = std::ranges::find_if(said, [](std::string const& s) { return s.contains("127.0.0.1:9"); });
    ASSERT_NE(unreachable, said.end());
    EXPECT_TRUE(unreachable->starts_with("a cover image could not be fetched: the cover's host 127.0.0.1:9 could not be reached: "))
        << *unreachable;
    for (auto const& line : said) {
        EXPECT_FALSE(line.contains("Orlith could not be reached")) << line;
    }
}

}  // namespace
}  // namespace workspace
