// Reading, applying and writing the AI settings.

#include <gtest/gtest.h>

#include "workspace/ai_settings/ai_settings.h"
#include "workspace/ai_settings/catalog.h"

namespace workspace::ai_settings {
namespace {

// Starts from a default record and lets the caller alter it, so a case names only the fields its
// input should set. Comparing whole records then also proves that each unnamed field kept its
// default.
AiSettings with(auto&& change)
{
    AiSettings settings;
    change(settings);
    return settings;
}

// Each case holds a stored value, absent in the first one, and the full record it must produce.
// The four empty forms all equal the default record, because the reader fills a
// default-constructed one and changes only what the input names.
TEST(AiSettingsRead, AcceptedFormsGiveTheRecordTheyName)
{
    struct Case {
        char const* name;
        std::optional<std::string_view> json;
        AiSettings expected;
    };
    Case const cases[] = {
        {"no key", std::nullopt, {}},
        {"empty object", "{}", {}},
        {"empty feature", R"({"vevuzUvorad": {}})", {}},
        {"empty array", "[]", {}},
        {"model id trimmed, instructions kept",
         "{\"vevuzUvorad\": {\"modelId\": \" \\u00a0gpt-x\\t\", \"customInstructions\": \"  be terse \"}}",
         with([](AiSettings& s) {
             // The input writes the no-break space and the tab as JSON escapes, so they become
             // real characters when the document is parsed. The trim runs after that and must
             // strip Unicode white space, not just the plain blank.
             s.vevuz_uvorad.model_id = "gpt-x";
             s.vevuz_uvorad.custom_instructions = "  be terse ";
         })},
        {"length alias", R"({"vevuzUvorad": {"length": "long"}})",
         with([](AiSettings& s) { s.vevuz_uvorad.length_preset = LengthPreset::Long; })},
        {"snake length alias", R"({"vevuzUvorad": {"length_preset": "short"}})",
         with([](AiSettings& s) { s.vevuz_uvorad.length_preset = LengthPreset::Short; })},
        {"trait alias", R"({"dariVuzar": {"characteristics": {"show-vs-tell": "less"}}})",
         with([](AiSettings& s) { s.dari_vuzar.characteristics.show_vs_tell = Leaning::Less; })},
        {"enumeration as a one-key object", R"({"dariVuzar": {"baseStyle": {"lyrical": null}}})",
         with([](AiSettings& s) { s.dari_vuzar.base_style = BaseStyle::Lyrical; })},
        {"records as arrays in written order", R"([["literary", "long", "m1"], ["m2", "minimalist", "", ["more", "less"]]])",
         with([](AiSettings& s) {
             // The two features order their keys differently: here the style comes first and the
             // model id third, while the other record starts with its model id. A change to either
             // key table breaks this case, as it would break values already stored as arrays.
             s.vevuz_uvorad.base_style = BaseStyle::Literary;
             s.vevuz_uvorad.length_preset = LengthPreset::Long;
             s.vevuz_uvorad.model_id = "m1";
             s.dari_vuzar.model_id = "m2";
             s.dari_vuzar.base_style = BaseStyle::Minimalist;
             // The inner array has two values for five characteristics. Positions 0 and 1 are
             // description and dialogue; an array shorter than its record is accepted and the
             // other three stay at their defaults.
             s.dari_vuzar.characteristics.description = Leaning::More;
             s.dari_vuzar.characteristics.dialogue = Leaning::Less;
         })},
    };
    for (auto const& c : cases) {
        auto const read = AiSettings::read(c.json);
        // The message reads the error, which exists only when reading failed. The macro evaluates
        // it only on failure, and it leaves the test before the next line could dereference an
        // empty result.
        ASSERT_TRUE(read.has_value()) << c.name << ": " << read.error().reason;
        EXPECT_EQ(*read, c.expected) << c.name;
    }
}

// A value that breaks one rule gives no record at all. An alias shares the index of its key, so
// giving both `length` and `lengthPreset` counts as a repeat, reported under the key's own name.
TEST(AiSettingsRead, AnythingElseIsUnreadableAsAWhole)
{
    struct Case {
        char const* json;
        char const* reason;
    };
    Case const cases[] = {
        {R"({"vevuzUvorad": {"length": "long", "lengthPreset": "short"}})", "duplicate field `lengthPreset`"},
        {R"({"vevuzUvorad": {}, "vevuzUvorad": {}})", "duplicate field `vevuzUvorad`"},
        {R"({"vevuzUvorad": {"modelId": null}})", "expected a string"},
        {R"({"dariVuzar": {"baseStyle": "Literary"}})", "unknown variant `Literary`"},
        {R"({"dariVuzar": {"baseStyle": {"literary": 1}}})", "invalid type: integer `1`, expected unit"},
        {R"({"dariVuzar": {"baseStyle": {"literary": null, "lyrical": null}}})", "expected map with a single key"},
        {R"({"extra": 1})", "unknown field `extra`, expected `vevuzUvorad` or `dariVuzar`"},
        {R"({"dariVuzar": {"characteristics": {"tone": "more"}}})", "unknown field `tone`, expected one of `description`, `dialogue`"},
        {R"(["a", "b"])", "expected struct VevuzUvoradSettings"},
        {R"([{}, {}, {}])", "invalid length 3, expected 2 elements"},
        {R"({"dariVuzar": {"characteristics": 3}})", "invalid type: integer `3`, expected struct Characteristics"},
        {"5", "expected struct AiSettings"},
        {"null", "expected struct AiSettings"},
        // A readable first feature is no excuse for a broken second.
        {R"({"vevuzUvorad": {"baseStyle": "literary"}, "dariVuzar": {"modelId": 4}})", "expected a string"},
        {"{\"vevuzUvorad\":", "EOF"},
    };
    for (auto const& c : cases) {
        auto const read = AiSettings::read(c.json);
        // This must stop the test rather than just record a failure, since the next line reads the
        // error and a successful result holds none.
        ASSERT_FALSE(read.has_value()) << c.json;
        EXPECT_NE(read.error().reason.find(c.reason), std::string::npos) << c.json << " gave " << read.error().reason;
    }
}

// The pane lists the traits by ordinal; the record writes them alphabetically. A change must reach
// the characteristic its ordinal names, whatever the written order.
TEST(AiSettingsTraits, OrdinalsNameTheirOwnCharacteristic)
{
    struct Case {
        std::uint8_t ordinal;
        std::string_view key;
        std::string_view label;
        // A pointer to the member lets the test write the expected field directly, without going
        // through the trait lookup that the change under test relies on.
        Leaning Characteristics::* field;
    };
    Case const cases[] = {
        {0, "showVsTell", "Show vs. Tell", &Characteristics::show_vs_tell},
        {1, "pacing", "Pacing", &Characteristics::pacing},
        {2, "dialogue", "Dialogue", &Characteristics::dialogue},
        {3, "interiority", "Interiority", &Characteristics::interiority},
        {4, "description", "Description", &Characteristics::description},
    };
    for (auto const& c : cases) {
        auto const trait = static_cast<Trait>(c.ordinal);
        // The list the pane walks must hold each trait at the index equal to its ordinal,
        // otherwise a row would show one trait and change another.
        EXPECT_EQ(traits[c.ordinal], trait);
        EXPECT_EQ(key(trait), c.key);
        EXPECT_EQ(label(trait), c.label);
        AiSettings settings;
        settings.apply(changes::Characteristic{trait, Leaning::Less});
        Characteristics expected;
        // The member access on `c` binds tighter than the pointer-to-member operator, so this
        // writes the field that the case points to, inside `expected`.
        expected.*c.field = Leaning::Less;
        // The whole record is compared, so a change that reached the right characteristic and a
        // second one as well would fail too.
        EXPECT_EQ(settings.dari_vuzar.characteristics, expected) << c.key;
        EXPECT_EQ(settings.vevuz_uvorad, VevuzUvoradSettings{});
    }
}

// Each change is checked twice where both features have the field: it must arrive at the feature
// it names and leave the other at its default.
TEST(AiSettingsApply, ChangesActOnTheirFeatureOnly)
{
    AiSettings settings;
    // Applying trims a model id just as reading does, so an id typed with blanks and a stored one
    // end up equal. Instructions keep their blanks on both paths, as the next change shows.
    settings.apply(changes::Model{Feature::DariVuzar, "  model-b \n"});
    settings.apply(changes::Instructions{Feature::VevuzUvorad, "  keep blanks  "});
    settings.apply(changes::BaseStyle{BaseStyle::Commercial, Feature::VevuzUvorad});
    // This change names no feature because only one of the two records has a length preset.
    settings.apply(changes::Length{LengthPreset::Short});
    EXPECT_EQ(settings.dari_vuzar.model_id, "model-b");
    EXPECT_EQ(settings.vevuz_uvorad.model_id, "");
    EXPECT_EQ(settings.vevuz_uvorad.custom_instructions, "  keep blanks  ");
    EXPECT_EQ(settings.dari_vuzar.custom_instructions, "");
    EXPECT_EQ(settings.vevuz_uvorad.base_style, BaseStyle::Commercial);
    EXPECT_EQ(settings.dari_vuzar.base_style, BaseStyle::Default);
    EXPECT_EQ(settings.vevuz_uvorad.length_preset, LengthPreset::Short);
}

// The exact text is pinned because key order is part of the format: the reader also accepts arrays
// by position. Fields left at their defaults are written out too, and the quotes and the newline
// in the instructions must come back as JSON escapes.
TEST(AiSettingsWrite, WritesEveryKeyInWrittenOrderAndReadsBack)
{
    AiSettings settings;
    settings.apply(changes::Length{LengthPreset::Long});
    settings.apply(changes::Instructions{Feature::DariVuzar, "say \"why\"\n"});
    settings.apply(changes::Characteristic{Trait::ShowVsTell, Leaning::More});
    auto const written = settings.write();
    EXPECT_EQ(written,
              R"({"vevuzUvorad":{"baseStyle":"default","lengthPreset":"long","modelId":"","customInstructions":""},)"
              R"("dariVuzar":{"modelId":"","baseStyle":"default","customInstructions":"say \"why\"\n","characteristics":)"
              R"({"description":"default","dialogue":"default","interiority":"default","pacing":"default","showVsTell":"more"}}})");
    // The comparison holds only if reading succeeded and gave an equal record, so an unreadable
    // result fails here without a separate check.
    EXPECT_EQ(AiSettings::read(written), settings);
}

TEST(FindFeature, TheLaterOfTwoEntriesWins)
{
    using namespace api::model_catalog;
    ModelCatalog catalog;
    // The repeated feature has another entry between its two, so the lookup cannot pass by
    // comparing neighbours only. The last id asked for below is absent from the list and must give
    // null.
    catalog.features = {{FeatureId::vevuz_uvorad, "first", {}, {}}, {FeatureId::chat, "chat", {}, {}},
                        {FeatureId::vevuz_uvorad, "second", {}, {}}};
    ASSERT_NE(find_feature(catalog, FeatureId::vevuz_uvorad), nullptr);
    EXPECT_EQ(find_feature(catalog, FeatureId::vevuz_uvorad)->label, "second");
    EXPECT_EQ(find_feature(catalog, FeatureId::chat)->label, "chat");
    EXPECT_EQ(find_feature(catalog, FeatureId::dari_vuzar), nullptr);
}

}  // namespace
}  // namespace workspace::ai_settings
