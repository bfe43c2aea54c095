#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "workspace/settings/voice/recovery/key.h"
#include "workspace/settings/voice/voice.h"
#include "workspace/settings/voice/actions.h"
#include "workspace/tests/workspace_fixture.h"

// The Voice & Style pane's state against the stand-in: what it shows over the stored settings,
// what it writes, and its copy of the catalog.
namespace workspace::settings::voice {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using namespace ai_settings;
using saved_preferences::SavedPreferences;

class VoiceTest : public testing::WorkspaceTest {
protected:
    void open(std::optional<Json> stored)
    {
        set_ai_settings(std::move(stored));
        auto connection = connect();
        preferences = cx->new_entity<SavedPreferences>([&](vorn::Context<SavedPreferences>& c) {
            SavedPreferences document(connection);
            document.load(c);
            return document;
        });
        if (!workspace) {
            WorkspaceTest::open(connection);
        }
        auto library = read([](Workspace const& w, vorn::App&) { return w.library(); });
        voice = in_window([&](vorn::Window& window, vorn::App& app) {
            return app.new_entity<Voice>(
                [&](vorn::Context<Voice>& c) { return Voice(connection, *preferences, local::LocalStore::open(*store), library, window, c); });
        });
    }

    void TearDown() override
    {
        voice.reset();
        preferences.reset();
        WorkspaceTest::TearDown();
    }

    Shown shown()
    {
        return cx->update([&](vorn::App& app) { return app.read_entity(*voice).shown(app); });
    }
    std::optional<AiSettings> loaded()
    {
        auto now = shown();
        auto const* settings = std::get_if<shown::Loaded>(&now);
        return settings ? std::optional<AiSettings>(settings->settings) : std::nullopt;
    }
    void change(AiChange change)
    {
        cx->update_entity(*voice, [&](Voice& v, vorn::Context<Voice>& c) { v.change(change, c); });
    }
    bool settled()
    {
        return cx->read_entity(*voice, [](Voice const& v, vorn::App&) { return v.pending().empty(); }) &&
               cx->read_entity(*preferences, [](SavedPreferences const& p, vorn::App&) { return !p.running(); });
    }
    Json stored()
    {
        auto lock = service->lock();
        return account_area().preferences.value()["ui_state"]["aiSettings"];
    }
    std::size_t patches() { return service->requests_to("PATCH", "/api/v1/me/preferences").size(); }

    vorn::Entity<ui::text_area::TextArea> area(Feature feature)
    {
        return cx->read_entity(*voice, [&](Voice const& v, vorn::App&) { return v.instructions_of(feature).text_area; });
    }
    std::string field_text(Feature feature)
    {
        return cx->read_entity(area(feature), [](ui::text_area::TextArea const& a, vorn::App&) { return std::string(a.content.text.view()); });
    }
    bool enabled(Feature feature)
    {
        return !cx->read_entity(area(feature), [](ui::text_area::TextArea const& a, vorn::App&) { return a.disabled(); });
    }
    // Appends `typed` as the writer's keystrokes would.
    void type(Feature feature, std::string_view typed)
    {
        cx->update_entity(area(feature), [&](ui::text_area::TextArea& a, vorn::Context<ui::text_area::TextArea>& c) {
            auto const end = a.content.text.size();
            a.content.replace(end, end, typed);
            a.after_edit(c);
        });
    }
    std::optional<std::string> kept_copy(Feature feature)
    {
        auto const user = cx->update([&](vorn::App&) { return connect().signed_in().user_id(); });
        return local::LocalStore::open(*store).setting(recovery::key(user, feature)).value();
    }
    // Both fields hold their first text.
    bool ready()
    {
        return cx->read_entity(*voice, [](Voice const& v, vorn::App&) {
            return v.instructions_of(Feature::VevuzUvorad).filled && v.instructions_of(Feature::DariVuzar).filled;
        });
    }

    std::optional<vorn::Entity<SavedPreferences>> preferences;
    std::optional<vorn::Entity<Voice>> voice;
};

TEST_F(VoiceTest, AChangeIsRefusedUntilTheSettingsReadAndWhileTheyAreUnreadable)
{
    open(Json::object());
    EXPECT_TRUE(std::holds_alternative<shown::Loading>(shown()));
    change(changes::Length{LengthPreset::Long});
    ASSERT_TRUE(run_until([&] { return !std::holds_alternative<shown::Loading>(shown()) && settled(); }));
    EXPECT_EQ(loaded(), AiSettings{});
    EXPECT_EQ(patches(), 0u);

    voice.reset();
    preferences.reset();
    open(Json(7));
    ASSERT_TRUE(run_until([&] { return std::holds_alternative<shown::Unreadable>(shown()); }));
    change(changes::Length{LengthPreset::Long});
    run_for(50ms);
    EXPECT_EQ(patches(), 0u);
    EXPECT_EQ(stored(), Json(7)) << "a value this client cannot read is never written over";

    // Each frame asks what to show; the same stored value is reported once.
    for (int frame = 0; frame < 3; ++frame) {
        (void)shown();
        cx->update_entity(*voice, [](Voice& v, vorn::Context<Voice>& c) { v.sync(c); });
    }
    std::size_t warnings = 0;
    for (auto const& record : util::log::capture::records()) {
        warnings += record.target == target && record.level == util::log::Level::warn &&
                    record.message == "the saved writing settings could not be read: invalid type: integer `7`, expected struct AiSettings";
    }
    EXPECT_EQ(warnings, 1u);
}

TEST_F(VoiceTest, ChoicesShowAtOnceAndAFailedWriteRestoresTheSavedSettings)
{
    open(Json{{"vevuzUvorad", Json{{"baseStyle", "lyrical"}}}});
    ASSERT_TRUE(run_until([&] { return loaded().has_value(); }));
    service->script("PATCH", "/api/v1/me/preferences", standin::Script::respond(standin::Reply::refusal(409, "conflict", "Stale."), 30ms));
    change(changes::BaseStyle{BaseStyle::Commercial, Feature::DariVuzar});
    change(changes::Length{LengthPreset::Long});
    auto const both = loaded().value();
    EXPECT_EQ(both.dari_vuzar.base_style, BaseStyle::Commercial);
    EXPECT_EQ(both.vevuz_uvorad.length_preset, LengthPreset::Long);

    ASSERT_TRUE(run_until([&] { return cx->read_entity(*voice, [](Voice const& v, vorn::App&) { return v.save_failed(); }); }));
    auto const restored = loaded().value();
    EXPECT_EQ(restored.dari_vuzar.base_style, BaseStyle::Default) << "the failed write's change is gone";
    EXPECT_EQ(restored.vevuz_uvorad.length_preset, LengthPreset::Default) << "and the one queued behind it, until it is saved";
    ASSERT_TRUE(run_until([&] { return settled(); }));
    auto const after = loaded().value();
    EXPECT_EQ(after.vevuz_uvorad.length_preset, LengthPreset::Long);
    EXPECT_EQ(after.vevuz_uvorad.base_style, BaseStyle::Lyrical);
    EXPECT_EQ(stored()["vevuzUvorad"]["lengthPreset"], "long");
    EXPECT_EQ(stored()["dariVuzar"]["baseStyle"], "default") << "the refused write was never resent";

    change(changes::BaseStyle{BaseStyle::Commercial, Feature::DariVuzar});
    EXPECT_FALSE(cx->read_entity(*voice, [](Voice const& v, vorn::App&) { return v.save_failed(); })) << "the next change clears it";
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(stored()["dariVuzar"]["baseStyle"], "commercial");
    EXPECT_EQ(stored()["vevuzUvorad"]["baseStyle"], "lyrical");
}

TEST_F(VoiceTest, TheCatalogIsReadOncePerFreshnessAndOnEveryVisitAfterAFailure)
{
    open(Json::object());
    auto visit = [&] { cx->update_entity(*voice, [](Voice& v, vorn::Context<Voice>& c) { v.refresh(c); }); };
    auto reads = [&] { return service->requests_to("GET", "/api/v1/settings/models/catalog").size(); };
    auto idle = [&] { return cx->read_entity(*voice, [](Voice const& v, vorn::App&) { return !v.catalog_state().reading; }); };
    visit();
    ASSERT_TRUE(run_until(idle));
    cx->advance_clock(1799s);
    visit();
    ASSERT_TRUE(run_until(idle));
    EXPECT_EQ(reads(), 1u);

    cx->advance_clock(1s);
    service->script("GET", "/api/v1/settings/models/catalog", standin::Script::respond(standin::Reply::json(200, "not json")));
    visit();
    ASSERT_TRUE(run_until(idle));
    auto const failed = cx->read_entity(*voice, [](Voice const& v, vorn::App&) { return v.catalog_state().failed && v.catalog_state().catalog; });
    EXPECT_TRUE(failed) << "failed, with the earlier entries kept";
    visit();
    ASSERT_TRUE(run_until(idle));
    EXPECT_EQ(reads(), 3u);
    EXPECT_FALSE(cx->read_entity(*voice, [](Voice const& v, vorn::App&) { return v.catalog_state().failed; }));

    AiSettings settings;
    auto model = [&](Feature feature) {
        return cx->read_entity(*voice, [&](Voice const& v, vorn::App&) { return v.effective_model(feature, settings); });
    };
    EXPECT_EQ(model(Feature::VevuzUvorad), "orlith-ledger-1");
    settings.apply(changes::Model{Feature::VevuzUvorad, "unlisted"});
    EXPECT_EQ(model(Feature::VevuzUvorad), "unlisted");
    EXPECT_EQ(model(Feature::DariVuzar), "orlith-quill-2") << "none saved: its own entry's default, not the caret's choice";
}

TEST_F(VoiceTest, AFieldIsSavedOnce350MsAfterItsLastEditAndItsCopyGoesOnceConfirmed)
{
    open(Json{{"vevuzUvorad", Json{{"customInstructions", "Short sentences."}}}});
    EXPECT_FALSE(enabled(Feature::VevuzUvorad)) << "nothing is typed before the field holds its text";
    ASSERT_TRUE(run_until([&] { return ready(); }));
    EXPECT_EQ(field_text(Feature::VevuzUvorad), "Short sentences.");
    EXPECT_EQ(field_text(Feature::DariVuzar), "");
    EXPECT_TRUE(enabled(Feature::VevuzUvorad));

    type(Feature::VevuzUvorad, " Active");
    cx->advance_clock(200ms);
    type(Feature::VevuzUvorad, " voice. ");
    ASSERT_TRUE(run_until([&] { return kept_copy(Feature::VevuzUvorad) == "Short sentences. Active voice. "; }));
    cx->advance_clock(349ms);
    run_for(30ms);
    EXPECT_EQ(patches(), 0u) << "each edit restarts the wait";
    cx->advance_clock(1ms);
    ASSERT_TRUE(run_until([&] { return patches() == 1 && settled(); }));
    EXPECT_EQ(stored()["vevuzUvorad"]["customInstructions"], "Short sentences. Active voice. ") << "as typed, untrimmed";
    ASSERT_TRUE(run_until([&] { return !kept_copy(Feature::VevuzUvorad); })) << "the confirmed text needs no copy";
    cx->advance_clock(1s);
    run_for(30ms);
    EXPECT_EQ(patches(), 1u);
}

// The application ended before the pause was over: the copy is all that holds the text.
TEST_F(VoiceTest, TypedInstructionsNeverSentComeBackAndAreSavedWhenThePaneOpensAgain)
{
    open(Json{{"dariVuzar", Json{{"customInstructions", "Past tense."}}}});
    ASSERT_TRUE(run_until([&] { return ready(); }));
    type(Feature::DariVuzar, " Close third person.");
    type(Feature::VevuzUvorad, "Never semicolons.");
    ASSERT_TRUE(run_until([&] {
        return kept_copy(Feature::DariVuzar) == "Past tense. Close third person." && kept_copy(Feature::VevuzUvorad) == "Never semicolons.";
    })) << "an edit of the other field right after does not outdate the first one's copy";
    voice.reset();
    preferences.reset();
    cx->advance_clock(1s);
    run_for(30ms);
    EXPECT_EQ(patches(), 0u);

    open(Json{{"dariVuzar", Json{{"customInstructions", "Past tense."}}}});
    ASSERT_TRUE(run_until([&] { return ready(); }));
    EXPECT_EQ(field_text(Feature::DariVuzar), "Past tense. Close third person.");
    EXPECT_EQ(field_text(Feature::VevuzUvorad), "Never semicolons.");
    cx->advance_clock(350ms);
    ASSERT_TRUE(run_until([&] { return patches() == 2 && settled(); }));
    EXPECT_EQ(stored()["dariVuzar"]["customInstructions"], "Past tense. Close third person.");
    EXPECT_EQ(stored()["vevuzUvorad"]["customInstructions"], "Never semicolons.");
    ASSERT_TRUE(run_until([&] { return !kept_copy(Feature::DariVuzar) && !kept_copy(Feature::VevuzUvorad); }));
}

TEST_F(VoiceTest, AFailedInstructionsSaveKeepsTheCopyAndTheFieldsText)
{
    open(Json::object());
    ASSERT_TRUE(run_until([&] { return ready(); }));
    service->script("PATCH", "/api/v1/me/preferences", standin::Script::respond(standin::Reply::refusal(409, "conflict", "Stale.")));
    type(Feature::VevuzUvorad, "Keep it wry.");
    cx->advance_clock(350ms);
    ASSERT_TRUE(run_until([&] { return cx->read_entity(*voice, [](Voice const& v, vorn::App&) { return v.save_failed(); }); }));
    EXPECT_EQ(field_text(Feature::VevuzUvorad), "Keep it wry.") << "the writer's text is never taken back";
    run_for(30ms);
    EXPECT_EQ(kept_copy(Feature::VevuzUvorad), "Keep it wry.");
}

TEST_F(VoiceTest, TheChoiceActionsChangeOnlyWhatTheyName)
{
    open(Json{{"vevuzUvorad", Json{{"baseStyle", "lyrical"}}}});
    ASSERT_TRUE(run_until([&] { return loaded().has_value(); }));
    cx->update_entity(*voice, [](Voice& v, vorn::Context<Voice>& c) { v.choose_base_style(ChooseBaseStyle(Feature::DariVuzar, BaseStyle::Commercial), c); });
    cx->update_entity(*voice, [](Voice& v, vorn::Context<Voice>& c) { v.choose_length(ChooseLength(LengthPreset::Long), c); });
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(stored()["dariVuzar"]["baseStyle"], "commercial");
    EXPECT_EQ(stored()["vevuzUvorad"]["baseStyle"], "lyrical");
    EXPECT_EQ(stored()["vevuzUvorad"]["lengthPreset"], "long");
}

}  // namespace
}  // namespace workspace::settings::voice
