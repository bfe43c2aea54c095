// The signed-in workspace as its window draws it through the real text system and renderer, in the
// light and the dark palette: the frame with the sidebar, the title bar and a page of the stand-in
// open in its writing view, with the chat or the outline beside it; over it the question before leaving a page whose save failed; and what
// the project and page commands show: their three questions, the prompt of a page that could not
// be created, the library's notice of a refused command and the dialog of transfers that cannot
// start; and the card canvas: the seed cards with a selection, an empty canvas with its legend, a
// canvas that could not be read and the banner of a failed save; and the companion's dictation bar
// connecting its microphone, listening to a silent one of its own and writing the recording down, and its answer under the figure with
// the row of Undo, a "Continue in chat" that failed and "Copied", a line it says caught while
// its words are still coming in, and a page row hovered by its press; and reading along: a note
// and a reaction sharing a mark with their card open and their passages lit, a card with a fix's
// message, one with only Done, and the purr at a striking sentence.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "audio/tests/pulse_server.h"

#include "editor/agent/drag.h"
#include "ui/icon/assets.h"
#include "ui/init.h"
#include "ui/vael_target.h"
#include "vorn/window_input/window_input.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"
#include "workspace/commands/pages.h"
#include "workspace/commands/projects.h"
#include "workspace/commands/transfer_guard.h"
#include "testing/service/account_area.h"
#include "testing/service/demo.h"
#include "testing/service/library.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/tests/canvas_view.h"
#include "workspace/page_options/page_options.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/tests/panel_view.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/progress_card.h"
#include "workspace/outline/tests/outline_view.h"
#include "workspace/side_panel/side_panel.h"
#include "workspace/tests/live_fixture.h"
#include "workspace/tests/workspace_fixture.h"
#include "workspace/transfers/import/import.h"
#include "workspace/transfers/import/scratch.h"
#include "companion/host/refused.h"
#include "workspace/vael/globals.h"
#include "companion/guidance/demonstration/fence.h"
#include "companion/guidance/demonstration/recipes/passage.h"
#include "companion/guidance/demonstration/scene.h"
#include "companion/guidance/walkthrough.h"
#include "companion/vael.h"
#include "workspace/home/local_offset.h"
#include "workspace/settings/section.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/vael/vael.h"
#include "testing/service/memories_area.h"
#include "testing/service/story_notes.h"
#include "ui/text_area/text_area.h"
#include "util/date_time.h"
#include "companion/tests/vael_view.h"

namespace workspace::workspace_golden {
namespace {

using canvas::CanvasTestView;
using chat::ChatPanelTestView;
using navigation::Place;

constexpr int width = 1000;
constexpr int height = 640;

// The workspace fixture driven from inside a GL test: its set-up and tear-down run by hand.
struct Signed : testing::LiveWorkspaceTest {
    void TestBody() override {}
    using LiveWorkspaceTest::SetUp;
    using LiveWorkspaceTest::TearDown;
    using LiveWorkspaceTest::live;
    using WorkspaceTest::cx;
    using WorkspaceTest::in_window;
    using WorkspaceTest::open;
    using WorkspaceTest::platform;
    using WorkspaceTest::read;
    using WorkspaceTest::run_until;
    using WorkspaceTest::update;
    using WorkspaceTest::service;
};

// One screen: the place the workspace goes to, then what runs on it before the frame is drawn.
struct Shot {
    std::function<void(Workspace&, vorn::Window&, vorn::Context<Workspace>&)> prepare;
    Place place = Place::Page{"project-salt-road", "page-salt-road-2"};
    // Runs on the stand-in before the workspace is built.
    std::function<void(standin::Service&)> arrange;
    // What `prepare` started that must have happened before the frame is drawn.
    std::function<bool(Workspace const&, vorn::Window&, vorn::App&)> until;
    // The companion offered beside the page.
    bool companion = false;
    // Over the stand-in's realtime channel too, which the chat needs.
    bool live = false;
    // With motion on, how long after the first frame of what `prepare` showed the frame is taken.
    std::optional<std::chrono::milliseconds> moving;
    // While `until` does not hold yet: the clock moves on by this much and a frame is drawn
    // between looks, for what waits on timers and on the frames drawn.
    std::optional<std::chrono::milliseconds> until_step;
    // Runs once the frame is taken, before the workspace goes: drops what `prepare` started.
    std::function<void()> finally;
};

class Golden : public vorn_linux::testing::GlTest {
protected:
    Golden() { golden_dir_ = "tests/gl/golden"; }

    // The workspace at the shot's place, then its `prepare` run on it, as the window draws it.
    vorn_linux::testing::Rendered shot(bool dark, Shot const& how = Shot())
    {
        Place const place = how.place;
        Signed w;
        w.platform->size = {vorn::px(float(width)), vorn::px(float(height))};
        w.SetUp();
        if (how.arrange) {
            how.arrange(*w.service);
        }
        w.cx->update([&](vorn::App& app) {
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
            app.reduced_motion = true;
            ui::init(app);
            app.global_mut<theme::Theme>().is_dark = dark;
            if (how.companion) {
                app.set_global(vael::ShowVael{});
            }
        });
        auto workspace = how.live ? w.open(w.live()) : w.open();
        w.in_window([&](vorn::Window& window, vorn::App&) {
            window.set_sprite_atlas(renderer_->sprite_atlas());
            window.set_root(vorn::AnyView(workspace));
        });
        w.update([&](Workspace& ws, vorn::Window& window, vorn::Context<Workspace>& c) { ws.navigate(place, window, c); });
        bool const ready = w.run_until([&] {
            // What the frame names the writer by (the account control, the page's last editor)
            // comes from the profile read, which may end after the page's.
            bool const named = w.read([](Workspace const& ws, vorn::App& app) { return app.read_entity(ws.account()).name().has_value(); });
            if (!named) {
                return false;
            }
            if (!place.is<Place::Page>()) {
                return w.read([](Workspace const& ws, vorn::App& app) { return app.read_entity(ws.library()).projects().known() != nullptr; });
            }
            auto view = w.read([](Workspace const& ws, vorn::App&) { return ws.open_view(); });
            return view && w.cx->read_entity(*view, [](writing_view::WritingView const& v, vorn::App&) { return v.draft() != nullptr; });
        });
        EXPECT_TRUE(ready);
        // As a writer sees the place before acting on it: what `prepare` opens may be placed
        // beside something drawn there.
        w.in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        if (how.prepare) {
            w.update(how.prepare);
        }
        if (how.until) {
            // The wait asks again after its answer first holds, and an `until` may act once it
            // holds (pressing a rail button a second time closes its panel): it is asked no more.
            bool done = false;
            EXPECT_TRUE(w.run_until([&] {
                if (done) {
                    return true;
                }
                done = w.in_window([&](vorn::Window& window, vorn::App& app) { return how.until(app.read_entity(workspace), window, app); });
                if (!done && how.until_step) {
                    w.cx->advance_clock(*how.until_step);
                    w.in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
                }
                return done;
            }));
        }
        vorn_linux::testing::Rendered image;
        for (int i = 0; i < 4; ++i) {
            w.cx->run_until_parked();
            w.cx->update_entity(workspace, [](Workspace&, vorn::Context<Workspace>& c) { c.notify(); });
            w.in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
            if (how.moving && i == 0) {
                w.cx->advance_clock(*how.moving);
            }
        }
        w.in_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            image = render(scene, width, height);
        });
        if (how.finally) {
            how.finally();
            w.cx->run_until_parked();
        }
        w.TearDown();
        return image;
    }

    void expect_both(std::string const& name, Shot const& how)
    {
        expect_golden(name + "_light", shot(false, how), 6);
        expect_golden(name + "_dark", shot(true, how), 6);
    }
};

// Asks the question and leaves it open; nobody waits for the answer.
Shot asking(confirmation::Question question)
{
    return {[question](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { auto answer = w.confirm(question, window, c); }};
}

using WorkspaceGolden = Golden;

TEST_F(WorkspaceGolden, APageOpenInTheFrame)
{
    expect_golden("workspace_page_light", shot(false), 6);
    expect_golden("workspace_page_dark", shot(true), 6);
}

TEST_F(WorkspaceGolden, TheQuestionBeforeDiscardingChanges)
{
    expect_both("workspace_discard_question", {[](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
                    w.ask_to_discard(Leaving::Navigate{Place::Library{}, w.history()}, window, c);
                }});
}

using CommandsGolden = Golden;

TEST_F(CommandsGolden, TheThreeQuestions)
{
    expect_both("commands_delete_page", asking(commands::pages::delete_question("Chapter Two: Lanterns")));
    expect_both("commands_trash_project", asking(commands::projects::trash_question("The Salt Road")));
    expect_both("commands_delete_project", asking(commands::projects::delete_question("The Salt Road")));
}

TEST_F(CommandsGolden, APageThatCouldNotBeCreated)
{
    Shot how;
    how.arrange = [](standin::Service& service) {
        service.script("POST", "/api/v1/pages",
                       standin::Script::respond(standin::Reply::refusal(403, "forbidden", "This project has reached its page limit.")));
    };
    how.prepare = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.new_page(window, c); };
    how.until = [](Workspace const& w, vorn::Window& window, vorn::App&) { return !w.creating() && window.prompt_shown(); };
    expect_both("commands_creation_failed", how);
}

TEST_F(CommandsGolden, TransfersThatCannotStart)
{
    Shot how;
    how.prepare = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.guard_transfer({commands::transfers::TransferRequest::Import{std::nullopt}}, window, c);
    };
    how.place = Place::Library{};
    expect_both("commands_transfer_unavailable", how);
}

// The companion bringing a Scrivener-format project in: the import dialog with the Markdown made
// of it uploaded, and the figure pointing at the dialog with its caption.
TEST_F(CommandsGolden, TheCompanionsImportInTheDialog)
{
    auto const folder = std::filesystem::temp_directory_path() / "orlith-imports" / "6f1c2a3e-9b4d-4c8e-a1f2-3b4c5d6e7f80";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Novel.md") << "# Arrival\n\nThey came at dawn.\n";
    Shot how;
    how.companion = true;
    how.prepare = [folder](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.open_import(library::ProjectId("project-salt-road"), std::nullopt, window, c);
        w.import_dialog()->update(c, [&](transfers::import_::ImportDialog& d, vorn::Context<transfers::import_::ImportDialog>& dc) {
            EXPECT_TRUE(transfers::import_::add_scratch_files(d, folder, {folder / "Novel.md"}, dc));
        });
        w.point_vael("import.window", "Bringing in \u201CNovel.scriv\u201D from your computer", c);
    };
    how.until = [](Workspace const& w, vorn::Window&, vorn::App& app) {
        auto const* dialog = w.import_dialog();
        return dialog && std::holds_alternative<transfers::import_::Progress::Staged>(app.read_entity(*dialog).progress().value);
    };
    expect_both("vael_import_pointing", how);
    std::filesystem::remove_all(folder);
}

TEST_F(CommandsGolden, TheLibraryNotice)
{
    Shot how;
    how.prepare = [](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        w.set_library_notice(util::SharedString(commands::projects::pin_refused), c);
    };
    how.place = Place::Library{};
    expect_both("commands_library_notice", how);
}

// The page options below the open page's options button; with `font_list`, the appearance panel
// beside them with its Font list open.
Shot page_options(bool font_list)
{
    Shot how;
    how.prepare = [font_list](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // The facts date the page's edit in the local offset, which the fixture moves with the hour
        // to keep the home's greeting; in UTC the date is the same at any hour the test runs.
        c->set_global(home::LocalOffset{});
        auto const button = ui::vael_target::VaelTargets::all_on_screen("editor.options", window, c);
        ASSERT_FALSE(button.empty());
        w.open_page_options(button.back(), window, c);
        if (!font_list) {
            return;
        }
        vorn::Entity<page_options::PageOptions> menu(w.menu_slot().open->view.entity());
        menu.update(c, [&](page_options::PageOptions& options, vorn::Context<page_options::PageOptions>& oc) {
            options.choose(page_options::appearance_row, window, oc);
            options.toggle_select(page_options::SelectIndex::Font, oc);
        });
    };
    return how;
}

TEST_F(WorkspaceGolden, ThePageOptionsAndTheirAppearancePanel)
{
    expect_both("page_options_menu", page_options(false));
    expect_both("page_options_font_list", page_options(true));
}

// The chat or the outline beside the page, once the chat has listed its sessions or the outline
// has read its scenes.
Shot beside_page(bool chat)
{
    Shot how;
    how.live = true;
    how.prepare = [chat](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        if (chat) {
            w.toggle_chat(window, c);
        } else {
            w.toggle_outline(window, c);
        }
    };
    how.until = [chat](Workspace const& w, vorn::Window&, vorn::App& app) {
        if (chat) {
            auto panel = w.side_panel().chat();
            return panel && !ChatPanelTestView::of(app.read_entity(*panel)).loading_sessions;
        }
        auto outline = w.shown_outline();
        return outline && !outline::OutlineTestView::of(app.read_entity(*outline)).loading;
    };
    return how;
}

TEST_F(WorkspaceGolden, TheChatAndTheOutlineBesideThePage)
{
    expect_both("side_panel_chat", beside_page(true));
    expect_both("side_panel_outline", beside_page(false));
}

// The share popup where the page options would be, once its first read has ended; `arrange`
// gives the stand-in the project's link or its failure.
Shot share_popup(std::function<void(standin::Service&)> arrange)
{
    Shot how;
    how.arrange = std::move(arrange);
    how.prepare = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto const button = ui::vael_target::VaelTargets::all_on_screen("editor.options", window, c);
        ASSERT_FALSE(button.empty());
        w.share_project(page_options::ShareProject("project-salt-road", ui::menu_slot::Placement::below_end(button.back())), window, c);
    };
    how.until = [](Workspace const& w, vorn::Window&, vorn::App& app) {
        auto const& sharing = w.sharing().read(app);
        return !sharing.busy() && !sharing.link().is_not_read();
    };
    return how;
}

TEST_F(WorkspaceGolden, TheSharePopup)
{
    expect_both("share_popup_off", share_popup({}));
    expect_both("share_popup_protected", share_popup([](standin::Service& service) {
                    auto lock = service.lock();
                    service.area<standin::AccountArea>().share_links["project-salt-road"] =
                        standin::AccountArea::Json{{"share_token", "salt-road-view"}, {"view_count", 1}, {"password_protected", true}};
                }));
    expect_both("share_popup_failed", share_popup([](standin::Service& service) {
                    service.script("GET", "/api/v1/projects/project-salt-road/share-links",
                                   standin::Script::respond(standin::Reply::refusal(500, "internal", "The service failed.")));
                }));
}


// The companion's settings at their memories, over story notes and kept notes dated this morning
// and yesterday at the offset the shot then sets, so the days and times read the same whenever it
// runs. Loading: the kept notes' listing does not end. Otherwise a kept note is open in its editor
// with new text when the service's copy changes under it.
Shot vael_memories(bool loading)
{
    auto const offset = std::make_shared<home::LocalOffset>(testing::mid_morning());
    auto const service_of = std::make_shared<standin::Service*>(nullptr);
    auto const step = std::make_shared<int>(0);
    Shot how;
    how.live = true;
    how.place = Place::Settings{settings::byte_of(settings::SettingsSection::Vael)};
    how.until_step = std::chrono::milliseconds(1);
    how.arrange = [offset, service_of, step, loading](standin::Service& service) {
        using namespace std::chrono;
        *service_of = &service;
        *step = 0;
        seconds const local = offset->total();
        sys_seconds const midnight = floor<days>(floor<seconds>(system_clock::now()) + local) - local;
        auto at = [&](int day, int hour, int minute) { return util::DateTime{midnight + days(day) + hours(hour) + minutes(minute)}; };
        auto story = [&](std::string id, std::string project, std::string title, std::string kind, std::string content,
                         std::optional<int> page, std::string page_title, util::DateTime time) {
            standin::StoryNotesArea::Json note{{"id", id}, {"project_id", project}, {"project_title", title}, {"kind", kind},
                                               {"content", content}, {"page_title", page_title}, {"updated_at", util::format_rfc3339(time).value()}};
            if (page) {
                note["page_number"] = *page;
            }
            return note;
        };
        auto lock = service.lock();
        service.area<standin::StoryNotesArea>().notes[service.area<standin::AccountArea>().email] = {
            story("s1", "project-salt-road", "The Salt Road", "thread", "Who emptied the lanterns is still open.", 1, "Chapter One: The Harbour", at(0, 8, 40)),
            story("s2", "project-salt-road", "The Salt Road", "fact", "Mara is afraid of deep water but never says so.", 2, "The Ferry", at(-1, 18, 10)),
            story("s3", "project-letters", "Letters to Maren", "fact", "Maren is the writer's younger sister.", std::nullopt, "", at(-1, 9, 5)),
        };
        auto& kept = service.area<standin::MemoriesArea>();
        kept.add("m1", "I prefer short sentences.", std::nullopt).updated_at = at(0, 9, 12);
        kept.add("m2", "Oskar never lies to Mara.", std::string("project-salt-road")).updated_at = at(-1, 20, 0);
        if (loading) {
            service.script("GET", "/api/v1/vael/memories",
                           standin::Script::respond(standin::Reply::json(200, R"({"memories": []})"), std::chrono::minutes(10)));
        }
    };
    how.until = [offset, service_of, step, loading](Workspace const& w, vorn::Window& window, vorn::App& app) {
        using settings::vael::VaelSettings;
        auto const settings = w.kept_settings();
        if (!settings) {
            return false;
        }
        auto const pane = app.read_entity(*settings).vael();
        auto shown = [&] {
            auto const& p = app.read_entity(pane);
            return !p.reveal_memories() && p.learns() != settings::vael::Learns::Loading && p.uses_apps() != settings::vael::Allowed::NotRead &&
                   p.learned().loaded() && (loading || p.asked().loaded());
        };
        if (*step == 0) {
            app.set_global(*offset);
            app.update_entity(pane, [](VaelSettings& v, vorn::Context<VaelSettings>& c) { v.show_memories(c); });
            *step = 1;
            return false;
        }
        // The scroll to the memories runs after a frame, as the platform's next frame would.
        window.run_next_frame_callbacks(app);
        if (loading || !shown()) {
            return loading && shown();
        }
        if (*step == 1) {
            app.update_entity(pane, [&](VaelSettings& v, vorn::Context<VaelSettings>& c) { v.edit_note("m1", window, c); });
            auto const area = app.read_entity(pane).note_edit()->area;
            app.update_entity(area, [](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
                a.content.replace(0, a.content.text.size(), "Short sentences, mostly.");
                c.emit(ui::text_area::TextAreaEvent::Changed);
            });
            {
                auto lock = (*service_of)->lock();
                for (auto& note : (*service_of)->area<standin::MemoriesArea>().notes) {
                    if (note.id == "m1") {
                        note.revision = 5;
                    }
                }
            }
            // The memories come to the top again, now that they are all there.
            app.update_entity(pane, [](VaelSettings& v, vorn::Context<VaelSettings>& c) {
                v.read_asked(c);
                v.show_memories(c);
            });
            *step = 2;
            return false;
        }
        return app.read_entity(pane).note_conflict();
    };
    return how;
}

using VaelSettingsGolden = Golden;

TEST_F(VaelSettingsGolden, TheMemoriesLoadingAndAKeptNoteChangedWhileItIsEdited)
{
    expect_both("vael_memories_loading", vael_memories(true));
    expect_both("vael_note_conflict", vael_memories(false));
}

using CanvasGolden = Golden;

// The canvas of The Salt Road once read and drawn, after `change` ran on it.
Shot canvas_shot(std::function<void(canvas::Canvas&, vorn::Window&, vorn::Context<canvas::Canvas>&)> change)
{
    Shot how;
    how.place = Place::Canvas{"project-salt-road"};
    // Once read and drawn, so that what `change` opens beside a card finds the card's place.
    how.until = [change](Workspace const& w, vorn::Window& window, vorn::App& app) {
        auto kept = w.kept_canvas();
        if (!kept || CanvasTestView::of(app.read_entity(*kept)).cards.reading().is_not_read() || CanvasTestView::of(app.read_entity(*kept)).legend.being_read()) {
            return false;
        }
        window.draw_and_present(app);
        app.update_entity(*kept, [&](canvas::Canvas& canvas, vorn::Context<canvas::Canvas>& cc) { change(canvas, window, cc); });
        return true;
    };
    return how;
}

TEST_F(CanvasGolden, TheSeedCardsWithASelection)
{
    // Two selected cards: their frame, their rings and the labels of the lines that touch them.
    expect_both("canvas_seed", canvas_shot([](canvas::Canvas& canvas, vorn::Window&, vorn::Context<canvas::Canvas>& c) {
                    CanvasTestView::of(canvas).selection = canvas::selection::Selection{std::vector<api::canvas::CardId>{"card-ilse", "card-tide-guild"}};
                    c.notify();
                }));
}

TEST_F(CanvasGolden, TheSeedCardsFarOutWithTheirTextGreeked)
{
    // At a tenth the cards' text is under two device pixels: its words are bars that must still
    // read as lines of a title and a body, not as noise.
    expect_both("canvas_far_out", canvas_shot([](canvas::Canvas& canvas, vorn::Window&, vorn::Context<canvas::Canvas>& c) {
                    auto const stage = canvas.stage();
                    ASSERT_TRUE(stage && canvas.loaded());
                    auto const far = canvas::camera::centred(canvas.loaded()->cards, {stage->size.width.value, stage->size.height.value}, 0.1);
                    ASSERT_TRUE(far);
                    canvas.look(*far, c);
                }));
}

TEST_F(CanvasGolden, TheActionRailWithItsPanels)
{
    // One card: its rows name its kind and title; Connect searches the other cards.
    auto opened = [](std::vector<api::canvas::CardId> ids, canvas::action_rail::RailPanel panel) {
        return canvas_shot([ids = std::move(ids), panel](canvas::Canvas& canvas, vorn::Window& window, vorn::Context<canvas::Canvas>& c) {
            CanvasTestView::of(canvas).selection = canvas::selection::Selection{ids};
            canvas.press_rail(panel, window, c);
        });
    };
    using canvas::action_rail::RailPanel;
    expect_both("canvas_rail_develop", opened({"card-ilse"}, RailPanel::Develop));
    expect_both("canvas_rail_connect", opened({"card-ilse"}, RailPanel::Connect));
    expect_both("canvas_rail_connect_set", opened({"card-ilse", "card-vell"}, RailPanel::Connect));
    expect_both("canvas_rail_more", opened({"card-tide-guild"}, RailPanel::More));
}

TEST_F(CanvasGolden, ACardBeingWrittenInUnderTheChatsFailureSentence)
{
    // The card shows "Writing..." over the text written so far; the sentence stands above the composer.
    expect_both("canvas_chat_writing", canvas_shot([](canvas::Canvas& canvas, vorn::Window&, vorn::Context<canvas::Canvas>& c) {
                    CanvasTestView::of(canvas).written_in["card-ilse"] = "Apprentice cartographer, eleven";
                    c.update_entity(CanvasTestView::of(canvas).links.chat(), [](canvas::chat::CanvasChat& chat, vorn::Context<canvas::chat::CanvasChat>& cc) {
                        chat.outcome = util::SharedString::from_static(canvas::chat::not_saved);
                        cc.notify();
                    });
                    c.notify();
                }));
}

TEST_F(CanvasGolden, AnEmptyCanvasWithItsLegend)
{
    Shot how = canvas_shot([](canvas::Canvas&, vorn::Window&, vorn::Context<canvas::Canvas>&) {});
    how.arrange = [](standin::Service& service) {
        auto lock = service.lock();
        auto& seeded = standin::demo::library_of(service).canvases["project-salt-road"];
        seeded.cards.clear();
        seeded.relations.clear();
    };
    expect_both("canvas_empty", how);
}

TEST_F(CanvasGolden, ACanvasThatCouldNotBeReadUnderTheSaveBanner)
{
    Shot how = canvas_shot([](canvas::Canvas& canvas, vorn::Window&, vorn::Context<canvas::Canvas>& c) {
        CanvasTestView::of(canvas).saves.failed();
        c.notify();
    });
    how.arrange = [](standin::Service& service) {
        service.script("GET", "/api/v1/projects/project-salt-road/workspace/relations",
                       standin::Script::respond(standin::Reply::refusal(500, "boom", "The service is down.")));
    };
    expect_both("canvas_failed", how);
}

TEST_F(CanvasGolden, AMarqueeAnEditAndTheActMenu)
{
    expect_both("canvas_marquee", canvas_shot([](canvas::Canvas& canvas, vorn::Window&, vorn::Context<canvas::Canvas>& c) {
                    CanvasTestView::gesture(canvas) = canvas::gesture::Marquee{{}, {40, 260}, {}, true, {420, 520}};
                    CanvasTestView::of(canvas).selection = canvas::selection::Selection{std::vector<api::canvas::CardId>{"card-compass", "card-map-lies"}};
                    c.notify();
                }));
    expect_both("canvas_edit", canvas_shot([](canvas::Canvas& canvas, vorn::Window& window, vorn::Context<canvas::Canvas>& c) {
                    canvas.edit("card-vell", canvas::editing::Field::Body, window, c);
                }));
    expect_both("canvas_act_menu", canvas_shot([](canvas::Canvas& canvas, vorn::Window& window, vorn::Context<canvas::Canvas>& c) {
                    canvas.open_act_menu("card-map-lies", window, c);
                }));
}

TEST_F(CanvasGolden, ACanvasBeingRead)
{
    Shot how;
    how.place = Place::Canvas{"project-salt-road"};
    how.arrange = [](standin::Service& service) {
        service.script("POST", "/api/v1/projects/project-salt-road/workspace/ensure",
                       standin::Script::respond(standin::Reply::json(200, R"({"workspace":{"id":"c","project_id":"p","name":"n"}})"), std::chrono::seconds(3)));
    };
    expect_both("canvas_loading", how);
}


using CompanionGolden = Golden;

// The dictation bar in place of the dock, `state` set as the companion's microphone would leave it.
Shot dictation_shot(std::function<vael::dictation::State(vorn::Context<vael::Vael>&)> state)
{
    Shot how;
    how.companion = true;
    how.prepare = [state = std::move(state)](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        auto companion = w.vael();
        ASSERT_TRUE(companion);
        companion->update(c, [&](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            vael::VaelTestView::of(v).dictation = state(vc);
            vc.notify();
        });
    };
    return how;
}

TEST_F(CompanionGolden, TheDictationBarConnectingAndWritingDown)
{
    expect_both("vael_dictation_connecting", dictation_shot([](vorn::Context<vael::Vael>& c) -> vael::dictation::State {
                    // The microphone not open yet; the task that would open it has nothing left to do here.
                    return vael::dictation::Connecting{c.spawn([](vorn::WeakEntity<vael::Vael>, vorn::AsyncApp) -> vorn::Task<void> { co_return; })};
                }));
    expect_both("vael_dictation_writing_down", dictation_shot([](vorn::Context<vael::Vael>&) -> vael::dictation::State {
                    // A second of speech rising and falling, as the meter kept it.
                    vael::dictation::Recording recording;
                    for (std::size_t i = 0; i < recording.levels.size(); ++i) {
                        recording.levels[i] = 0.15f + 0.8f * float((i * 7) % 11) / 10.0f * float(i % 3 != 0);
                    }
                    recording.bytes.assign(32'000, std::uint8_t{0});
                    return vael::dictation::WritingDown{std::move(recording), std::nullopt};
                }));
}

TEST_F(CompanionGolden, TheDictationBarListening)
{
    // A sound server of the test's own with nothing played: every bar of the meter stands at rest.
    audio::testing::PulseServer sound;
    Shot how;
    how.companion = true;
    how.prepare = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto companion = w.vael();
        ASSERT_TRUE(companion);
        companion->update(c, [&](vael::Vael& v, vorn::Context<vael::Vael>& vc) { v.dictate(window, vc); });
    };
    how.until = [](Workspace const& w, vorn::Window&, vorn::App& app) {
        return std::holds_alternative<vael::dictation::Listening>(vael::VaelTestView::of(w.vael()->read(app)).dictation);
    };
    expect_both("vael_dictation_listening", how);
}

TEST_F(CompanionGolden, AnAnswerWithItsRow)
{
    Shot how;
    how.companion = true;
    how.prepare = [](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        auto companion = w.vael();
        ASSERT_TRUE(companion);
        companion->update(c, [](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            // A run that changed the page and ended: its answer can be undone, continued and copied.
            vael::VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::act);
            vael::VaelTestView::of(v).turn->answer = "I tightened the second paragraph. This page has **64** words.";
            vael::VaelTestView::of(v).turn->edited = true;
            vael::VaelTestView::of(v).turn->state = api::vael::run::RunState::succeeded;
            vael::VaelTestView::of(v).continuing = vael::Continuing{vael::Continuing::State::Failed, "run-1"};
            vael::VaelTestView::of(v).copied = "run-1";
            vc.notify();
        });
    };
    expect_both("vael_answer_row", how);
}

// The companion opening another page of the project: the figure at its row, which the press's
// pointer hovers for 180 ms; the frame is taken within them.
TEST_F(CompanionGolden, AControlHoveredByThePress)
{
    auto const row = [](vorn::Window& window, vorn::App& app) -> std::optional<vorn::Point<vorn::Pixels>> {
        for (auto const& t : ui::vael_target::VaelTargets::on_screen(window, app)) {
            if (t.id == "project.page" && t.of && t.of->view() == "page-salt-road-1") {
                return t.bounds.center();
            }
        }
        return std::nullopt;
    };
    // The press is still hovering when the frame is taken: it is dropped then, with its wait.
    auto pressing = std::make_shared<std::optional<vorn::Task<std::expected<api::vael::run::ActionResult, Workspace::VaelRefusal>>>>();
    Shot how;
    how.companion = true;
    how.prepare = [pressing](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        namespace command = api::vael::command;
        pressing->emplace(w.vael_open(
            command::Navigation{command::Destination::project, std::string("project-salt-road"), std::string("page-salt-road-1"), {}, {}},
            window, c));
    };
    how.finally = [pressing] { pressing->reset(); };
    how.until = [row](Workspace const&, vorn::Window& window, vorn::App& app) {
        auto const at = row(window, app);
        return at && window.input() && window.input()->mouse_position() == *at;
    };
    how.until_step = std::chrono::milliseconds(16);
    expect_both("vael_press_hover", how);
}

TEST_F(CompanionGolden, ALineMidReveal)
{
    Shot how;
    how.companion = true;
    how.prepare = [](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        auto companion = w.vael();
        ASSERT_TRUE(companion);
        c->reduced_motion = false;
        companion->update(c, [](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            vael::VaelTestView::of(v).saying = vael::Said{util::SharedString::from_static("Your second paragraph runs long; I can tighten it."), std::nullopt};
            vc.notify();
        });
    };
    // The third word fading in, the other six still to come.
    how.moving = std::chrono::milliseconds(400);
    expect_both("vael_caption_revealing", how);
}

// The followed page's paragraphs as reading along keeps them: a hard break is a "\n".
constexpr std::string_view lanterns_glow =
    "The lantern-makers of the lower town worked through the night, and their windows glowed green and amber over the water.";
constexpr std::string_view lanterns_paid =
    "Master Oren bought three lanterns and paid for four. \u201cFor the road,\u201d he said, and would not say which road.\n"
    "Ilse carried them wrapped in oilcloth.";

// The companion reading along on the open page, which holds `comments`, with the card open on
// `opened` and each of `messages` under its comment.
Shot margin_shot(std::vector<realtime::vael::reading::Comment> comments, std::vector<std::string> opened,
                 std::map<std::string, util::SharedString> messages = {})
{
    Shot how;
    how.companion = true;
    how.prepare = [comments = std::move(comments), opened = std::move(opened), messages = std::move(messages)](
                      Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.vael_follow_page(window, c);
        auto companion = w.vael();
        ASSERT_TRUE(companion);
        companion->update(c, [&](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            ASSERT_TRUE(vael::VaelTestView::of(v).following.page);
            vael::VaelTestView::of(v).margin.listed[vael::VaelTestView::of(v).following.page->page_id] = vael::margin::Listed{comments, vc.background_executor().now()};
            v.prune_lost_comments(vc);
            if (!opened.empty()) {
                vael::VaelTestView::of(v).margin.card = vael::margin::OpenCard{opened, messages};
            }
            vc.notify();
        });
    };
    return how;
}

realtime::vael::reading::Comment margin_comment(std::string id, realtime::vael::reading::CommentKind kind, std::string_view paragraph,
                                                std::string quote, std::string content, std::optional<std::string> fix = std::nullopt)
{
    return {std::move(id), kind, std::string(paragraph), std::move(quote), std::move(content), std::move(fix)};
}

// A note and a reaction on one line share a mark; its card heads each, offers the note's fix and
// lights both passages. A reaction alone on the first paragraph has its own mark.
TEST_F(CompanionGolden, ANoteWithAReactionOpenOnItsMark)
{
    using Kind = realtime::vael::reading::CommentKind;
    expect_both("vael_margin_note_reaction",
                margin_shot({margin_comment("c1", Kind::Note, lanterns_paid, "three lanterns", "Earlier he bought two.", "two lanterns"),
                             margin_comment("c2", Kind::Reaction, lanterns_paid, "Master Oren", "I like Oren already."),
                             margin_comment("c3", Kind::Reaction, lanterns_glow, "lower town", "A good name for it.")},
                            {"c1", "c2"}));
}

// A fix that could not go in leaves its sentence under the note; with its paragraph changed, the
// card offers only Done. A reaction's card has only Done.
TEST_F(CompanionGolden, CardsWithAMessageAndWithOnlyDone)
{
    using Kind = realtime::vael::reading::CommentKind;
    auto const note = margin_comment("c1", Kind::Note, "Master Oren bought three lanterns.", "Master Oren",
                                     "In the first chapter he was Captain Oren.", "Captain Oren");
    expect_both("vael_card_message",
                margin_shot({note}, {"c1"},
                            {{"c1", util::SharedString::from_static("That paragraph has changed since I read it, so I left it as it is.")}}));
    expect_both("vael_card_done",
                margin_shot({margin_comment("c4", Kind::Reaction, lanterns_paid, "Ilse carried them", "Quiet, and it lands.")}, {"c4"}));
}

// Rewrite played by the companion: the passage it chose, marked, half swept out by its drag, the
// pointer at the drag's head and the step's caption beside it.
TEST_F(CompanionGolden, APassageBeingDraggedOver)
{
    namespace guidance = vael::guidance;
    Shot how;
    how.companion = true;
    how.prepare = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto companion = w.vael();
        auto editor = w.vael_editor(c);
        auto const page = w.vael_document(c);
        ASSERT_TRUE(companion && editor && page);
        auto const passage = guidance::demonstration::recipes::rewrite::choose_passage(*page);
        ASSERT_TRUE(passage);
        window.input()->focus(editor->read(c).focus_handle(), c);
        auto drag = editor->update(c, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
            e.mark_companion(editor::CompanionMark{passage->from, passage->to, true});
            return e.start_drag(passage->from, passage->to, ec);
        });
        ASSERT_TRUE(drag);
        vorn::Duration whole{};
        for (auto const& stroke : drag->strokes) {
            whole += stroke.duration;
        }
        auto const dragged = editor->update(c, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
            return e.drag_on(*drag, whole * 11 / 20, false, ec);
        });
        ASSERT_TRUE(dragged);
        auto const fence = guidance::demonstration::Fence::of(w.vael_context(window, c));
        companion->update(c, [&](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            vael::VaelTestView::of(v).walkthrough = guidance::begin(api::vael::context::Guidance{.capability = api::vael::context::Capability::rewrite}, true, fence,
                                            "project-salt-road");
            v.present({1, 6, util::SharedString::from_static("editor.document"),
                       util::SharedString::from_static("Rewrite starts with a selection. I\u2019ll select a short passage so we can try it "
                                                       "together. Your original will stay unchanged."),
                       util::SharedString::from_static("Choose a passage"), std::nullopt},
                      vc);
            vael::VaelTestView::of(v).walkthrough->drag_point = dragged->pointer;
            vc.notify();
        });
    };
    expect_both("vael_demonstration_drag", how);
}

// A demonstration that found another place than its own stops: paused, with its sentence in the
// card and nothing pointed at, until the writer asks again.
TEST_F(CompanionGolden, AWalkthroughPausedOnItsSentence)
{
    namespace guidance = vael::guidance;
    Shot how;
    how.companion = true;
    how.prepare = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto companion = w.vael();
        ASSERT_TRUE(companion);
        companion->update(c, [&](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            // The run that asked for it ended with its guidance and its one sentence.
            api::vael::context::Guidance const minimal{.capability = api::vael::context::Capability::minimal_mode};
            vael::VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::act);
            vael::VaelTestView::of(v).turn->answer = "I\u2019ll show you Minimal Mode.";
            vael::VaelTestView::of(v).turn->guidance = minimal;
            vael::VaelTestView::of(v).turn->state = api::vael::run::RunState::succeeded;
            vael::VaelTestView::of(v).walkthrough = guidance::begin(minimal, true, guidance::demonstration::Fence{.route = "/projects"}, "project-salt-road");
            vael::VaelTestView::of(v).spotlight = vael::Spotlight{"editor.options", util::SharedString::from_static("The Options menu holds your writing view."),
                                          std::nullopt};
            v.play_demonstration(window, vc);
        });
    };
    how.until = [](Workspace const& w, vorn::Window&, vorn::App& app) {
        auto const& walkthrough = vael::VaelTestView::of(w.vael()->read(app)).walkthrough;
        return walkthrough && walkthrough->status == guidance::Status::paused;
    };
    how.until_step = std::chrono::milliseconds(50);
    expect_both("vael_walkthrough_paused", how);
}

// The purr at a striking sentence: the figure beside its words, which are lit.
TEST_F(CompanionGolden, APurrAtAStrikingSentence)
{
    Shot how;
    how.companion = true;
    how.prepare = [](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        w.vael_follow_page(window, c);
        auto companion = w.vael();
        ASSERT_TRUE(companion);
        companion->update(c, [](vael::Vael& v, vorn::Context<vael::Vael>& vc) {
            vael::VaelTestView::of(v).following.struck = vael::follow::Struck{std::string(lanterns_paid), "Ilse carried them wrapped in oilcloth.", std::nullopt};
            vael::VaelTestView::of(v).hidden = false;
            vc.notify();
        });
    };
    expect_both("vael_purr", how);
}

}  // namespace
}  // namespace workspace::workspace_golden
