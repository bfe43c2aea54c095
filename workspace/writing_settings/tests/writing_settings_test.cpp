#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/service/model_catalog_area.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/writing_settings/writing_settings.h"

// The workspace's writing settings against the stand-in, on the application's fake clock: what is
// read when, and what reaches the assist host.
namespace workspace::writing_settings {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using assist::host::AssistHost;
using assist::host::SettingsState;

constexpr std::string_view preferences_path = "/api/v1/me/preferences";
constexpr std::string_view catalog_path = "/api/v1/settings/models/catalog";

class WritingSettingsTest : public testing::SignedInTest {
protected:
    // The base comes first because it provides the application and service used here. The host is
    // obtained from the holder, so the holder must exist before the host can be observed.
    void SetUp() override
    {
        SignedInTest::SetUp();
        set_ai_settings(Json::object());
        holder = cx->new_entity<WritingSettings>([&](vorn::Context<WritingSettings>& c) { return WritingSettings(connect(), c); });
        host = cx->read_entity(*holder, [](WritingSettings const& s, vorn::App&) { return s.assist_host(); });
        observer = cx->update([&](vorn::App& app) {
            return app.observe(host, [this](vorn::Entity<AssistHost>, vorn::App&) { ++host_notified; });
        });
    }

    void TearDown() override
    {
        // Undone in reverse: the observer's callback writes to this fixture, so it goes before the
        // holder and the application.
        observer.reset();
        holder.reset();
        SignedInTest::TearDown();
    }

    void request(assist::host::HostRequest request)
    {
        cx->update_entity(host, [&](AssistHost&, vorn::Context<AssistHost>& c) { c.emit(std::move(request)); });
    }
    void refresh() { request(assist::host::requests::RefreshSettings{}); }
    void retry() { request(assist::host::requests::RetrySettings{}); }

    // A failed read counts as finished too, so waiting on this does not hang when a scripted reply
    // is bad.
    bool idle()
    {
        return cx->read_entity(*holder, [](WritingSettings const& s, vorn::App&) {
            return !s.caret().is_not_read() && !s.catalog_features().is_not_read();
        });
    }
    // Lets every read under way end.
    void settle() { run_for(60ms); }

    AssistHost published() { return cx->read_entity(host, [](AssistHost const& h, vorn::App&) { return h; }); }
    std::size_t reads(std::string_view path) { return service->requests_to("GET", path).size(); }

    std::optional<vorn::Entity<WritingSettings>> holder;
    vorn::Entity<AssistHost> host;
    std::optional<vorn::Subscription> observer;
    int host_notified = 0;
};

TEST_F(WritingSettingsTest, NothingIsReadUntilAskedAndStaleReadsComeAgain)
{
    settle();
    EXPECT_EQ(reads(preferences_path) + reads(catalog_path), 0u) << "a workspace that needs no settings reads none";
    EXPECT_EQ(host_notified, 0);

    refresh();
    ASSERT_TRUE(run_until([&] { return idle(); }));
    // At 299 s nothing is stale; at 300 s the settings are. At 1799 s the settings are 1499 s old
    // and are read a third time, while the catalog is 1 s short of its 1800 s. At 1800 s the
    // catalog is read again, and the settings are just 1 s old.
    struct Case {
        char const* name;
        std::chrono::seconds wait;
        std::size_t settings_reads;
        std::size_t catalog_reads;
    };
    // Waits add up from the first read.
    Case const cases[] = {
        {"299 s", 299s, 1, 1},
        {"300 s", 1s, 2, 1},
        {"1799 s", 1499s, 3, 1},
        {"1800 s", 1s, 3, 2},
    };
    for (auto const& c : cases) {
        cx->advance_clock(c.wait);
        refresh();
        settle();
        EXPECT_EQ(reads(preferences_path), c.settings_reads) << c.name;
        EXPECT_EQ(reads(catalog_path), c.catalog_reads) << c.name;
    }

    // The settings window was shown: the writer may have changed them.
    cx->update_entity(*holder, [](WritingSettings& s, vorn::Context<WritingSettings>&) { s.forget_settings_read(); });
    refresh();
    settle();
    // The settings were about a second old here, so without forgetting them the refresh would have
    // left this count at 3.
    EXPECT_EQ(reads(preferences_path), 4u);
    EXPECT_EQ(reads(catalog_path), 2u);
}

TEST_F(WritingSettingsTest, PublishesTheReadSettingsWithTheCatalogsModels)
{
    set_ai_settings(Json{{"vevuzUvorad", Json{{"lengthPreset", "long"}, {"baseStyle", "lyrical"}, {"customInstructions", " terse "}}}});
    // The 40 ms delay lets the settings arrive first, so the state between the two reads can be
    // seen. The body {} is valid JSON but no usable catalog, so that read ends as failed.
    service->script("GET", std::string(catalog_path), standin::Script::respond(standin::Reply::json(200, "{}"), 40ms));
    refresh();
    ASSERT_TRUE(run_until([&] { return !cx->read_entity(*holder, [](WritingSettings const& s, vorn::App&) { return s.caret().is_not_read(); }); }));
    auto early = published();
    EXPECT_EQ(early.settings, SettingsState::Read);
    EXPECT_FALSE(early.writing_models.has_value()) << "no list before the catalog is read";
    EXPECT_EQ(early.caret, (assist::host::CaretSettings{"long", "lyrical", " terse "}));
    ASSERT_TRUE(run_until([&] { return idle(); }));
    auto const after_failed_catalog = published();
    EXPECT_EQ(after_failed_catalog.writing_models, std::vector<assist::host::CatalogModel>{}) << "a failed catalog lists nothing";
    EXPECT_EQ(after_failed_catalog.writing_model, "");

    retry();
    settle();
    auto const full = published();
    ASSERT_TRUE(full.writing_models && full.chat_models);
    EXPECT_EQ(full.writing_models->size(), standin::model_catalog()["features"][0]["models"].size());
    EXPECT_EQ(full.writing_model, "orlith-ledger-1") << "no model chosen: the catalog's default";
    EXPECT_EQ(full.chat_model, "orlith-quill-2");
    EXPECT_EQ(reads(catalog_path), 2u) << "retried because it had failed";
}

TEST_F(WritingSettingsTest, TheModelInForceFollowsTheChoiceThenTheListedDefault)
{
    auto catalog = standin::model_catalog();
    // A copy, so changing its default leaves the first entry intact; the catalog then holds two
    // entries for the same feature, which the last case needs.
    auto second = catalog["features"][0];
    second["default_model_key"] = "not-listed";
    catalog["features"].push_back(second);
    struct Case {
        char const* name;
        std::string model_id;
        bool later_entry_unlisted_default;
        std::string_view expected;
    };
    // A chosen id wins after trimming, even if the catalog does not list it. With no choice the
    // default applies if its entry lists it: the appended entry names not-listed, so the result is
    // empty, with no fall back to the first entry.
    Case const cases[] = {
        {"chosen, though unlisted", "  someone-else ", false, "someone-else"},
        {"none chosen", "", false, "orlith-ledger-1"},
        {"the later entry wins, its default unlisted", "", true, ""},
    };
    for (auto const& c : cases) {
        set_ai_settings(Json{{"vevuzUvorad", Json{{"modelId", c.model_id}}}});
        if (c.later_entry_unlisted_default) {
            service->script("GET", std::string(catalog_path), standin::Script::respond(standin::Reply::json(200, catalog.dump())));
        }
        // Calling the reads directly skips the age check. The clock is not advanced between cases,
        // so a refresh would find the earlier values still fresh.
        cx->update_entity(*holder, [](WritingSettings& s, vorn::Context<WritingSettings>& c) {
            s.read_settings(c);
            s.read_catalog(c);
        });
        settle();
        EXPECT_EQ(published().writing_model, c.expected) << c.name;
    }
}

TEST_F(WritingSettingsTest, FailuresPublishDefaultsAsFailed)
{
    struct Case {
        char const* name;
        std::optional<standin::Script> reply;
        std::optional<Json> stored;
        std::string_view target;
        std::string_view warning;
    };
    // A missing key is a normal state and reads as defaults. A stored null arrives but cannot be
    // decoded, so it is logged under another target than the refused, dropped or garbled replies.
    Case const cases[] = {
        {"no document's key gives the defaults", std::nullopt, std::nullopt, "", ""},
        {"null is unreadable", std::nullopt, Json(nullptr), "workspace::writing_settings",
         "the writing settings cannot be read: the saved writing settings could not be read: invalid type: null, expected struct AiSettings"},
        {"a 503", standin::Script::respond(standin::Reply::refusal(503, "down", "Down.")), Json::object(), "workspace::reading",
         "the writing settings could not be read: "},
        {"a drop", standin::Script::drop(), Json::object(), "workspace::reading", "the writing settings could not be read: "},
        {"garbage", standin::Script::respond(standin::Reply::json(200, "not json")), Json::object(), "workspace::reading",
         "the writing settings could not be read: "},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears warnings from earlier cases, since several share the same text and would
        // otherwise satisfy this case's search.
        util::log::capture::clear();
        // Publishes a style other than the default first, so the final check shows that the old
        // value is replaced, not kept.
        set_ai_settings(Json{{"vevuzUvorad", Json{{"baseStyle", "literary"}}}});
        cx->update_entity(*holder, [](WritingSettings& s, vorn::Context<WritingSettings>& c) { s.read_settings(c); });
        settle();
        ASSERT_EQ(published().caret.style, "literary");
        set_ai_settings(c.stored);
        if (c.reply) {
            service->script("GET", std::string(preferences_path), *c.reply);
        }
        retry();
        settle();
        auto const now = published();
        if (c.warning.empty()) {
            EXPECT_EQ(now.settings, SettingsState::Read);
        } else {
            EXPECT_EQ(now.settings, SettingsState::Failed);
            bool found = false;
            for (auto const& record : util::log::capture::records()) {
                found |= record.target == c.target && record.level == util::log::Level::warn && record.message.starts_with(c.warning);
            }
            EXPECT_TRUE(found);
        }
        EXPECT_EQ(now.caret, assist::host::CaretSettings{}) << "the earlier value is gone";
    }
}

TEST_F(WritingSettingsTest, OneReadOfEachKindAtATimeAndAnEqualSnapshotNotifiesNoOne)
{
    // The slow reply keeps the first read under way while both retries arrive, so three requests
    // end in one read.
    service->script("GET", std::string(preferences_path),
                    standin::Script::respond(standin::Reply::json(200, R"({"preferences":{"revision":3,"ui_state":{}}})"), 40ms));
    refresh();
    retry();
    retry();
    ASSERT_TRUE(run_until([&] { return idle(); }));
    settle();
    EXPECT_EQ(reads(preferences_path), 1u);
    EXPECT_EQ(reads(catalog_path), 1u) << "the retry reads the catalog only when it failed";
    int const notified = host_notified;
    // The unscripted reply carries the empty settings stored in SetUp, which give the same
    // snapshot as the scripted document without any. The read is made, but observers are not told.
    retry();
    settle();
    EXPECT_EQ(reads(preferences_path), 2u);
    EXPECT_EQ(host_notified, notified) << "the same snapshot again";
}

}  // namespace
}  // namespace workspace::writing_settings
