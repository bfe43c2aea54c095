// The workspace's one popup and its menus: which owner may reopen when, how a popup leaves, what the
// project, page and New project menus offer, and when the transfer rows carry their notice.

#include <gtest/gtest.h>

#include "ui/popup_opening.h"
#include "workspace/commands/actions.h"
#include "workspace/menus/menus.h"
#include "workspace/menus/transfers_lock.h"
#include "workspace/transfers/transfers.h"
#include "workspace/sidebars/tests/pane_fixture.h"

namespace workspace {
namespace {

using namespace std::chrono_literals;
using menus::MenuOwner;
using ui::menu_slot::Placement;
using vorn::point;
using vorn::px;

TEST(TransfersLock, TheNoticeAndWhenToAskAgain)
{
    // Starts an hour after the clock's origin, so the times below, up to five minutes back, do not
    // fall before it.
    runtime::Instant const now = runtime::Instant{} + 1h;
    struct Case {
        char const* what;
        menus::TransferAvailability availability;
        bool notice;
        bool read;
    };
    // The availability fields are the last known answer, the time of the last read, and whether a
    // read is running. The notice shows unless the answer is true. A read is due when none is
    // running and the last is missing or at least 60 s old: 59 s gives no read, 60 s gives one,
    // and five minutes gives none while a read runs.
    Case const cases[] = {
        {"never asked", {std::nullopt, std::nullopt, false}, true, true},
        {"the first answer is on its way", {std::nullopt, std::nullopt, true}, true, false},
        {"open, 59 s ago", {true, now - 59s, false}, false, false},
        {"open, a minute ago", {true, now - 60s, false}, false, true},
        {"closed by the service", {false, now - 1s, false}, true, false},
        {"the last read failed", {std::nullopt, now - 10s, false}, true, false},
        {"a failed read is retried after a minute", {std::nullopt, now - 61s, false}, true, true},
        {"stale but a read runs", {true, now - 5min, true}, false, false},
    };
    for (auto const& c : cases) {
        auto const lock = menus::transfers_lock(c.availability, now);
        EXPECT_EQ(lock.notice.has_value(), c.notice) << c.what;
        EXPECT_EQ(lock.read, c.read) << c.what;
        if (lock.notice) {
            EXPECT_EQ(*lock.notice, "Document transfers temporarily unavailable");
        }
    }
    EXPECT_EQ(menus::transfer_label("Export…", std::nullopt), "Export…");
    EXPECT_EQ(menus::transfer_label("Import", menus::transfers_notice), "Import — Document transfers temporarily unavailable");
}

TEST(TransfersLock, WhatAnAnswerSaysOfTheTransfers)
{
    using Answer = connection::RequestResult<api::document_transfers::TransferCapabilities>;
    // Wraps a bare HTTP status in the rejection a request would return, so the cases below differ
    // in the status alone.
    auto refusal = [](std::uint16_t status) {
        api::Rejection rejection;
        rejection.status = status;
        return Answer(std::unexpected(connection::RequestError::api(api::ApiError::rejected(rejection))));
    };
    EXPECT_EQ(menus::availability_of(Answer(api::document_transfers::TransferCapabilities{})), true);
    // Only the 503 counts as the service closing transfers. A 500 or a stopped request says
    // nothing about them and gives no answer, which keeps the notice up and leaves the question to
    // be asked again later.
    EXPECT_EQ(menus::availability_of(refusal(503)), false);
    EXPECT_EQ(menus::availability_of(refusal(500)), std::nullopt);
    EXPECT_EQ(menus::availability_of(Answer(std::unexpected(connection::RequestError::stopped()))), std::nullopt);

    // The import limits come with an open answer; a closed one has none, a failed one no record.
    api::document_transfers::TransferCapabilities offered;
    // The two limits are given different values so that a mix-up between bytes and file count
    // would show.
    offered.limits.upload_bytes = 5'000'000;
    offered.limits.ready_imports = 3;
    auto const open = transfers::capabilities_of(Answer(offered));
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->available);
    EXPECT_EQ(open->max_file_bytes, 5'000'000u);
    EXPECT_EQ(open->max_files, 3u);
    auto const closed = transfers::capabilities_of(refusal(503));
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->available);
    EXPECT_FALSE(transfers::capabilities_of(refusal(500)));
}

TEST(MenuOwner, OwnersWithAnIdDifferByIt)
{
    EXPECT_EQ(MenuOwner(MenuOwner::Page{"a"}), MenuOwner(MenuOwner::Page{"a"}));
    EXPECT_NE(MenuOwner(MenuOwner::Page{"a"}), MenuOwner(MenuOwner::Page{"b"}));
    // The same id under another kind is another owner, so the kind is compared as well as the id.
    EXPECT_NE(MenuOwner(MenuOwner::Page{"a"}), MenuOwner(MenuOwner::Project{"a"}));
    EXPECT_EQ(MenuOwner(MenuOwner::Account{}), MenuOwner(MenuOwner::Account{}));
    EXPECT_NE(MenuOwner(MenuOwner::Share{}), MenuOwner(MenuOwner::PageOptions{}));
}

class MenuHostTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // The root is an empty full-size element, so a press away from the popup lands on nothing
        // that could open a menu or change the workspace.
        show([](Workspace&, vorn::Window&, vorn::Context<Workspace>&) { return vorn::into_any_element(vorn::div().size_full()); });
    }

    // Opens a one-row menu for `owner` near the middle of the window.
    void open_for(MenuOwner owner, std::optional<ui::motion::Pose> entrance = std::nullopt)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            // Goes through the real `open_menu`, so the refusal after a press outside applies here
            // too, and a call may leave no popup open.
            w.open_menu(owner, Placement::at(point(px(300), px(200))),
                        [](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                            return std::move(menu).item(util::SharedString::from_static("Row"), commands::GoBack());
                        },
                        window, c);
            // The entrance is set after opening, as `project_menu_button` does, and is skipped
            // when the opening was refused.
            if (auto& open = w.menu_slot().open; open && entrance) {
                open->motion = entrance;
            }
        });
        frame();
    }
    bool closing()
    {
        // A popup that is fading out sits in a slot of its own, apart from the open one, so both
        // can be occupied at once.
        return read([](Workspace const& w, vorn::App&) { return w.menu_slot().closing.has_value(); });
    }
};

TEST_F(MenuHostTest, APressOutsideRefusesOnlyThatOwnerFor400ms)
{
    MenuOwner const page_a = MenuOwner::Page{"page-a"};
    struct Case {
        char const* what;
        MenuOwner first;
        MenuOwner second;
        std::chrono::milliseconds later;
        bool opens;
    };
    // `later` is the time between the press that closes `first` and the attempt to open `second`.
    // The refusal ends at exactly 400 ms: at 399 ms the same page is still refused, at 400 ms the
    // same project opens. A different owner opens even at 0 ms, and a page and a project that
    // share the id "p" count as different.
    Case const cases[] = {
        {"the same project", MenuOwner::Project{"p"}, MenuOwner::Project{"p"}, 100ms, false},
        {"the same project, 400 ms on", MenuOwner::Project{"p"}, MenuOwner::Project{"p"}, 400ms, true},
        {"the same page at 399 ms", page_a, page_a, 399ms, false},
        {"another page at once", page_a, MenuOwner::Page{"page-b"}, 0ms, true},
        {"a page after its project", MenuOwner::Project{"p"}, MenuOwner::Page{"p"}, 0ms, true},
        {"account", MenuOwner::Account{}, MenuOwner::Account{}, 100ms, false},
        {"new project", MenuOwner::NewProject{}, MenuOwner::NewProject{}, 100ms, false},
        {"project actions", MenuOwner::ProjectActions{}, MenuOwner::ProjectActions{}, 100ms, false},
        {"page options", MenuOwner::PageOptions{}, MenuOwner::PageOptions{}, 100ms, false},
        {"share", MenuOwner::Share{}, MenuOwner::Share{}, 100ms, false},
        {"the companion", MenuOwner::Vael{}, MenuOwner::Vael{}, 100ms, false},
        {"the companion after share", MenuOwner::Share{}, MenuOwner::Vael{}, 100ms, true},
    };
    for (auto const& c : cases) {
        // Each case starts long after the last one's record.
        cx->advance_clock(1s);
        open_for(c.first);
        ASSERT_EQ(open_owner(), c.first) << c.what;
        // The menu was placed at (300, 200), so a press at (700, 500) falls outside it.
        click(point(px(700), px(500)));
        ASSERT_FALSE(open_owner()) << c.what << ": the press outside closes it";
        cx->advance_clock(c.later);
        open_for(c.second);
        EXPECT_EQ(open_owner().has_value(), c.opens) << c.what;
        if (open_owner()) {
            // Escape closes it without a record, so the next case starts clean.
            update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
                // The slot holds the view without its concrete type, so it is wrapped again as a
                // `ContextMenu` to reach `dismiss`. This holds because `open_for` opens nothing
                // else. The `c` in this lambda is the context and hides the case of the same name.
                auto menu = vorn::Entity<ui::context_menu::ContextMenu>(w.menu_slot().open->view.entity());
                menu.update(c, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& mc) {
                    m.dismiss(window, mc);
                });
            });
            EXPECT_FALSE(open_owner()) << c.what;
        }
    }
}

TEST_F(MenuHostTest, AMenuDismissedWithoutAPressOutsideReopensAtOnce)
{
    open_for(MenuOwner::Page{"page-a"});
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto menu = vorn::Entity<ui::context_menu::ContextMenu>(w.menu_slot().open->view.entity());
        menu.update(c, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& mc) { m.dismiss(window, mc); });
    });
    // The clock has not moved since the dismissal, so if dismissing left a record like the one a
    // press outside leaves, this opening would be refused.
    open_for(MenuOwner::Page{"page-a"});
    EXPECT_EQ(open_owner(), MenuOwner(MenuOwner::Page{"page-a"}));
}

TEST_F(MenuHostTest, HowAPopupLeaves)
{
    ui::motion::Pose const entrance{0.0f, 0.95f, 2.0f, ui::motion::Origin::Bottom};
    struct Case {
        char const* what;
        bool motion;
        bool reduced;
        bool replaced;
        bool fades;
    };
    // A popup fades only if it has an entrance, reduced motion is off, and it was closed and not
    // replaced by another popup.
    Case const cases[] = {
        {"a menu without an entrance vanishes", false, false, false, false},
        {"one with an entrance fades", true, false, false, true},
        {"reduced motion leaves nothing behind", true, true, false, false},
        {"a replaced popup goes at once, entrance or not", true, false, true, false},
    };
    for (auto const& c : cases) {
        // Every case opens the account menu and ends with a press outside, so without this second
        // the 400 ms refusal would carry over into the next case.
        cx->advance_clock(1s);
        // Set in each case, not only where it is true, so the reduced motion of the third case
        // does not reach the fourth.
        cx->update([&](vorn::App& app) { app.reduced_motion = c.reduced; });
        open_for(MenuOwner::Account{}, c.motion ? std::optional(entrance) : std::nullopt);
        if (c.replaced) {
            // The replacement has no entrance of its own, so nothing should be fading after the
            // press below. A popup left in the closing slot would have to be the account menu that
            // was replaced.
            open_for(MenuOwner::Project{"p"});
            EXPECT_EQ(open_owner(), MenuOwner(MenuOwner::Project{"p"})) << c.what;
        }
        click(point(px(700), px(500)));
        EXPECT_FALSE(open_owner()) << c.what;
        EXPECT_EQ(closing(), c.fades) << c.what;
        // The clock is moved by the full length of the fade, and the dispatcher then runs what has
        // come due, so the slot is checked after it has been emptied.
        cx->advance_clock(180ms);
        cx->run_until_parked();
        EXPECT_FALSE(closing()) << c.what << ": the fade is over after 180 ms";
    }
}

TEST_F(MenuHostTest, AFadingPopupStaysWhileANewOneOpens)
{
    open_for(MenuOwner::Account{}, ui::motion::Pose{0.0f, 0.95f, 2.0f, ui::motion::Origin::Bottom});
    click(point(px(700), px(500)));
    ASSERT_TRUE(closing());
    // No time passes after the press, so the account menu is still fading. The new owner differs
    // from the one just closed and is not refused; opening it must not cut the fade short.
    open_for(MenuOwner::NewProject{});
    EXPECT_TRUE(closing());
    EXPECT_EQ(open_owner(), MenuOwner(MenuOwner::NewProject{}));
}

// The menus as the seeded library offers them.
class MenusTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        show([](Workspace&, vorn::Window&, vorn::Context<Workspace>&) { return vorn::into_any_element(vorn::div().size_full()); });
        // The pin label is looked up in the library's list. Opening a menu before the list has
        // arrived would show "Pin project" even for a pinned project, so the setup waits for fresh
        // data.
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) {
                return app.read_entity(w.library()).projects().state == library::remote::State::Fresh;
            });
        }));
    }

    void project_menu(std::string id)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.open_project_menu(id, Placement::at(point(px(300), px(100))), window, c);
        });
        frame();
    }
    // The press closes the menu but also starts the 400 ms refusal for its owner. The extra second
    // outlasts it, so a test can open the same menu again straight away.
    void close_menu() { click(point(px(780), px(580))); cx->advance_clock(1s); }
};

TEST_F(MenusTest, TheProjectMenuNamesThePinAndTheTransferNotice)
{
    project_menu("project-salt-road");
    // The project is pinned in the seeded library, hence "Unpin project". This is the first menu
    // to ask about transfers, so Export still carries the notice.
    std::vector<std::string> const before = {"Rename project", "Export… — Document transfers temporarily unavailable", "Delete",
                                             "Duplicate project", "Unpin project"};
    EXPECT_EQ(menu_labels(), before) << "transfers are not known available before the service answers";
    EXPECT_EQ(menu_items()[1].trailing_icon, ui::menu_row::TrailingIcon::none());
    // Opening the menu is what sent the request. Waiting for the answer here lets the next menu be
    // built from it.
    ASSERT_TRUE(run_until([&] { return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).availability().available.has_value(); }); }));
    EXPECT_EQ(service->requests_to("GET", "/api/v1/document-transfers/capabilities").size(), 1u);
    close_menu();

    // The answer is only about a second old, so this opening drops the notice and sends no second
    // request.
    project_menu("project-letters");
    std::vector<std::string> const after = {"Rename project", "Export…", "Delete", "Duplicate project", "Pin project"};
    EXPECT_EQ(menu_labels(), after);
    close_menu();

    project_menu("project-not-listed");
    ASSERT_FALSE(menu_labels().empty()) << "a project the library does not list still has its menu";
    EXPECT_EQ(menu_labels().back(), "Pin project");
    // The two `close_menu` calls moved the clock by two seconds, far short of the 60 s after which
    // a read is due, so three openings made one request.
    EXPECT_EQ(service->requests_to("GET", "/api/v1/document-transfers/capabilities").size(), 1u) << "asked again only after a minute";
}

TEST_F(MenusTest, TransfersTheServiceRefusesKeepTheNotice)
{
    {
        // The block limits the lock to the scripting, so it is released before the menu sends its
        // request. The script has to be in place by then, because the first opening is what asks.
        auto lock = service->lock();
        service->script("GET", "/api/v1/document-transfers/capabilities",
                        standin::Script::respond(standin::Reply::refusal(503, "document_transfers_unavailable", "Later.")));
    }
    project_menu("project-letters");
    ASSERT_TRUE(run_until([&] { return read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).availability().available.has_value(); }); }));
    close_menu();
    // The first menu would show the notice with no answer at all, so it proves nothing about the
    // refusal. The menu is opened again to get rows built after the answer came.
    project_menu("project-letters");
    EXPECT_EQ(menu_labels()[1], "Export… — Document transfers temporarily unavailable");
    // The notice looks the same for a refusal and for an unknown state; only the stored value
    // shows that the 503 was kept as a definite no.
    EXPECT_EQ(read([](Workspace const& w, vorn::App& app) { return app.read_entity(w.transfers()).availability().available; }), false);
}

TEST_F(MenusTest, ThePageMenuWarnsOfDeleteAndMarksItOnlyOnTheOpenPage)
{
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.open_page_menu("page-salt-road-3", Placement::at(point(px(300), px(100))), window, c);
    });
    std::vector<std::string> const labels = {"Rename", "Delete"};
    EXPECT_EQ(menu_labels(), labels);
    EXPECT_EQ(menu_items()[1].tone, ui::menu_row::Tone::Danger);
    EXPECT_FALSE(menu_items()[1].mark.has_value()) << "no page is open";
    close_menu();

    // With page 1 open, its own menu marks Delete. The later menu for page 2 is opened while page
    // 1 stays open, which shows that the mark depends on the page's id and not merely on some page
    // being open.
    navigate_to_page("project-salt-road", "page-salt-road-1");
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.open_page_menu("page-salt-road-1", Placement::at(point(px(300), px(100))), window, c);
    });
    frame();
    EXPECT_TRUE(menu_items()[1].mark.has_value());
    EXPECT_TRUE(targeted("project.current-page.delete"));
    close_menu();
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.open_page_menu("page-salt-road-2", Placement::at(point(px(300), px(100))), window, c);
    });
    frame();
    EXPECT_FALSE(targeted("project.current-page.delete"));
}

TEST_F(MenusTest, ClosingThePageOptionsAlwaysTellsThePage)
{
    navigate_to_page("project-salt-road", "page-salt-road-1");
    auto options_open = [&] {
        return read([](Workspace const& w, vorn::App& app) { return app.read_entity(*w.open_view()).options_open(); });
    };
    // Covers both ways a popup closes without being replaced. The press round comes first and
    // leaves a refusal for this owner, which the second at the top of the next round outlasts.
    for (bool by_press : {true, false}) {
        cx->advance_clock(1s);
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.open_menu(MenuOwner::PageOptions{}, Placement::at(point(px(300), px(100))),
                        [](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                            return std::move(menu).item(util::SharedString::from_static("Row"), commands::GoBack());
                        },
                        window, c);
            // Set by hand because `menu_opened` does not report the page options; only their
            // closing is passed on to the page by the workspace.
            w.show_options_open(true, c);
        });
        frame();
        ASSERT_TRUE(options_open());
        if (by_press) {
            click(point(px(780), px(580)));
        } else {
            update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
                auto menu = vorn::Entity<ui::context_menu::ContextMenu>(w.menu_slot().open->view.entity());
                menu.update(c, [&](ui::context_menu::ContextMenu& m, vorn::Context<ui::context_menu::ContextMenu>& mc) { m.dismiss(window, mc); });
            });
        }
        EXPECT_FALSE(options_open()) << (by_press ? "a press outside" : "its own dismissal");
    }
}

TEST_F(MenusTest, TheNewProjectMenuOffersADraftAndAnImport)
{
    // Replaces the empty root of the setup with the real sidebar, so the New project row is drawn
    // and can be pressed at its own place.
    show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render_library_sidebar(window, c); });
    ASSERT_TRUE(target("library.create_project"));
    click(*target("library.create_project"));
    ASSERT_EQ(open_owner(), MenuOwner(MenuOwner::NewProject{}));
    // Nothing has asked about transfers before this menu, so the Import row carries the notice.
    std::vector<std::string> const labels = {"New draft", "Import — Document transfers temporarily unavailable"};
    EXPECT_EQ(menu_labels(), labels);
    EXPECT_TRUE(targeted("library.create_draft"));
    // A second press on the row closes the menu and does not reopen it.
    click(*target("library.create_project"));
    // The second press falls outside the popup and closes it, and the same press asks the row to
    // open its menu again. No time has passed and the owner is the same, so the 400 ms refusal
    // stops it; without that rule the row could never close its own menu.
    EXPECT_FALSE(open_owner());
}

}  // namespace
}  // namespace workspace
