// The shell as it draws through the real text system, icons and renderer: the frame with the
// sidebar open and closed, minimal mode, the account menu, the feedback dialog idle and after a
// failed send to the stand-in, and both unopened screens; in the light and the dark palette.

#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "api/bridge/on_main.h"
#include "auth/tests/support.h"
#include "theme/theme.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "ui/popup_opening.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "vorn_linux/text/tests/text_fixture.h"
#include "workspace/shell/account_control.h"
#include "workspace/shell/feedback/feedback_dialog.h"
#include "workspace/shell/frame.h"
#include "workspace/shell/nav_row.h"
#include "workspace/shell/root.h"
#include "workspace/shell/unopened_screen.h"

namespace workspace::shell {
namespace {

using vorn::px;

// Renders the shell to images and compares them with stored goldens, each state in the light and
// the dark palette. A small view stands in for the workspace and composes the real root, frame,
// overlays and unopened screens. For each picture a fresh app and window are built, the view is
// drawn once, the menu or dialog is brought into its state, and a few more draws let it settle
// before the scene is rendered. The feedback pictures also need a service and a signed-in session,
// which start on first use and are then shared by the later pictures of the same test.
constexpr float width = 900;
constexpr float height = 560;

// AccountMenu, Feedback and FeedbackFailed draw the same library frame as Open; what sets them
// apart is done to the view after its first draw. The two unopened shots leave the frame out
// altogether.
enum class Shot { Open, Closed, Minimal, AccountMenu, Feedback, FeedbackFailed, ProjectUnopened, PageUnopened };

// A workspace as the shell sees it, with the parts the other views would give.
struct Sheet : ui::menu_slot::MenuHost<Sheet, int> {
    Sheet(Shot shot, vorn::FocusHandle focus) : shot(shot), focus(std::move(focus)) {}
    Shot shot;
    vorn::FocusHandle focus;
    ui::menu_slot::MenuSlot<int> slot;
    ui::anchors::Anchors anchors;
    // Empty until a feedback shot stores its dialog here; from then on render adds it to the
    // overlays.
    std::optional<vorn::Entity<feedback::FeedbackDialog>> dialog;

    // This and menu_opener are what the menu code asks of its host: the slot that holds the open
    // menu, and the focus of the element that opened it, here the view's own.
    ui::menu_slot::MenuSlot<int>& menu_slot() { return slot; }
    vorn::FocusHandle menu_opener() const { return focus; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Sheet>& cx)
    {
        // The pictures never press anything, so every handler the parts ask for can do nothing.
        auto none = [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {};
        // Comes before any child is built, since it starts the frame's set of companion targets.
        vorn::Div root = root_element(focus, window, cx);
        if (shot == Shot::ProjectUnopened || shot == Shot::PageUnopened) {
            unopened::Unopened const which = shot == Shot::PageUnopened ? unopened::Unopened{unopened::Unopened::Page{"p", "g"}}
                                                                        : unopened::Unopened{unopened::Unopened::Project{"p"}};
            // An unopened screen is the root's only child: no frame and no overlays are drawn with
            // it.
            return vorn::into_any_element(std::move(root).child(UnopenedScreen{which, false, none, none, std::nullopt}));
        }
        FrameState state;
        // Minimal mode is drawn over a page, so the place changes together with the flag below;
        // every other framed shot shows the library.
        state.where = shot == Shot::Minimal ? Where::Page : Where::Library;
        state.sidebar_open = shot != Shot::Closed;
        state.minimal_mode = shot == Shot::Minimal;
        state.writing_view = true;
        state.can_go_back = true;
        state.search_enabled = true;
        FrameParts parts;
        parts.navigation = [] {
            // The rows cover three looks: the selected fill, a plain row, and a label that has to
            // be cut short with an ellipsis.
            NavRow library("library", "Library", ui::icon::IconName::Library);
            library.selected = true;
            return vorn::into_any_element(sidebar_frame()
                                              .p_x(vorn::rems(0.625f))
                                              .gap(vorn::rems(0.125f))
                                              .child(std::move(library))
                                              .child(NavRow("new-project", "New project", ui::icon::IconName::ProjectNew))
                                              .child(NavRow("a-long-row", "A row whose label is far too long for the sidebar to hold",
                                                            ui::icon::IconName::Outline)));
        };
        // Captures the view, because the control needs its anchors and whether the slot holds an
        // open menu at the time it is drawn.
        parts.account_control = [this] {
            return account_control::as_target(vorn::into_any_element(account_control::AccountControl{
                account::avatar::ProfileAvatar("A", nullptr), "Ada", slot.open.has_value(), anchors, std::nullopt}));
        };
        parts.content = vorn::into_any_element(vorn::div().p(vorn::rems(3.0f)).text_color(theme::ActiveTheme::theme(cx).palette().text).child(util::SharedString::from_static("The Lighthouse")));
        parts.on_back = parts.on_forward = parts.on_toggle_sidebar = parts.on_exit_minimal = parts.on_go_to_library = none;
        // The frame is placed in the root first and the overlays are added afterwards, which puts
        // them above it.
        root = render_frame(std::move(root), state, std::move(parts), window, cx);
        Overlays overlays;
        overlays.menus = slot.render(ui::menu_slot::host_priority, window, cx);
        if (dialog) {
            overlays.feedback = vorn::into_any_element(vorn::AnyView(*dialog));
        }
        return vorn::into_any_element(add_overlays(std::move(root), std::move(overlays)));
    }
};

class ShellGolden : public vorn_linux::testing::GlTest {
protected:
    ShellGolden() { golden_dir_ = "shell/tests/gl/golden"; }

    void TearDown() override
    {
        // The runtime exists only if this test drew a feedback shot; the other tests have nothing
        // to drain.
        if (runtime) {
            auth::testing_support::drain(*runtime);
        }
    }

    // A writer signed in to the stand-in, whose feedback the stand-in refuses.
    connection::Connection refused_feedback()
    {
        // The feedback test calls this four times, for two states in two palettes, and the
        // service, runtime and clients are started by the first call alone.
        if (!service) {
            service = standin::Service::start();
            runtime = api::IoRuntime::start(1);
            http = api::http_client_builder().value().build(*runtime).value();
            auto& identity = service->area<standin::IdentityArea>();
            firebase = auth::Firebase::with_endpoints(
                           *http, identity.web_key, *api::Url::parse(service->https_origin() + standin::IdentityArea::identity_path),
                           *api::Url::parse(service->https_origin() + standin::IdentityArea::token_path))
                           .value();
            // Held while the account is added and released at the end of this block, before the
            // sign-in below needs the service.
            auto lock = service->lock();
            identity.accounts["writer@example.com"] = {"user_1", "correct horse 1", true, "Ada", std::nullopt};
        }
        // Queued on every call, since a send uses up one reply. An idle shot leaves its reply
        // waiting, which does no harm to the later ones because all of them are the same refusal.
        service->script("POST", "/api/v1/feedback", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later.")));
        auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
        auto client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        return connection::Connection(std::move(client), auth::SignedIn::create(*firebase, std::move(session)), std::nullopt);
    }

    // Draws one state from nothing to an image. The order matters: app globals, window, view,
    // first draw, then the state's own changes, the settling draws and the render.
    vorn_linux::testing::Rendered shot(Shot shot, bool dark)
    {
        auto text = vorn_linux::testing::make_test_platform("../vorn_linux/text/tests/fonts/fonts.conf");
        vorn::TestAppContext cx(text);
        auto platform = std::make_shared<vorn::TestPlatformWindow>();
        platform->size = {px(width), px(height)};
        vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            // Keeps a picture from depending on how far an animation has got.
            app.reduced_motion = true;
            // True only when an earlier feedback shot of this test started the runtime. The first
            // such shot has none yet and sets the global further down, once refused_feedback has
            // made it.
            if (runtime) {
                app.set_global(api::GlobalRuntime{*runtime});
            }
            ui::init(app);
            // The faces are chosen from the names that this app's text system offers, so the theme
            // can be made only once the app exists.
            theme::Theme theme{theme::Palette::light(), theme::Palette::dark(), theme::Faces::resolve(app.text_system()->all_font_names())};
            theme.is_dark = dark;
            app.set_global(std::move(theme));
            return vorn::add_test_window(app, platform);
        });
        auto view = cx.new_entity<Sheet>([&](vorn::Context<Sheet>& c) { return Sheet(shot, c->focus_handle()); });
        auto in_window = [&](auto f) {
            cx.update_window(handle, f);
        };
        auto draw = [&] {
            // Marks the view as changed before drawing, so that the draw rebuilds it rather than
            // reusing the last result.
            cx.update_entity(view, [](Sheet&, vorn::Context<Sheet>& c) { c.notify(); });
            in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        };
        in_window([&](vorn::Window& window, vorn::App&) {
            // The window must draw into the atlas of the renderer that later turns its scene into
            // the image. It is therefore set before the first draw.
            window.set_sprite_atlas(renderer_->sprite_atlas());
            window.set_root(vorn::AnyView(view));
        });
        // The menu opened below is placed with the view's anchors, which are handed to the account
        // control during this draw.
        draw();
        if (shot == Shot::AccountMenu) {
            in_window([&](vorn::Window& window, vorn::App& app) {
                app.update_entity(view, [&](Sheet& sheet, vorn::Context<Sheet>& c) {
                    account_control::open_account_menu(sheet, 1, sheet.anchors, util::SharedString("ada@example.com"), window, c);
                });
            });
        }
        if (shot == Shot::Feedback || shot == Shot::FeedbackFailed) {
            connection::Connection connection = refused_feedback();
            // The runtime is certain to exist here, because refused_feedback has just run.
            cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*runtime}); });
            in_window([&](vorn::Window& window, vorn::App& app) {
                auto dialog = feedback::FeedbackDialog::open(std::move(connection), window, app);
                app.update_entity(view, [&](Sheet& sheet, vorn::Context<Sheet>&) { sheet.dialog = dialog; });
            });
            auto const dialog = *cx.update([&](vorn::App& app) { return app.read_entity(view).dialog; });
            auto const area = cx.update([&](vorn::App& app) { return app.read_entity(dialog).text_area(); });
            cx.update_entity(area, [](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
                // The dialog is new and its text empty, so inserting at the start gives the whole
                // message. The event and the notification report the edit, as they would for
                // typing.
                a.content.replace(0, 0, "The export skips my last chapter.");
                c.emit(ui::text_area::TextAreaEvent::Changed);
                c.notify();
            });
            if (shot == Shot::FeedbackFailed) {
                in_window([&](vorn::Window& window, vorn::App& app) {
                    app.update_entity(dialog, [&](feedback::FeedbackDialog& d, vorn::Context<feedback::FeedbackDialog>& c) { d.send(window, c); });
                });
                // The reply arrives from the runtime's own thread, so the loop alternates between
                // running the app's work and sleeping for a millisecond. The limit of 5000 turns
                // ends the wait after some five seconds or more instead of hanging the test.
                for (int turn = 0; turn < 5000 && cx.update([&](vorn::App& app) { return app.read_entity(dialog).sending(); }); ++turn) {
                    cx.run_until_parked();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        }
        // Work started by one draw may change the next, so running and drawing are repeated a few
        // times before the scene is taken.
        for (int i = 0; i < 4; ++i) {
            cx.run_until_parked();
            draw();
        }
        vorn_linux::testing::Rendered image;
        in_window([&](vorn::Window& window, vorn::App&) { vorn::Scene scene = window.rendered_scene();
            image = render(scene, int(width), int(height)); });
        // The window and the app are taken down before returning, so nothing of this shot is still
        // running when the next one builds its app. The image no longer needs them.
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
        return image;
    }

    // Members are destroyed in reverse order, so this order matters: the sign-in client and the
    // HTTP client go first, then the runtime they work on, and the service they talk to last.
    std::unique_ptr<standin::Service> service;
    std::optional<api::IoRuntime> runtime;
    std::optional<api::HttpClient> http;
    std::optional<auth::Firebase> firebase;
};

// The suffix completes the golden's name: the open frame in the dark palette is compared with
// "frame_open_dark".
TEST_F(ShellGolden, TheFrameOpenClosedAndMinimal)
{
    for (bool dark : {false, true}) {
        char const* suffix = dark ? "_dark" : "_light";
        expect_golden(std::string("frame_open") + suffix, shot(Shot::Open, dark), 6);
        expect_golden(std::string("frame_closed") + suffix, shot(Shot::Closed, dark), 6);
        expect_golden(std::string("minimal") + suffix, shot(Shot::Minimal, dark), 6);
    }
}

TEST_F(ShellGolden, TheAccountMenu)
{
    expect_golden("account_menu_light", shot(Shot::AccountMenu, false), 6);
    expect_golden("account_menu_dark", shot(Shot::AccountMenu, true), 6);
}

// The idle and the failed picture hold the same typed message, so they differ by what the refused
// send leaves on the dialog.
TEST_F(ShellGolden, TheFeedbackDialogIdleAndFailed)
{
    for (bool dark : {false, true}) {
        char const* suffix = dark ? "_dark" : "_light";
        expect_golden(std::string("feedback") + suffix, shot(Shot::Feedback, dark), 6);
        expect_golden(std::string("feedback_failed") + suffix, shot(Shot::FeedbackFailed, dark), 6);
    }
}

// One screen is for a project that could not be shown, the other for a page within a project;
// render picks between them by the shot.
TEST_F(ShellGolden, TheUnopenedScreens)
{
    for (bool dark : {false, true}) {
        char const* suffix = dark ? "_dark" : "_light";
        expect_golden(std::string("project_unopened") + suffix, shot(Shot::ProjectUnopened, dark), 6);
        expect_golden(std::string("page_unopened") + suffix, shot(Shot::PageUnopened, dark), 6);
    }
}

}  // namespace
}  // namespace workspace::shell
