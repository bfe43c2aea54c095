// The Voice & Style page as it draws through the real text system, icons and renderer, over the
// stand-in, in the light and the dark palette: the loading shells, both feature cards with the
// conditioning card, the notice of settings that could not be read, an open base style menu, the
// model picker and a characteristic's thumb mid-slide.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/service/model_catalog_area.h"
#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "workspace/library/library.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/voice/model_picker.h"
#include "workspace/settings/voice/voice.h"
#include "workspace/shell/root.h"
#include "workspace/sidebars/tests/golden_pane.h"

namespace workspace::settings::voice {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

constexpr int width = 900;
constexpr int height = 1400;

// A test calls open(), then settle(), then expect() once per palette. open() must come first
// because voice() and the helpers built on it reach the page through the settings view that open()
// shows.
class VoiceGolden : public testing::GoldenPaneTest {
protected:
    VoiceGolden() : GoldenPaneTest("settings/voice/tests/gl/golden", width, height) {}

    // The settings and the catalog reply are put in place before the section is shown, so the
    // page's first reads find them. With catalog_waits the reply takes 60 s, which keeps the page
    // in its loading state for as long as a test draws it.
    void open(std::optional<Json> stored, bool catalog_waits = false)
    {
        set_ai_settings(std::move(stored));
        service->script("GET", "/api/v1/settings/models/catalog",
                        standin::Script::respond(standin::Reply::json(200, standin::model_catalog().dump()), catalog_waits ? 60s : 0ms));
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            vorn::Div root = shell::root_element(w.focus_handle(), window, c).bg(theme::ActiveTheme::theme(c).palette().app_background);
            // The root can be drawn before show_settings_section has run, while there is no
            // settings view yet; then the background alone is drawn.
            if (auto view = w.kept_settings()) {
                root = std::move(root).child(vorn::AnyView(*view));
            }
            return vorn::into_any_element(std::move(root));
        }, true);
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.show_settings_section(byte_of(SettingsSection::VoiceAndStyle), window, c);
        });
    }
    vorn::Entity<Voice> voice()
    {
        auto view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
        return cx->read_entity(view, [](Settings const& s, vorn::App&) { return s.voice(); });
    }
    // Settings, catalog and projects read, both fields filled.
    void settle(bool catalog = true)
    {
        auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
        ASSERT_TRUE(run_until([&] {
            return cx->read_entity(voice(), [&](Voice const& v, vorn::App& app) {
                return !std::holds_alternative<shown::Loading>(v.shown(app)) && (!catalog || v.catalog_state().catalog) &&
                       !v.recovery_read_running() && app.read_entity(library).projects().known();
            });
        }));
        frame();
    }
    // Runs f on the page inside a window update, then moves the clock 300 ms before drawing, so
    // that an animation f started is not captured at its first instant.
    template <typename F>
    void with_voice(F f)
    {
        auto pane = voice();
        in_window([&](vorn::Window& window, vorn::App& app) { app.update_entity(pane, [&](Voice& v, vorn::Context<Voice>& c) { f(v, window, c); }); });
        cx->advance_clock(300ms);
        frame();
    }
    // Clears the closing slot as well as the open one, so no popup on its way out is left in the
    // next capture. The slots are written directly, hence the notify that gets the page drawn
    // again.
    void close_popup()
    {
        with_voice([](Voice& v, vorn::Window&, vorn::Context<Voice>& c) {
            v.menu_slot().open.reset();
            v.menu_slot().closing.reset();
            c.notify();
        });
    }
    void expect(std::string const& name, bool dark) { GoldenPaneTest::expect("voice_" + name, dark); }
};

TEST_F(VoiceGolden, LoadingShellsWhileTheCatalogIsRead)
{
    open(Json::object(), true);
    settle(false);
    for (bool dark : {false, true}) {
        set_dark(dark);
        frame();
        expect("loading", dark);
    }
}

TEST_F(VoiceGolden, BothCardsWithAMenuAndThePickerOpen)
{
    // Each feature gets values that differ from the defaults, so the cards show a chosen style,
    // filled instructions and thumbs on both sides of the middle.
    open(Json{{"vevuzUvorad", Json{{"baseStyle", "literary"}, {"customInstructions", "Keep sentences short. Prefer active voice."}}},
              {"dariVuzar", Json{{"characteristics", Json{{"pacing", "more"}, {"dialogue", "less"}}}}}});
    settle();
    for (bool dark : {false, true}) {
        set_dark(dark);
        frame();
        expect("cards", dark);
        with_voice([](Voice& v, vorn::Window& window, vorn::Context<Voice>& c) { v.open_choices({RowKind::BaseStyle, ai_settings::Feature::VevuzUvorad}, window, c); });
        expect("base_style_menu", dark);
        close_popup();
        with_voice([](Voice& v, vorn::Window& window, vorn::Context<Voice>& c) { v.open_choices({RowKind::Model, ai_settings::Feature::VevuzUvorad}, window, c); });
        expect("model_picker", dark);
        // Drawn again alone, the picker lies over the page copied from the last frame, unchanged.
        auto picker = vorn::Entity<model_picker::ModelPicker>(cx->read_entity(voice(), [](Voice const& v, vorn::App&) {
            return v.menu_slot().open->view.entity();
        }));
        // Only the picker is notified, not the page, so the draw that follows has just the picker
        // to renew.
        cx->update_entity(picker, [](model_picker::ModelPicker&, vorn::Context<model_picker::ModelPicker>& c) { c.notify(); });
        in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        // Compared with the same golden as the full frame above. The base class is called
        // directly, so the "voice_" prefix is written out here.
        GoldenPaneTest::expect_as_drawn("voice_model_picker", dark);
        close_popup();
    }
}

TEST_F(VoiceGolden, ACharacteristicsThumbMidSlide)
{
    open(Json{{"dariVuzar", Json{{"characteristics", Json{{"pacing", "more"}}}}}});
    settle();
    // The mid-slide capture needs motion to be allowed; no other test in these goldens turns it
    // on.
    cx->update([](vorn::App& app) { app.reduced_motion = false; });
    for (bool dark : {false, true}) {
        set_dark(dark);
        auto const pane = voice();
        in_window([&](vorn::Window&, vorn::App& app) {
            app.update_entity(pane, [&](Voice& v, vorn::Context<Voice>& c) {
                // The stored leaning is More, so the light pass slides to Less and the dark pass
                // slides back from Less to More. Each pass is a real change; asking for the
                // leaning already in force would move nothing.
                v.lean(ai_settings::Trait::Pacing, dark ? ai_settings::Leaning::More : ai_settings::Leaning::Less, c);
            });
        });
        frame();
        // A third of the way: ease-out has carried the thumb most of the way from More to Less.
        cx->advance_clock(leaning_slide / 3);
        frame();
        expect("characteristic_sliding", dark);
        // With the third already passed this makes four thirds of the slide, so the thumb is at
        // rest before the next palette starts from it.
        cx->advance_clock(leaning_slide);
        frame();
    }
}

TEST_F(VoiceGolden, TheConditioningCardWithASampleBeingWritten)
{
    open(Json::object());
    settle();
    auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
    auto const project = cx->read_entity(library, [](library::Library const& l, vorn::App&) { return l.projects().known()->front().id; });
    auto card = cx->read_entity(voice(), [](Voice const& v, vorn::App&) { return v.conditioning_card(); });
    cx->update_entity(card, [&](conditioning::Conditioning& c, vorn::Context<conditioning::Conditioning>& cc) { c.choose_project(project, cc); });
    // The sample is typed only after the saved one has been read, so the draft is laid over a
    // loaded card.
    ASSERT_TRUE(run_until([&] { return cx->read_entity(card, [](conditioning::Conditioning const& c, vorn::App&) { return c.saved_seed().has_value(); }); }));
    std::string sample;
    // Every 65th word ends a paragraph, giving 650 words in ten paragraphs. That lies between the
    // 600 and 2,000 words a sample may have, so the card is drawn with a valid draft.
    for (int i = 0; i < 650; ++i) {
        sample += i % 65 == 64 ? "words\n\n" : "words ";
    }
    auto area = cx->read_entity(card, [](conditioning::Conditioning const& c, vorn::App&) { return c.text_area(); });
    cx->update_entity(area, [&](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
        a.content.replace(0, 0, sample);
        // The content was changed directly, so the area has to be told of the edit before the card
        // can count the words.
        a.after_edit(c);
    });
    auto view = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
    cx->read_entity(view, [](Settings const& s, vorn::App&) {
        auto handle = s.scroll();
        // A negative offset moves the page up: 1100 px brings its lower part into the 1400 px high
        // image.
        handle.set_offset({vorn::px(0), vorn::px(-1100)});
    });
    for (bool dark : {false, true}) {
        set_dark(dark);
        frame();
        expect("conditioning", dark);
    }
}

TEST_F(VoiceGolden, TheNoticeOfSettingsThatCouldNotBeRead)
{
    // A bare number is stored where an object of settings is expected, so the read succeeds but
    // its content makes no sense to the page.
    open(Json(7));
    settle();
    for (bool dark : {false, true}) {
        set_dark(dark);
        frame();
        expect("unreadable", dark);
    }
}

}  // namespace
}  // namespace workspace::settings::voice
