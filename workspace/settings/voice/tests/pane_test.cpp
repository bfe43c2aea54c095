// The Voice & Style page in the settings window, drawn in a window of the test platform and
// pressed through its accessibility tree and its companion targets, against the stand-in.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/service/model_catalog_area.h"
#include "ui/context_menu.h"
#include "ui/popup_opening.h"
#include "vorn/a11y/a11y_tree.h"
#include "workspace/library/library.h"
#include "workspace/settings/settings.h"
#include "workspace/settings/voice/model_picker.h"
#include "workspace/settings/voice/voice.h"
#include "workspace/settings/tests/ended_session_fixture.h"
#include "workspace/sidebars/tests/pane_fixture.h"

namespace workspace::settings::voice {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using ai_settings::Feature;

class VoicePaneTest : public testing::PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // Tall enough for both feature cards without scrolling.
        platform->simulate_resize({vorn::px(1280), vorn::px(2400)}, 1.0f);
        // Without activation the platform gets no accessibility updates, and tree(), shows() and
        // press() all read from those.
        platform->simulate_a11y_activation();
    }

    void open_voice(std::optional<Json> stored = Json::object(), std::optional<Json> catalog = std::nullopt)
    {
        set_ai_settings(std::move(stored));
        if (catalog) {
            service->script("GET", "/api/v1/settings/models/catalog", standin::Script::respond(standin::Reply::json(200, catalog->dump())));
        }
        show([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { return w.render(window, c); }, true);
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.show_settings_section(byte_of(SettingsSection::VoiceAndStyle), window, c);
        });
        frame();
    }
    // Needs open_voice() to have run: value() throws while the workspace holds no settings view.
    vorn::Entity<Voice> voice()
    {
        auto settings = read([](Workspace const& w, vorn::App&) { return w.kept_settings(); }).value();
        return cx->read_entity(settings, [](Settings const& s, vorn::App&) { return s.voice(); });
    }
    // Hands f the page, its window and its context in one update and returns what f returns. It
    // draws nothing, so a caller that wants to see the effect draws a frame itself.
    template <typename F>
    auto with_voice(F f)
    {
        auto pane = voice();
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(pane, [&](Voice& v, vorn::Context<Voice>& c) { return f(v, window, c); });
        });
    }
    // The page settled: settings read, catalog read, fields filled, nothing being written.
    bool idle()
    {
        // A failed catalog read counts as settled too, because only a read still under way is
        // excluded, not a missing catalog. The empty pending set matters to tests that look at
        // stored() right after settle(): the choice just made has been written by then.
        return cx->read_entity(voice(), [](Voice const& v, vorn::App& app) {
            return !std::holds_alternative<shown::Loading>(v.shown(app)) && !v.catalog_state().reading && !v.recovery_read_running() &&
                   v.pending().empty();
        });
    }
    bool settle()
    {
        // Draws a frame whether or not the wait succeeded, so the accessibility tree matches the
        // state that was reached.
        bool const done = run_until([&] { return idle(); });
        frame();
        return done;
    }

    // The first update carries the whole tree and the later ones only changes, so they are
    // replayed in order from the start on each call. At least one frame must have been drawn since
    // activation, or there is no first update to begin from.
    std::optional<vorn::A11yTree> tree()
    {
        auto t = vorn::A11yTree::from(platform->a11y_updates.front());
        for (std::size_t i = 1; t && i < platform->a11y_updates.size(); ++i) {
            (void)t->apply(platform->a11y_updates[i]);
        }
        return t;
    }
    // Matches the whole label, not a part of it. The stack takes the last child first, so of two
    // siblings with the same label the later one is found. The result points into t and is valid
    // only as long as that tree is.
    vorn::A11yNode const* find(vorn::A11yTree const& t, std::string_view label)
    {
        std::vector<std::uint64_t> todo{t.root()};
        while (!todo.empty()) {
            auto const* found = t.node(todo.back());
            todo.pop_back();
            if (found && found->label == label) {
                return found;
            }
            if (found) {
                todo.insert(todo.end(), found->children.begin(), found->children.end());
            }
        }
        return nullptr;
    }
    bool shows(std::string_view label)
    {
        auto t = tree();
        return t && find(*t, label);
    }
    // Clicks the middle of the node's bounds: edges at 100 and 300 give x = 200. The click goes
    // through the window like a real one, so the control has to be on screen. A missing label
    // fails the test but leaves only this helper; the test goes on with its next line.
    void press(std::string_view label)
    {
        auto t = tree();
        auto const* node = t ? find(*t, label) : nullptr;
        ASSERT_TRUE(node) << label;
        auto const& r = node->bounds;
        click(vorn::point(vorn::px(static_cast<float>(r.x0 + r.x1) / 2.0f), vorn::px(static_cast<float>(r.y0 + r.y1) / 2.0f)));
    }

    Json stored()
    {
        auto lock = service->lock();
        return account_area().preferences.value()["ui_state"]["aiSettings"];
    }
    // Tells which row of which feature the open popup belongs to, or nothing when none is open. A
    // popup that is closing counts as closed.
    std::optional<VoiceMenu> open_popup()
    {
        return cx->read_entity(voice(), [](Voice const& v, vorn::App&) {
            return v.menu_slot().open ? std::optional(v.menu_slot().open->owner) : std::nullopt;
        });
    }
    // Compares the entity's type before converting it, so the result is empty both when nothing is
    // open and when another kind of popup is.
    template <typename T>
    std::optional<vorn::Entity<T>> popup_as()
    {
        return cx->read_entity(voice(), [](Voice const& v, vorn::App&) -> std::optional<vorn::Entity<T>> {
            auto const& open = v.menu_slot().open;
            if (!open || open->view.entity().entity_type() != vorn::TypeId::of<T>()) {
                return std::nullopt;
            }
            return vorn::Entity<T>(open->view.entity());
        });
    }
    // False covers three cases: the target is off, it has no on state, or it is not on screen.
    // Where the difference matters, check that the id is drawn with targeted() as well.
    bool target_on(std::string_view id)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(window, app)) {
                if (drawn.id == id) {
                    return drawn.on.value_or(false);
                }
            }
            return false;
        });
    }
};

TEST_F(VoicePaneTest, ThePageLoadsThenShowsTheCatalogsCardsInTheFeaturesOrder)
{
    // The service lists dari vuzaring first: the caret's card still comes first.
    Json catalog = standin::model_catalog();
    std::swap(catalog["features"][0], catalog["features"][2]);
    // The 200 ms delay leaves the catalog unread when the first frame is drawn, so the loading
    // line can be checked before settle().
    service->script("GET", "/api/v1/settings/models/catalog", standin::Script::respond(standin::Reply::json(200, catalog.dump()), 200ms));
    open_voice(Json{{"vevuzUvorad", Json{{"modelId", "retired-model"}}}});
    EXPECT_TRUE(shows("Loading voice and style settings..."));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(shows("Loading voice and style settings..."));
    // One tree is kept for the checks below, since caret and page point into it.
    auto t = tree();
    ASSERT_TRUE(t);
    auto const* caret = find(*t, "Vevuz Uvorad");
    auto const* page = find(*t, "Dari Vuzar");
    ASSERT_TRUE(caret && page);
    // y grows downward, so the smaller top edge is the card that comes first.
    EXPECT_LT(caret->bounds.y0, page->bounds.y0);
    EXPECT_TRUE(find(*t, "Vevuz Uvorad model: Selected model unavailable")) << "a saved model the catalog no longer lists";
    EXPECT_TRUE(find(*t, "Dari Vuzar model: Orlith Quill 2")) << "no saved model: the catalog's default";
    // Length is a row of the caret's card alone, so the same label for dari vuzaring must be
    // absent.
    EXPECT_TRUE(find(*t, "Vevuz Uvorad length: Default"));
    EXPECT_FALSE(find(*t, "Dari Vuzar length: Default"));
    EXPECT_TRUE(find(*t, "Pacing characteristic"));
    EXPECT_TRUE(targeted("settings.voice.vevuz-uvorad.instructions"));
    EXPECT_TRUE(targeted("settings.voice.dari-vuzar.traits"));
}

TEST_F(VoicePaneTest, WithoutASavedModelOrADefaultTheModelSaysWhetherTheCatalogOffersAny)
{
    // The caret's feature lists models but names no default; dari vuzaring lists none.
    Json catalog = standin::model_catalog();
    // Without a default but with models listed, the page cannot name a model and says "Automatic".
    catalog["features"][0].erase("default_model_key");
    // An empty list together with no default gives the other wording, "No models available".
    catalog["features"][2]["models"] = Json::array();
    catalog["features"][2].erase("default_model_key");
    open_voice(Json::object(), catalog);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shows("Vevuz Uvorad model: Automatic"));
    EXPECT_TRUE(shows("Dari Vuzar model: No models available"));
}

TEST_F(VoicePaneTest, StatusLinesFollowTheCatalogAndTheSettings)
{
    struct Case {
        char const* name;
        std::optional<Json> stored;
        std::optional<standin::Script> catalog;
        std::vector<std::string_view> shown;
        std::vector<std::string_view> hidden;
    };
    // The hidden labels matter as much as the shown ones: a base style row stands for the feature
    // cards, so its absence proves that no card is drawn. In the last case the read succeeds with
    // no features, and the page must show neither cards nor a loading or failure line.
    Case const cases[] = {
        {"the first catalog read failed", Json::object(), standin::Script::respond(standin::Reply::refusal(503, "down", "Later.")),
         {"Unable to load voice and style settings right now."},
         {"Loading voice and style settings...", "Vevuz Uvorad base style: Default"}},
        {"unreadable settings", Json(7), std::nullopt,
         {"Your saved writing settings could not be loaded. Retry before changing settings or generating text.", "Retry loading settings"},
         {"Vevuz Uvorad base style: Default"}},
        {"a catalog of neither feature", Json::object(), standin::Script::respond(standin::Reply::json(200, R"({"features":[]})")),
         {},
         {"Loading voice and style settings...", "Unable to load voice and style settings right now.", "Vevuz Uvorad base style: Default"}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new page: the previous window and workspace are dropped before
        // the next reply is scripted, so their state cannot carry over.
        pane.reset();
        workspace.reset();
        if (c.catalog) {
            service->script("GET", "/api/v1/settings/models/catalog", *c.catalog);
        }
        open_voice(c.stored);
        ASSERT_TRUE(settle());
        for (auto const label : c.shown) {
            EXPECT_TRUE(shows(label)) << label;
        }
        for (auto const label : c.hidden) {
            EXPECT_FALSE(shows(label)) << label;
        }
    }
}

// The document read, but its writing settings make no sense to this client: a plain retry would do
// nothing, since the document did not fail to load.
TEST_F(VoicePaneTest, RetryingUnreadableSettingsReadsTheDocumentAgain)
{
    // The document and its aiSettings are well formed here; only the feature's value is a string
    // where a record is expected.
    open_voice(Json{{"vevuzUvorad", "not a record"}});
    ASSERT_TRUE(settle());
    ASSERT_TRUE(shows("Retry loading settings"));
    // Opening the page has already read the document, so the retry is measured against this count.
    auto const reads = service->requests_to("GET", "/api/v1/me/preferences").size();
    // The stored settings are mended before the retry. The base style shown at the end can then
    // only come from a second read.
    set_ai_settings(Json{{"vevuzUvorad", Json{{"baseStyle", "minimalist"}}}});
    press("Retry loading settings");
    ASSERT_TRUE(run_until([&] { return service->requests_to("GET", "/api/v1/me/preferences").size() == reads + 1; }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(shows("Retry loading settings"));
    EXPECT_TRUE(shows("Vevuz Uvorad base style: Minimalist"));
}

TEST_F(VoicePaneTest, AChoiceMenuOpensFromItsSelectAndItsEntryReachesTheStoredSettings)
{
    open_voice(Json{{"vevuzUvorad", Json{{"baseStyle", "lyrical"}}}});
    ASSERT_TRUE(settle());
    press("Dari Vuzar base style: Default");
    // The owner names the row and the feature, which shows that the press on dari vuzaring's
    // select did not open the caret's list.
    ASSERT_EQ(open_popup(), (VoiceMenu{RowKind::BaseStyle, Feature::DariVuzar}));
    // Gives the list time to open before its targets and entries are looked at.
    cx->advance_clock(250ms);
    frame();
    EXPECT_TRUE(target_on("settings.voice.dari-vuzar.style")) << "on while its list is open";
    EXPECT_FALSE(target_on("settings.voice.vevuz-uvorad.style"));
    EXPECT_TRUE(targeted("settings.voice.dari-vuzar.style.options"));
    auto menu = popup_as<ui::context_menu::ContextMenu>();
    ASSERT_TRUE(menu);
    press("Commercial");
    // Settling includes the write, so the stored settings can be read straight afterwards.
    ASSERT_TRUE(settle());
    EXPECT_FALSE(open_popup());
    EXPECT_EQ(stored()["dariVuzar"]["baseStyle"], "commercial");
    EXPECT_EQ(stored()["vevuzUvorad"]["baseStyle"], "lyrical") << "the other feature is left alone";
    EXPECT_TRUE(shows("Dari Vuzar base style: Commercial"));

    press("Vevuz Uvorad length: Default");
    ASSERT_TRUE(open_popup());
    EXPECT_EQ(open_popup()->row, RowKind::Length);
    press("Long");
    ASSERT_TRUE(settle());
    EXPECT_EQ(stored()["vevuzUvorad"]["lengthPreset"], "long");

    // A leaning already in force changes nothing; another one is written.
    press("Pacing characteristic");
    auto t = tree();
    // Counted just before the leaning is set, so the earlier choices' writes do not matter. Pacing
    // has no stored value, which makes Default the leaning in force.
    auto const writes = service->requests_to("PATCH", "/api/v1/me/preferences").size();
    with_voice([](Voice& v, vorn::Window&, vorn::Context<Voice>& c) { v.lean(ai_settings::Trait::Pacing, ai_settings::Leaning::Default, c); });
    // An absent write cannot be waited for, so the loop runs for a short while to let a wrong one
    // arrive before the count is compared.
    run_for(30ms);
    EXPECT_EQ(service->requests_to("PATCH", "/api/v1/me/preferences").size(), writes);
    with_voice([](Voice& v, vorn::Window&, vorn::Context<Voice>& c) { v.lean(ai_settings::Trait::Pacing, ai_settings::Leaning::Less, c); });
    ASSERT_TRUE(settle());
    EXPECT_EQ(stored()["dariVuzar"]["characteristics"]["pacing"], "less");
}

TEST_F(VoicePaneTest, TheModelPickerFiltersAndItsChoiceBecomesTheFeaturesModel)
{
    open_voice();
    ASSERT_TRUE(settle());
    // Nothing is saved, so the select names the catalog's default for the caret's feature.
    press("Vevuz Uvorad model: Orlith Ledger 1");
    auto picker = popup_as<model_picker::ModelPicker>();
    ASSERT_TRUE(picker);
    // A row's label is the model's name followed by its provider, while the preview carries the
    // name alone. The checks below rely on this to tell the two apart.
    EXPECT_TRUE(shows("Orlith Ledger 1, Orlith"));
    EXPECT_TRUE(shows("Orlith Quill 2, Orlith"));
    auto filter = cx->read_entity(*picker, [](model_picker::ModelPicker const& p, vorn::App&) { return p.filter(); });
    // Types into the filter and returns the keys the picker would list, asked from the picker
    // itself. No frame is drawn, so the accessibility tree still shows the previous rows until one
    // is.
    auto filtered = [&](std::string_view typed) {
        cx->update_entity(filter, [&](ui::text_field::TextField& f, vorn::Context<ui::text_field::TextField>& c) { f.set_text(typed, c); });
        return cx->update([&](vorn::App& app) {
            std::vector<std::string> keys;
            for (auto const* model : app.read_entity(*picker).shown(app)) {
                keys.push_back(model->key);
            }
            return keys;
        });
    };
    // Blanks alone count as no filter, so both models are listed in the catalog's order.
    EXPECT_EQ(filtered("   "), (std::vector<std::string>{"orlith-ledger-1", "orlith-quill-2"}));
    // Blanks around the text and the case of letters are ignored: "  QUILL " is matched as
    // "quill".
    EXPECT_EQ(filtered("  QUILL "), (std::vector<std::string>{"orlith-quill-2"}));
    // The space inside the text is kept: "orlith l" is found in "Orlith Ledger 1" but not in
    // "Orlith Quill 2".
    EXPECT_EQ(filtered("orlith l"), (std::vector<std::string>{"orlith-ledger-1"}));
    EXPECT_EQ(filtered("nothing"), (std::vector<std::string>{}));
    // Only the picker drew again: its rows are gone, and the page beneath, copied, is still read.
    in_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    EXPECT_FALSE(shows("Orlith Quill 2, Orlith"));
    EXPECT_TRUE(shows("Vevuz Uvorad model: Orlith Ledger 1"));
    frame();
    EXPECT_TRUE(shows("Orlith Ledger 1")) << "the preview of the selected model stays";
    // The filter still holds "nothing", so it is changed and a frame drawn before the row can be
    // found and pressed.
    filtered("quill");
    frame();
    press("Orlith Quill 2, Orlith");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(open_popup());
    EXPECT_EQ(stored()["vevuzUvorad"]["modelId"], "orlith-quill-2");
    EXPECT_TRUE(shows("Vevuz Uvorad model: Orlith Quill 2"));
}

// The picker is 470 px wide: near the window's right edge it opens toward the left instead.
TEST_F(VoicePaneTest, ThePickerNearTheWindowsRightEdgeOpensTowardTheLeft)
{
    open_voice();
    ASSERT_TRUE(settle());
    for (float const window_width : {2400.0f, 900.0f}) {
        SCOPED_TRACE(window_width);
        platform->simulate_resize({vorn::px(window_width), vorn::px(2400)}, 1.0f);
        frame();
        frame();
        auto const anchor = cx->read_entity(voice(), [](Voice const& v, vorn::App&) { return v.anchors().get("vevuz-uvorad-model"); });
        ASSERT_TRUE(anchor);
        // The picker must end at least 8 px before the window's edge. At a width of 900 the limit
        // is 892, so an anchor beyond x = 422 opens it to the left; at 2400 the anchor would have
        // to lie beyond 1922.
        bool const near_edge = anchor->origin.x.value + 470.0f > window_width - 8.0f;
        // Makes sure the two widths really cover both sides of the rule; if the layout moved the
        // anchor, the checks below could otherwise pass without testing the left opening.
        EXPECT_EQ(near_edge, window_width == 900.0f);
        with_voice([](Voice& v, vorn::Window& window, vorn::Context<Voice>& c) {
            v.open_choices({RowKind::Model, Feature::VevuzUvorad}, window, c);
        });
        auto picker = popup_as<model_picker::ModelPicker>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(cx->read_entity(*picker, [](model_picker::ModelPicker const& p, vorn::App&) { return p.opens_left(); }), near_edge);
        auto const placed = cx->read_entity(voice(), [](Voice const& v, vorn::App&) { return v.menu_slot().open->placement.trigger.origin.x.value; });
        // Opening to the left moves the placement 250 px left of the anchor: from x = 500 it would
        // be 250. Otherwise it stays on the anchor.
        EXPECT_EQ(placed, anchor->origin.x.value - (near_edge ? 250.0f : 0.0f));
        with_voice([](Voice& v, vorn::Window&, vorn::Context<Voice>& c) {
            v.menu_slot().open.reset();
            c.notify();
        });
        // Puts time between this picker's closing and the next one's opening at the other width.
        cx->advance_clock(500ms);
    }
}

// What the service answers when it fails: each failure is logged with the Part's words and the
// page says what it could not load; nothing else changes.
TEST_F(VoicePaneTest, FailedCatalogReadsAreLoggedAndShown)
{
    struct Case {
        char const* name;
        standin::Script script;
    };
    Case const cases[] = {
        {"a 503", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later."))},
        {"a dropped connection", standin::Script::drop()},
        {"a body that is no catalog", standin::Script::respond(standin::Reply::json(200, R"({"features": 3})"))},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        pane.reset();
        workspace.reset();
        // The log is cleared for each case, so the count below covers this case's lines only.
        util::log::capture::clear();
        // The client tries an unreachable or failing service twice.
        service->script("GET", "/api/v1/settings/models/catalog", c.script);
        service->script("GET", "/api/v1/settings/models/catalog", c.script);
        open_voice();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(shows("Unable to load voice and style settings right now."));
        // Each record adds 1 or 0, and only warnings from the page's own target with this opening
        // are counted. The reason after the colon differs from case to case and is left out of the
        // match.
        std::size_t lines = 0;
        for (auto const& record : util::log::capture::records()) {
            lines += record.target == voice::target && record.level == util::log::Level::warn &&
                     record.message.starts_with("the model catalog could not be read: ");
        }
        // Even when both attempts fail, the read as a whole is reported in a single line.
        EXPECT_EQ(lines, 1u);
    }
}

TEST_F(VoicePaneTest, LeavingAnInstructionsFieldSavesItAtOnce)
{
    open_voice();
    ASSERT_TRUE(settle());
    auto caret = cx->read_entity(voice(), [](Voice const& v, vorn::App&) { return v.instructions_of(Feature::VevuzUvorad).text_area; });
    // The field has to hold the focus first; otherwise the press on the select further down would
    // not be leaving it.
    press("Vevuz Uvorad custom instructions");
    cx->update_entity(caret, [](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
        a.content.replace(0, 0, "Wry.");
        a.after_edit(c);
    });
    frame();
    // An edit alone is not written at once: it waits for a pause in the typing, and the clock has
    // not moved since.
    EXPECT_TRUE(service->requests_to("PATCH", "/api/v1/me/preferences").empty());
    // Pressing another control takes the focus out of the field, which must send the waiting text
    // without the pause.
    press("Vevuz Uvorad base style: Default");
    ASSERT_TRUE(run_until([&] { return service->requests_to("PATCH", "/api/v1/me/preferences").size() == 1 && idle(); }));
    EXPECT_EQ(stored()["vevuzUvorad"]["customInstructions"], "Wry.");
    // Moves the clock past the pause that the edit started. A timer still armed would send the
    // same text a second time and raise the count to 2.
    cx->advance_clock(1s);
    run_for(30ms);
    EXPECT_EQ(service->requests_to("PATCH", "/api/v1/me/preferences").size(), 1u) << "the pause that was waiting does nothing further";
}

// The conditioning card on the first project the stand-in lists.
class ConditioningTest : public VoicePaneTest {
protected:
    // Opens the page with default settings and picks up the card and the first project's id. A
    // failed ASSERT here keeps the test body from running, so the helpers below can dereference
    // card without checking it. The project itself is not chosen yet; each test does that, some
    // after preparing the stored sample.
    void SetUp() override
    {
        VoicePaneTest::SetUp();
        open_voice();
        ASSERT_TRUE(settle());
        auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
        // idle() does not cover the library, so its projects are waited for separately. They must
        // also not be empty, since the first one is taken next.
        ASSERT_TRUE(run_until([&] {
            return cx->read_entity(library, [](library::Library const& l, vorn::App&) { return l.projects().known() && !l.projects().known()->empty(); });
        }));
        project = cx->read_entity(library, [](library::Library const& l, vorn::App&) { return l.projects().known()->front().id; });
        card = cx->read_entity(voice(), [](Voice const& v, vorn::App&) { return v.conditioning_card(); });
    }
    template <typename F>
    auto with_card(F f)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*card, [&](conditioning::Conditioning& c, vorn::Context<conditioning::Conditioning>& cc) { return f(c, window, cc); });
        });
    }
    // Chooses in code, past the select, so it also works while the select is disabled. An empty id
    // means that no project is shown.
    void choose(std::optional<std::string> id)
    {
        with_card([&](conditioning::Conditioning& c, vorn::Window&, vorn::Context<conditioning::Conditioning>& cc) { c.choose_project(id, cc); });
    }
    // A project without a sample still counts as loaded: it gets a saved seed of no words at
    // revision 0. The other two conditions exclude a save or a read still under way, so this also
    // serves as the wait after a save.
    bool loaded()
    {
        return cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) {
            return c.saved_seed().has_value() && !c.saving_now() && !c.reading_now();
        });
    }
    // Replaces the whole text rather than adding to it, so one test can try several lengths in
    // turn. The frame lets the word note be read right away.
    void type_sample(std::string const& text)
    {
        auto area = cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) { return c.text_area(); });
        cx->update_entity(area, [&](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
            a.content.replace(0, a.content.text.size(), text);
            a.after_edit(c);
        });
        frame();
    }
    // Every 50th word ends a paragraph: 600 words make twelve paragraphs. The text always ends in
    // white space, a blank or a paragraph break, which does not change the count but would show if
    // a sample were trimmed.
    static std::string words(std::size_t count)
    {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            text += i % 50 == 49 ? "word\n\n" : "word ";
        }
        return text;
    }
    // Counts the reads since the test began, so callers compare against an earlier count.
    std::size_t seed_reads() { return service->requests_to("GET", fmt::format("/api/v1/projects/{}/voice-seed", project)).size(); }
    std::vector<standin::RecordedRequest> seed_writes() { return service->requests_to("PUT", fmt::format("/api/v1/projects/{}/voice-seed", project)); }

    std::string project;
    std::optional<vorn::Entity<conditioning::Conditioning>> card;
};

TEST_F(ConditioningTest, TheWordNoteAndTheSaveFollowTheSamplesLength)
{
    choose(project);
    ASSERT_TRUE(run_until([&] { return loaded(); }));
    frame();
    // An empty sample gets the plain range, not a request to add 600 words, since there is nothing
    // yet to correct.
    EXPECT_TRUE(shows("0 words \u00b7 600\u20132,000 words per sample."));
    struct Case {
        std::size_t count;
        std::string note;
        bool invalid;
    };
    // The counts sit at the edges of the ranges: 599 and 600 around the minimum, 999 just below
    // the recommended 1,000, 2000 and 2001 around the maximum. The invalid ones name the distance
    // to the nearest limit, 600 - 599 = 1 and 2001 - 2000 = 1. 1234 shows the thousands separator.
    Case const cases[] = {
        {1, "1 words \u00b7 Add 599 more to save.", true},
        {599, "599 words \u00b7 Add 1 more to save.", true},
        {600, "600 words \u00b7 Usable; around 1,000 words gives a stronger match.", false},
        {999, "999 words \u00b7 Usable; around 1,000 words gives a stronger match.", false},
        {1234, "1,234 words \u00b7 600\u20132,000 words per sample.", false},
        {2000, "2,000 words \u00b7 600\u20132,000 words per sample.", false},
        {2001, "2,001 words \u00b7 Remove 1 words to save.", true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.count);
        type_sample(words(c.count));
        EXPECT_TRUE(shows(c.note));
        auto area = cx->read_entity(*card, [](conditioning::Conditioning const& k, vorn::App&) { return k.text_area(); });
        EXPECT_EQ(cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return a.invalid; }), c.invalid);
    }
    // The last draft is still unsaved, and an unsaved draft holds the project select.
    EXPECT_TRUE(shows("Save or discard your changes before choosing another project."));
}

TEST_F(ConditioningTest, ASavedSampleGoesAsTypedAndItsVoiceIsWatchedUntilPrepared)
{
    choose(project);
    ASSERT_TRUE(run_until([&] { return loaded(); }));
    // Two leading blanks make trimming visible, while the 600 words are just enough for the sample
    // to be saved.
    std::string const sample = "  " + words(600);
    type_sample(sample);
    press("Save sample");
    // Waits for the end of the save and not only for the request, so that the note below belongs
    // to its reply.
    ASSERT_TRUE(run_until([&] { return seed_writes().size() == 1 && loaded(); }));
    auto const body = Json::parse(seed_writes().front().body);
    EXPECT_EQ(body["text"], sample) << "untrimmed, with its paragraphs";
    // Nothing was saved for this project before, so the write names revision 0 as the one it
    // replaces.
    EXPECT_EQ(body["revision"], 0);
    frame();
    EXPECT_TRUE(shows("Changes saved."));

    // pending, then running, then succeeded: one read every 5 s until the voice is ready.
    auto const before = seed_reads();
    // Each step moves the clock by one interval and waits for exactly one more read. loaded()
    // makes sure its reply has been taken in, since the next interval depends on the status it
    // carries.
    for (std::size_t step = 1; step <= 3; ++step) {
        cx->advance_clock(5s);
        ASSERT_TRUE(run_until([&] { return seed_reads() == before + step && loaded(); })) << step;
    }
    EXPECT_FALSE(cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) { return c.polling_now(); }));
    // Two more intervals pass without a read, which proves that the watching has ended and not
    // merely paused.
    cx->advance_clock(10s);
    run_for(30ms);
    EXPECT_EQ(seed_reads(), before + 3);
}

TEST_F(ConditioningTest, AConflictKeepsTheDraftUntilTheWriterReloads)
{
    {
        auto lock = service->lock();
        // Stored before the project is chosen, so the card loads this sample and keeps revision 4
        // as the base for its write.
        account_area().voice_seeds[project] = Json{{"text", "Stored."}, {"revision", 4}, {"word_count", 1}, {"source", "seed"}, {"refresh_status", "succeeded"}};
    }
    choose(project);
    ASSERT_TRUE(run_until([&] { return loaded(); }));
    {
        auto lock = service->lock();
        // The revision rises to 5 behind the card's back. Its save still names 4, which the
        // service must refuse.
        account_area().voice_seeds[project]["revision"] = 5;
        account_area().voice_seeds[project]["text"] = "Changed elsewhere.";
    }
    // Long enough to be valid, so that the save goes out and the conflict comes from the revision
    // alone.
    std::string const draft = words(700);
    type_sample(draft);
    press("Save sample");
    ASSERT_TRUE(run_until([&] { return seed_writes().size() == 1 && loaded(); }));
    frame();
    EXPECT_TRUE(shows("This project\u2019s sample changed elsewhere. Copy any text you want to keep, then discard this draft and reload the saved sample."));
    auto area = cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) { return c.text_area(); });
    // The refusal must not touch the draft: the area still holds exactly what was typed.
    EXPECT_EQ(cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return std::string(a.content.text.view()); }), draft);
    press("Discard draft and reload");
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return std::string(a.content.text.view()); }) == "Changed elsewhere.";
    }));
    // Reloading only reads; the draft was given up and not sent again with the newer revision.
    EXPECT_EQ(seed_writes().size(), 1u) << "a stale revision is never resent";
}

// The select is disabled while a save runs; a project switched in code meanwhile must not receive
// the other project's sample or voice.
TEST_F(ConditioningTest, ASaveReplyForAProjectNoLongerShownIsDropped)
{
    choose(project);
    ASSERT_TRUE(run_until([&] { return loaded(); }));
    type_sample(words(650));
    // The reply is held for 100 ms so that the project can be changed while the save runs. Its
    // text and revision differ from the draft, so they would be recognised if they landed in the
    // card.
    service->script("PUT", fmt::format("/api/v1/projects/{}/voice-seed", project),
                    standin::Script::respond(standin::Reply::json(200, Json{{"voice_seed", Json{{"text", "theirs"}, {"revision", 9}, {"word_count", 1},
                                                                                                 {"source", "seed"}, {"refresh_status", "succeeded"}}}}.dump()),
                                             100ms));
    with_card([](conditioning::Conditioning& c, vorn::Window&, vorn::Context<conditioning::Conditioning>& cc) { c.save(false, cc); });
    frame();
    choose(std::nullopt);
    // Waits until the reply has been dealt with; checked earlier, the empty card would prove
    // nothing about it.
    ASSERT_TRUE(run_until([&] { return seed_writes().size() == 1 && !cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) { return c.saving_now(); }); }));
    auto area = cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) { return c.text_area(); });
    EXPECT_EQ(cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return std::string(a.content.text.view()); }), "");
    // With no project chosen there is no saved seed either, so the reply must not have set one.
    EXPECT_FALSE(cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) { return c.saved_seed().has_value(); }));
}

TEST_F(ConditioningTest, AProjectVoiceOf500CharactersSavesTrimmedAnd501IsRefused)
{
    choose(project);
    auto field = cx->read_entity(*card, [](conditioning::Conditioning const& c, vorn::App&) { return c.project_voice_field(); });
    // The project's voice is read separately from its sample, so loaded() would not do as the wait
    // here.
    ASSERT_TRUE(run_until([&] { return cx->read_entity(field, [](conditioning::project_voice::ProjectVoiceField const& f, vorn::App&) { return f.saved_voice().has_value(); }); }));
    auto area = cx->read_entity(field, [](conditioning::project_voice::ProjectVoiceField const& f, vorn::App&) { return f.text_area(); });
    auto type = [&](std::string const& text) {
        cx->update_entity(area, [&](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
            a.content.replace(0, a.content.text.size(), text);
            a.after_edit(c);
        });
        frame();
    };
    // "é" is two bytes and one character.
    type("  " + std::string(499, 'a') + "\u00e9b ");
    // Counted after trimming and in characters: 499 + 1 + 1 = 501. The three blanks around the
    // text are left out, and the two-byte letter counts once.
    EXPECT_TRUE(shows("501 of 500 characters"));
    EXPECT_TRUE(cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return a.invalid; }));
    EXPECT_TRUE(shows("Save voice") && shows("Discard changes"));
    type("  " + std::string(499, 'a') + "\u00e9 ");
    // The same text without the "b" is exactly at the limit. It is 501 bytes long, so a limit
    // counted in bytes would refuse it.
    EXPECT_TRUE(shows("500 of 500 characters"));
    press("Save voice");
    auto const path = fmt::format("/api/v1/projects/{}/voice-instructions", project);
    ASSERT_TRUE(run_until([&] { return service->requests_to("PUT", path).size() == 1; }));
    auto const body = Json::parse(service->requests_to("PUT", path).front().body);
    // Unlike the sample, the voice is sent without the blanks around it.
    EXPECT_EQ(body["text"], std::string(499, 'a') + "\u00e9");
    EXPECT_EQ(body["revision"], 0);
    // The request is recorded before its reply is handled, so the end of the save is waited for
    // separately.
    ASSERT_TRUE(run_until([&] { return !cx->read_entity(field, [](conditioning::project_voice::ProjectVoiceField const& f, vorn::App&) { return f.saving_now(); }); }));
    frame();
    EXPECT_TRUE(shows("Project voice saved."));

    // Stored elsewhere meanwhile: the draft stays and the writer is offered the stored voice.
    {
        auto lock = service->lock();
        // The stored revision jumps to 7, past the one the field got from its own save, so the
        // next write is refused as outdated.
        account_area().project_voices[project] = Json{{"text", "Terse."}, {"revision", 7}};
    }
    type("Lush.");
    press("Save voice");
    // The second write has to be finished as well as sent, because the conflict is known only from
    // its reply.
    ASSERT_TRUE(run_until([&] { return service->requests_to("PUT", path).size() == 2 && !cx->read_entity(field, [](conditioning::project_voice::ProjectVoiceField const& f, vorn::App&) { return f.saving_now(); }); }));
    frame();
    EXPECT_TRUE(shows("This project\u2019s voice changed elsewhere. Discard this draft to load the saved voice."));
    EXPECT_EQ(cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return std::string(a.content.text.view()); }), "Lush.");
    press("Discard draft and reload");
    ASSERT_TRUE(run_until([&] {
        return cx->read_entity(area, [](ui::text_area::TextArea const& a, vorn::App&) { return std::string(a.content.text.view()); }) == "Terse.";
    }));
}

using EndedVoiceTest = testing::EndedSessionTest;

TEST_F(EndedVoiceTest, ARefusedSessionEndsTheWorkspacesSessionOnce)
{
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // Showing the section starts both the document's and the catalog's read, and each of them
        // can report the refused session.
        w.show_settings_section(byte_of(SettingsSection::VoiceAndStyle), window, c);
    });
    ASSERT_TRUE(run_until([&] { return std::count(sent().begin(), sent().end(), WorkspaceEvent::SessionEnded) > 0; }));
    // The first event ends the wait above, so a second one could still be on its way; this gives
    // it time to arrive before the count is checked.
    run_for(100ms);
    EXPECT_EQ(std::count(sent().begin(), sent().end(), WorkspaceEvent::SessionEnded), 1) << "the document's and the catalog's reports end it once";
}

}  // namespace
}  // namespace workspace::settings::voice
