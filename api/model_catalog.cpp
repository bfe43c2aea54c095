// Reading the model catalog and naming its models and reasoning levels.

#include "api/model_catalog.h"

#include <algorithm>
#include <tuple>

#include "api/addressed.h"
#include "api/client.h"
#include "api/json/record.h"
#include "api/record_send.h"
#include "util/ascii.h"
#include "util/utf8.h"

namespace api::model_catalog {
namespace {

// Any string: a feature the service adds before the client knows it still lets the catalog read.
struct Feature {
    [[nodiscard]] static json::Got<FeatureId> read(json::Node const& node, json::Source const&)
    {
        // A number's node carries its token in text as well, so without this test an id of 5 would
        // pass as an unrecognised feature instead of failing.
        if (node.type != json::Node::Type::String) {
            return std::unexpected(json::wrong_type(node, "a string"));
        }
        // The position in feature_id_names is the enumerator's value: "dari-vuzar" at index 1
        // gives FeatureId::dari_vuzar. The names must keep the enum's order, and unrecognised must
        // stay after the named ones, as it has no entry in the list.
        auto const known = std::ranges::find(feature_id_names, node.text);
        return known == feature_id_names.end() ? FeatureId::unrecognised
                                               : static_cast<FeatureId>(known - feature_id_names.begin());
    }
};

}  // namespace
}  // namespace api::model_catalog

namespace util::json {

namespace amc = api::model_catalog;

// Every record is read strictly: a key given twice, a value of the wrong type or a score written
// 4.0 fails the whole catalog; keys not listed are skipped.

template <>
struct Schema<amc::ModelMetrics> {
    using R = amc::ModelMetrics;
    static constexpr std::string_view name = "ModelMetrics";
    static constexpr auto fields = std::tuple{required("creative_writing", &R::creative_writing),
                                              required("longform_writing", &R::longform_writing),
                                              required("intelligence", &R::intelligence), required("speed", &R::speed),
                                              required("cost", &R::cost)};
};

template <>
struct Schema<amc::ModelReasoning> {
    using R = amc::ModelReasoning;
    static constexpr std::string_view name = "ModelReasoning";
    // The choices are read as plain strings, not as efforts, so a level this client does not know
    // cannot fail the catalog; levels() drops it later. The key "default" is a C++ keyword, hence
    // the member's different name.
    static constexpr auto fields = std::tuple{required("choices", &R::choices), required("default", &R::default_choice)};
};

template <>
struct Schema<amc::CatalogModel> {
    using R = amc::CatalogModel;
    static constexpr std::string_view name = "CatalogModel";
    static constexpr auto fields = std::tuple{
        required("key", &R::key),
        required("display_name", &R::display_name),
        required("description", &R::description),
        optional("preview_description", &R::preview_description),
        required("vendor_label", &R::vendor_label),
        required("group", &R::group),
        required("metrics", &R::metrics),
        optional("reasoning", &R::reasoning)};
};

template <>
struct Schema<amc::ModelFeature> {
    using R = amc::ModelFeature;
    static constexpr std::string_view name = "ModelFeature";
    // The id names its codec explicitly, because Feature accepts unknown strings and maps them to
    // unrecognised.
    static constexpr auto fields = std::tuple{required<amc::Feature>("id", &R::id), required("label", &R::label),
                                              optional("default_model_key", &R::default_model_key),
                                              required("models", &R::models)};
};

template <>
struct Schema<amc::ModelCatalog> {
    static constexpr std::string_view name = "ModelCatalog";
    static constexpr auto fields = std::tuple{required("features", &amc::ModelCatalog::features)};
};

}  // namespace util::json

namespace api::model_catalog {
namespace {

// Compares the whole word without regard to ASCII case: "OPUS" matches, "opus4" does not.
bool is_family(std::string_view word)
{
    std::string const lowered = util::ascii::lowered(word);
    return lowered == "sonnet" || lowered == "haiku" || lowered == "opus";
}

// One or more runs of ASCII digits joined by single dots: "4", "4.5"; not "4.", ".5", "4..5", "4a".
bool is_version(std::string_view word)
{
    // True just after a digit, the only place where a dot or the end of the word is allowed.
    // Starting false refuses the empty word and ".5"; in "4..5" the first dot clears it and the
    // second is refused; "4." ends with it cleared.
    bool digit_before = false;
    for (char const c : word) {
        if (c >= '0' && c <= '9') {
            digit_before = true;
        } else if (c == '.' && digit_before) {
            digit_before = false;
        } else {
            return false;
        }
    }
    return digit_before;
}

// The words of `text` between runs of Unicode white space.
std::vector<std::string_view> words_of(std::string_view text)
{
    // The views point into `text`, so the result must not outlive it.
    std::vector<std::string_view> words;
    // npos means that no word is open. For "Opus 4" a word opens at 0, the blank at 4 closes it as
    // "Opus", and another opens at 5. Leading, trailing and doubled blanks therefore give no empty
    // words.
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        auto const decoded = util::utf8::decode_lossy(text, i);
        bool const blank = util::utf8::is_white_space(decoded.c);
        if (blank && start != std::string_view::npos) {
            words.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (!blank && start == std::string_view::npos) {
            start = i;
        }
        // Steps over the whole decoded character, so that a white space of several bytes is tested
        // once and never cut in the middle.
        i += decoded.len;
    }
    // A word that runs to the end has no blank after it to close it.
    if (start != std::string_view::npos) {
        words.push_back(text.substr(start));
    }
    return words;
}

}  // namespace

std::optional<ReasoningEffort> parse_reasoning_effort(std::string_view key)
{
    // The position found is the enumerator's value, so the names must keep the enum's order: "low"
    // at index 2 is ReasoningEffort::low.
    auto const found = std::ranges::find(reasoning_effort_names, key);
    if (found == reasoning_effort_names.end()) {
        return std::nullopt;
    }
    return static_cast<ReasoningEffort>(found - reasoning_effort_names.begin());
}

std::vector<ReasoningEffort> ModelReasoning::levels() const
{
    std::vector<ReasoningEffort> levels;
    for (auto const& choice : choices) {
        // Unknown keys are passed over: "high", "turbo", "low" give high and low. The list can
        // thus be empty even when the service sent choices.
        if (auto const effort = parse_reasoning_effort(choice)) {
            levels.push_back(*effort);
        }
    }
    return levels;
}

std::string CatalogModel::short_name() const
{
    auto const words = words_of(display_name);
    // The count is tested first, so the indexing here and below stays in range. "Claude Opus 4.5
    // Preview" has four words and keeps its full name.
    if (words.size() != 3 || util::ascii::lowered(words[0]) != "claude") {
        return display_name;
    }
    std::string_view family;
    std::string_view version;
    // Both orders lead to the same name: "Claude Opus 4.5" and "Claude 4.5 Opus" become "Opus
    // 4.5". No word can be both family and version, so the order of the two tests does not matter.
    if (is_family(words[1]) && is_version(words[2])) {
        family = words[1];
        version = words[2];
    } else if (is_version(words[1]) && is_family(words[2])) {
        version = words[1];
        family = words[2];
    } else {
        return display_name;
    }
    std::string name = util::ascii::lowered(family);
    // is_family has matched the word, so it is not empty and, once lowered, starts with a letter
    // from a to z, which this arithmetic relies on. "OPUS" becomes "opus", then "Opus".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + " " + std::string(version);
}

// Goes through read_text and not read_reply, so a record's fault is reported with its place in the
// body.
std::expected<ModelCatalog, DecodeError> ModelCatalog::read(std::string_view body) { return json::read_text<ModelCatalog>(body); }

}  // namespace api::model_catalog

namespace api {

ApiCall<model_catalog::ModelCatalog> Client::model_catalog(std::string_view token) const
{
    // ModelCatalog::read is passed along as the reader for the reply's body, which keeps the
    // strict rules in one place.
    return send_read_by<model_catalog::ModelCatalog>(*this, addressed(*this, Method::Get, {"settings", "models", "catalog"}), token,
                                                     &model_catalog::ModelCatalog::read);
}

}  // namespace api
