// The selection toolbar, its menus and its composers as they draw over a page, through the real
// text system and renderer, in the light and the dark palette (the toolbar itself is dark in both).

#include <gtest/gtest.h>

#include "assist/tests/card_fixture.h"
#include "assist/writing_tools/writing_tools.h"
#include "ui/icon/assets.h"
#include "vorn_linux/gpu/tests/gl/gl_fixture.h"

namespace assist::writing_tools_golden {
namespace {

using vorn::px;
using writing_tools::WritingTools;
using writing_tools::composer::Mode;

constexpr int width = 860;
constexpr int height = 520;

// The selected word sits in the third paragraph, with room above it for the toolbar.
constexpr std::string_view page_low = "<h2>The Harbour</h2>"
                                      "<p>The quiet harbour kept its boats close, and the gulls circled the mast all morning.</p>"
                                      "<p>Nobody on the quay looked up from the nets, though the tide had turned an hour before.</p>"
                                      "<p>The [lantern] maker worked late in the shed by the slip.</p>";
// The selected word is on the page's first line, so the toolbar has no room above and goes under.
constexpr std::string_view page_high = "<p>The [lantern] maker worked late in the shed by the slip.</p>"
                                       "<p>Nobody on the quay looked up from the nets.</p>";

// The fixture owns the page while tools is only a weak handle, so f has to live as long as tools
// is used. Behind its pointer the fixture keeps its address when the Shot is moved.
struct Shot {
    std::unique_ptr<testing::CardFixture> f;
    vorn::WeakEntity<WritingTools> tools;

    template <typename F>
    void update(F&& fn)
    {
        f->view.with_window([&](vorn::Window& window, vorn::App& app) {
            (void)tools.update(app, [&](WritingTools& t, vorn::Context<WritingTools>& cx) { fn(t, window, cx); });
        });
        f->view.cx.run_until_parked();
    }
    editor::Selection selection() { return f->view.read().selection(); }
    // Writes the host's state straight into the entity, with no settings read, and notifies so
    // that whatever watches the host is told. The models are filled in alike for any settings
    // state, so a Failed host still has its lists.
    void set_host(host::SettingsState settings)
    {
        f->view.cx.update_entity(f->assistant->host, [&](host::AssistHost& h, vorn::Context<host::AssistHost>& cx) {
            h.settings = settings;
            h.writing_models = std::vector<host::CatalogModel>{{"swift", "Swift model", "Quick drafts"},
                                                               {"deep", "Deep model", "Careful prose"}};
            // The current model is named by the id of an entry in the list above; with two entries
            // the open list has a choice to show.
            h.writing_model = "deep";
            h.chat_models = std::vector<host::CatalogModel>{{"swift", "Swift model", "Quick drafts"}};
            h.chat_model = "swift";
            cx.notify();
        });
        f->view.cx.run_until_parked();
    }
    void open_composer(Mode mode)
    {
        // A selection made backwards has its head before its anchor, so the ends are put in order:
        // anchor 12 and head 5 open the composer on 5 to 12.
        auto const at = selection();
        update([&](WritingTools& t, vorn::Window& window, vorn::Context<WritingTools>& cx) {
            t.open_composer(mode, std::min(at.anchor, at.head), std::max(at.anchor, at.head), window, cx);
        });
    }
    void type(std::string_view text)
    {
        // Needs an open composer, whose field this is. The handle is fetched in one update and the
        // field changed in the next, so the tools are not being read while the field is edited.
        auto const field = f->view.cx.update([&](vorn::App& app) { return app.read_entity(*tools.upgrade()).composer_field(); });
        f->view.cx.update_entity(field, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& cx) {
            // The range covers all the present text, so this replaces and does not append: after
            // "abc", typing "xy" leaves "xy". The content is changed directly, so after_edit has
            // to follow for the area to act on the change.
            area.content.replace(0, area.content.text.size(), text);
            area.after_edit(cx);
        });
        f->view.cx.run_until_parked();
    }
};

struct WritingToolsGolden : vorn_linux::testing::GlTest {
    WritingToolsGolden() { golden_dir_ = "tests/gl/golden"; }

    // Motion is switched off and the icons' source set before the tools are attached, so they
    // start with both. The host's settings and the focus come next, and the queued work is run
    // before the Shot is handed over.
    Shot shot_of(std::string_view page, bool dark)
    {
        Shot s;
        s.f = std::make_unique<testing::CardFixture>(page, vorn::Size<vorn::Pixels>{px(width), px(height)}, dark,
                                                     renderer_->sprite_atlas());
        // Menus take their place at once, so each shot shows them at rest.
        s.f->view.cx.update([](vorn::App& app) {
            app.reduced_motion = true;
            app.set_asset_source(std::make_shared<ui::icon::Assets>());
        });
        s.tools = s.f->view.with_window([&](vorn::Window& window, vorn::App& app) {
            return WritingTools::attach(s.f->view.editor, s.f->assistant->clone(), window, app);
        });
        s.set_host(host::SettingsState::Read);
        s.f->view.focus();
        s.f->view.cx.run_until_parked();
        return s;
    }
    vorn_linux::testing::Rendered render_shot(Shot& s)
    {
        // As for the cards, the second frame picks up what the first one leaves for it.
        s.f->draw();
        s.f->draw();
        return s.f->view.with_window([&](vorn::Window& window, vorn::App&) {
            vorn::Scene scene = window.rendered_scene();
            return render(scene, width, height);
        });
    }
};

TEST_F(WritingToolsGolden, TheToolbarAndItsMenus)
{
    for (bool dark : {false, true}) {
        std::string const suffix = dark ? "_dark" : "_light";
        {
            Shot s = shot_of(page_low, dark);
            expect_golden("writing_tools_above" + suffix, render_shot(s), 6);
        }
        {
            Shot s = shot_of(page_high, dark);
            expect_golden("writing_tools_below" + suffix, render_shot(s), 6);
        }
        {
            Shot s = shot_of(page_low, dark);
            auto const selection = s.selection();
            s.update([&](WritingTools& t, vorn::Window&, vorn::Context<WritingTools>& cx) {
                // A new Shot has had no menu opened, so one toggle opens it. The word given is the
                // one selected in page_low, and the empty last field names no rewrite whose
                // targets should show.
                t.toggle_menu(selection, writing_tools::menus::Rewrites{"lantern", {}, rewrite::Group::Polish, std::nullopt}, cx);
            });
            expect_golden("writing_tools_define_polish" + suffix, render_shot(s), 6);
        }
        {
            Shot s = shot_of(page_low, dark);
            auto const selection = s.selection();
            s.update([&](WritingTools& t, vorn::Window&, vorn::Context<WritingTools>& cx) {
                // The last field now names a rewrite, ChangeTense, so that its targets are open in
                // the shot beside the Enhance group.
                t.toggle_menu(selection,
                              writing_tools::menus::Rewrites{"lantern", {}, rewrite::Group::Enhance, rewrite::Rewrite::ChangeTense}, cx);
            });
            expect_golden("writing_tools_tense_targets" + suffix, render_shot(s), 6);
        }
        {
            Shot s = shot_of(page_low, dark);
            auto const selection = s.selection();
            s.update([&](WritingTools& t, vorn::Window&, vorn::Context<WritingTools>& cx) {
                t.toggle_menu(selection, writing_tools::menus::Formatting{true}, cx);
            });
            expect_golden("writing_tools_formatting" + suffix, render_shot(s), 6);
        }
    }
}

TEST_F(WritingToolsGolden, TheComposers)
{
    for (bool dark : {false, true}) {
        std::string const suffix = dark ? "_dark" : "_light";
        {
            // While nothing is typed the Ask composer lists the rules' questions for the word.
            Shot s = shot_of(page_low, dark);
            s.open_composer(Mode::Ask);
            expect_golden("writing_tools_ask" + suffix, render_shot(s), 6);
        }
        {
            Shot s = shot_of(page_low, dark);
            s.open_composer(Mode::Instruct);
            s.type("Make the lantern older, and its maker tired");
            s.update([](WritingTools& t, vorn::Window&, vorn::Context<WritingTools>& cx) {
                auto* open = t.open_now_mut(cx);
                // A failed ASSERT leaves only this lambda, not the whole test, but that is enough
                // to keep a null pointer from being used below.
                ASSERT_NE(open, nullptr);
                // std::get throws if the open menu is not a composer, so open_composer has to come
                // first. The flag is set by hand, and notify then asks for the redraw that shows
                // the list.
                std::get<writing_tools::composer::Composer>(open->menu).models_open = true;
                cx.notify();
            });
            expect_golden("writing_tools_instruct_models" + suffix, render_shot(s), 6);
        }
        {
            // The writing settings could not be read: Instruct offers to read them again.
            Shot s = shot_of(page_low, dark);
            // The Shot starts with its settings Read; this replaces that state before the composer
            // opens, so the composer meets the failure from its first frame.
            s.set_host(host::SettingsState::Failed);
            s.open_composer(Mode::Instruct);
            s.type("Make it darker");
            expect_golden("writing_tools_retry" + suffix, render_shot(s), 6);
        }
    }
}

}  // namespace
}  // namespace assist::writing_tools_golden
