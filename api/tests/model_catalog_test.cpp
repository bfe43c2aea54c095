// The model catalog: read all or nothing, its short model names and reasoning levels, and the call
// against the stand-in over HTTPS.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "api/model_catalog.h"
#include "api/tests/merged_object.h"
#include "api/tests/standin_fixture.h"
#include "testing/service/model_catalog_area.h"

namespace {

using api::model_catalog::CatalogModel;
using api::model_catalog::FeatureId;
using api::model_catalog::ModelCatalog;
using api::model_catalog::ModelReasoning;
using api::model_catalog::parse_reasoning_effort;
using api::model_catalog::ReasoningEffort;
using api::testing_support::merged;
using api::testing_support::StandIn;
using api::testing_support::wait;

// The valid model that the cases below alter one member at a time. Its five scores all differ, so
// a score read into the wrong field would show. `key` has to stay the first member, because the
// case of a repeated key cuts this text at its first comma.
std::string const good_model =
    R"({"key":"m1","display_name":"Model One","description":"Good.","vendor_label":"Orlith","group":"Featured","metrics":{"creative_writing":5,"longform_writing":4,"intelligence":3,"speed":2,"cost":1}})";

// Wraps one model in a catalog with a single feature. The feature members start with a comma and
// replace those of the same key, so `,"id":"summaries"` renames the feature instead of repeating
// its id.
std::string catalog_with(std::string const& model, std::string const& feature_members = "")
{
    // The doubled braces are fmt's escape for literal ones. The merged text goes in as an
    // argument, so its own braces need no escaping.
    return fmt::format(R"({{"features":[{}]}})", merged(R"({"id":"chat","label":"Chat","models":[)" + model + "]}", feature_members));
}

// Replaces the whole metrics object, because merged() works on top-level members and cannot reach
// one score inside it. The score is passed as text so that `4.0` arrives as written and not as 4.
std::string metrics_with(std::string const& score)
{
    return merged(good_model, R"(,"metrics":{"creative_writing":)" + score + R"(,"longform_writing":4,"intelligence":3,"speed":2,"cost":1})");
}

TEST(ModelCatalog, ReadsAllOrNothing)
{
    struct Case {
        std::string name;
        std::string body;
        bool reads;
    };
    // A score is an integer from 0 to 255: 7 and 255 read, while 256, -1 and `4.0` do not. A
    // feature with an unknown id is still read in full, so a bad model inside it costs the whole
    // catalog. The repeated keys are written out by hand, since merged() would put the second
    // value in the first one's place.
    Case const cases[] = {
        {"no features", R"({"features":[]})", true},
        {"white space after it", "{\"features\":[]}\n\t ", true},
        {"text after it", R"({"features":[]} x)", false},
        {"no features key", "{}", false},
        {"not JSON", "<html>", false},
        {"a good model", catalog_with(good_model), true},
        {"a feature not listed yet", catalog_with(good_model, R"(,"id":"summaries")"), true},
        {"a feature id that is a number", catalog_with(good_model, R"(,"id":3)"), false},
        {"a bad model of a feature not listed", catalog_with(merged(good_model, R"(,"group":null)"), R"(,"id":"summaries")"), false},
        {"a feature without a label", R"({"features":[{"id":"chat","models":[]}]})", false},
        {"a default model of null", catalog_with(good_model, R"(,"default_model_key":null)"), true},
        {"no preview, no reasoning", catalog_with(good_model), true},
        {"null preview and reasoning", catalog_with(merged(good_model, R"(,"preview_description":null,"reasoning":null)")), true},
        {"reasoning without a default", catalog_with(merged(good_model, R"(,"reasoning":{"choices":["low"]})")), false},
        {"reasoning choices that are no strings", catalog_with(merged(good_model, R"(,"reasoning":{"choices":[1],"default":"low"})")), false},
        {"a key outside the table", catalog_with(merged(good_model, R"(,"tags":["new"])")), true},
        {"a score of 7", catalog_with(metrics_with("7")), true},
        {"a score of 255", catalog_with(metrics_with("255")), true},
        {"a score of 256", catalog_with(metrics_with("256")), false},
        {"a score of 4.5", catalog_with(metrics_with("4.5")), false},
        {"a score written 4.0", catalog_with(metrics_with("4.0")), false},
        {"a score of -1", catalog_with(metrics_with("-1")), false},
        {"a missing score", catalog_with(merged(good_model, R"(,"metrics":{"creative_writing":1,"longform_writing":1,"intelligence":1,"speed":1})")), false},
        {"a model holding its key twice", catalog_with(R"({"key":"m1","key":"m2")" + good_model.substr(good_model.find(',')) ), false},
        {"a feature holding its id twice", R"({"features":[{"id":"chat","id":"chat","label":"Chat","models":[]}]})", false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(ModelCatalog::read(c.body).has_value(), c.reads) << c.name;
    }
    // Each of these keys is required: taking out any one of them must fail the catalog. The dump
    // also puts the remaining keys in sorted order, which makes no difference to the reader.
    for (std::string const key : {"description", "vendor_label", "group", "metrics", "key", "display_name"}) {
        auto model = nlohmann::json::parse(good_model);
        model.erase(key);
        EXPECT_FALSE(ModelCatalog::read(catalog_with(model.dump()))) << "a model without " << key;
    }

    auto const read = ModelCatalog::read(catalog_with(merged(good_model, R"(,"reasoning":{"choices":["high","turbo","low","high"],"default":"turbo"})"),
                                                      R"(,"id":"summaries","default_model_key":"m1")"));
    ASSERT_TRUE(read);
    auto const& feature = read->features.at(0);
    // An id outside the list maps to this value, and the feature's default key and models are kept
    // beside it.
    EXPECT_EQ(feature.id, FeatureId::unrecognised);
    EXPECT_EQ(feature.default_model_key, "m1");
    auto const& model = feature.models.at(0);
    EXPECT_EQ(model.metrics.creative_writing, 5);
    EXPECT_EQ(model.metrics.cost, 1);
    EXPECT_EQ(model.preview_description, std::nullopt);
    // The choices were high, turbo, low, high. The unknown word is left out, while the order and
    // the repeated level stay. The default is kept as the text that was sent, even though it names
    // no known level.
    EXPECT_EQ(model.reasoning->levels(), (std::vector{ReasoningEffort::high, ReasoningEffort::low, ReasoningEffort::high}));
    EXPECT_EQ(model.reasoning->default_choice, "turbo");
    // The default does not count as a choice: without choices there are no levels, though "low" is
    // a known one. In the next line "High" is dropped for its capital.
    EXPECT_TRUE((ModelReasoning{{}, "low"}).levels().empty());
    EXPECT_TRUE((ModelReasoning{{"turbo", "High"}, "low"}).levels().empty());
}

TEST(ModelCatalog, ReasoningEffortsByTheirExactKeys)
{
    // Ties the table of names to the enum: the name at index i must parse to the enumerator of
    // value i, so the two have to be reordered together.
    for (std::size_t i = 0; i < api::model_catalog::reasoning_effort_names.size(); ++i) {
        EXPECT_EQ(parse_reasoning_effort(api::model_catalog::reasoning_effort_names[i]), static_cast<ReasoningEffort>(i));
    }
    for (std::string_view key : {"High", "x-high", " high", "high ", "", "maximum"}) {
        EXPECT_EQ(parse_reasoning_effort(key), std::nullopt) << key;
    }
}

TEST(ModelCatalog, ShortNames)
{
    struct Case {
        std::string display_name;
        std::string short_name;
    };
    // A name is shortened when it has exactly three words: the leading one, a known family and a
    // version, the last two in either order. Case is ignored and the family comes out with one
    // capital. Any white space separates words, including the em space and the no-break space. A
    // version is groups of digits joined by single dots, so `10.2.3` passes, while `.5`, `4..5`,
    // `4a` and a trailing dot do not. A name that does not fit comes back unchanged.
    Case const cases[] = {
        {"Claude Sonnet 4.5", "Sonnet 4.5"},
        {"claude 3.5 SONNET", "Sonnet 3.5"},
        {"Claude Opus 4", "Opus 4"},
        {"CLAUDE hAIKU 10.2.3", "Haiku 10.2.3"},
        {"claude   haiku   3.5", "Haiku 3.5"},
        {"\u2003Claude\u00a0Haiku\t4 ", "Haiku 4"},
        {"Claude Sonnet 4.5 Thinking", "Claude Sonnet 4.5 Thinking"},
        {"Claude Instant 1.2", "Claude Instant 1.2"},
        {"Claude Sonnet 4.5.", "Claude Sonnet 4.5."},
        {"Claude Sonnet .5", "Claude Sonnet .5"},
        {"Claude Sonnet 4..5", "Claude Sonnet 4..5"},
        {"Claude Sonnet 4a", "Claude Sonnet 4a"},
        {"Claude Sonnet Opus", "Claude Sonnet Opus"},
        {"Claude 4 5", "Claude 4 5"},
        {"Orlith Quill 2", "Orlith Quill 2"},
        {"", ""},
    };
    for (auto const& c : cases) {
        EXPECT_EQ((CatalogModel{.display_name = c.display_name}).short_name(), c.short_name) << c.display_name;
    }
}

// Needs a suite name of its own: GoogleTest does not allow TEST and TEST_F to share one, and the
// tests above run without the fixture.
class ModelCatalogCall : public StandIn {};

TEST_F(ModelCatalogCall, ReadsTheStandInsCatalog)
{
    auto const catalog = wait(client->model_catalog(token));
    ASSERT_TRUE(catalog) << catalog.error().debug();
    auto const request = only("GET", "settings/models/catalog");
    expect_sent(request, std::nullopt);
    EXPECT_TRUE(request.tls);

    // An ASSERT, because the lines below index into the features and would run past the end of a
    // shorter list.
    ASSERT_EQ(catalog->features.size(), 3u);
    EXPECT_EQ(catalog->features[0].id, FeatureId::vevuz_uvorad);
    auto const& chat = catalog->features[1];
    EXPECT_EQ(chat.id, FeatureId::chat);
    ASSERT_EQ(chat.models.size(), 3u);
    // Here the default is the first model, and in the last feature it is the second, so the key
    // must come from the reply and not from a model's place.
    EXPECT_EQ(chat.default_model_key, chat.models[0].key);
    EXPECT_EQ(chat.models[0].reasoning->levels(), (std::vector{ReasoningEffort::low, ReasoningEffort::medium, ReasoningEffort::high}));
    EXPECT_EQ(chat.models[1].reasoning, std::nullopt);
    EXPECT_EQ(chat.models[2].short_name(), "Sonnet 4.5");
    EXPECT_EQ(standin::model_display_name(chat.models[0].key), chat.models[0].display_name);
    EXPECT_EQ(standin::model_display_name("orlith-unlisted-9"), "orlith-unlisted-9");
    auto const& dari_vuzar = catalog->features[2];
    EXPECT_EQ(dari_vuzar.id, FeatureId::dari_vuzar);
    ASSERT_EQ(dari_vuzar.models.size(), 2u);
    EXPECT_EQ(dari_vuzar.default_model_key, dari_vuzar.models[1].key);
}

TEST_F(ModelCatalogCall, FailuresComeBackAsTheirErrors)
{
    using Kind = api::ApiError::Kind;
    std::string const path = "settings/models/catalog";
    script("GET", path, standin::Reply::refusal(404, "not_found", "No catalog here.", "req-404"));
    auto const missing = wait(client->model_catalog(token));
    ASSERT_FALSE(missing);
    // The kind is settled before rejection() is dereferenced for the status, code, message and
    // request id, which must match the scripted refusal.
    ASSERT_EQ(missing.error().kind(), Kind::Rejected);
    EXPECT_EQ(missing.error().rejection()->status, 404);
    EXPECT_EQ(missing.error().rejection()->code, "not_found");
    EXPECT_EQ(missing.error().rejection()->message, "No catalog here.");
    EXPECT_EQ(missing.error().rejection()->request_id, "req-404");

    struct Case {
        std::string name;
        standin::Script script;
        Kind kind;
    };
    std::string const repeated = R"({"features":[],"features":[]})";
    // Each failure has its own kind: a refused status is Rejected, a 200 whose body does not read
    // is Decode, and a connection cut before a reply is Transport. The repeated key is well-formed
    // JSON and still counts as Decode, in line with the strict reading above.
    Case const cases[] = {
        {"a 503", standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later.")), Kind::Rejected},
        {"a body that is not JSON", standin::Script::respond(standin::Reply::json(200, "{\"features\": <not json")), Kind::Decode},
        {"a repeated key", standin::Script::respond(standin::Reply::json(200, repeated)), Kind::Decode},
        {"a dropped connection", standin::Script::drop(), Kind::Transport},
    };
    for (auto const& c : cases) {
        script("GET", path, c.script);
        auto const failed = wait(client->model_catalog(token));
        ASSERT_FALSE(failed) << c.name;
        EXPECT_EQ(failed.error().kind(), c.kind) << c.name;
    }

    script("GET", path, standin::Script::respond(standin::Reply::json(200, standin::model_catalog().dump()), std::chrono::milliseconds(150)));
    auto const late = wait(client->model_catalog(token));
    ASSERT_TRUE(late) << "a slow reply still reads";
    EXPECT_EQ(late->features.size(), 3u);
}

}  // namespace
