#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/error.h"

// The catalog of AI models the service publishes for each feature of the application: the models
// the writer may choose from, the one proposed by default, their scores and the reasoning efforts
// each offers. It is read all or nothing (`Client::model_catalog`); model menus label each model by
// `CatalogModel::short_name` and the effort menu offers `ModelReasoning::levels`.
namespace api::model_catalog {

// How hard the model reasons before it answers.
enum class ReasoningEffort : std::uint8_t { none, minimal, low, medium, high, xhigh, max };

inline constexpr std::array<std::string_view, 7> reasoning_effort_names{"none", "minimal", "low", "medium",
                                                                        "high", "xhigh", "max"};

inline std::string_view name(ReasoningEffort effort)
{
    return reasoning_effort_names[static_cast<std::size_t>(effort)];
}

// The effort whose key equals `key` byte for byte: "High", "x-high" and " high" are none.
[[nodiscard]] std::optional<ReasoningEffort> parse_reasoning_effort(std::string_view key);

// The features that offer models. A feature id the client does not know yet reads as
// `unrecognised`, which no caller looks at.
enum class FeatureId : std::uint8_t { vevuz_uvorad, dari_vuzar, chat, unrecognised };

inline constexpr std::array<std::string_view, 3> feature_id_names{"vevuz-uvorad", "dari-vuzar", "chat"};

// Five scores of 0 to 255, shown as scores out of 5.
struct ModelMetrics {
    std::uint8_t creative_writing = 0;
    std::uint8_t longform_writing = 0;
    std::uint8_t intelligence = 0;
    std::uint8_t speed = 0;
    std::uint8_t cost = 0;
    bool operator==(ModelMetrics const&) const = default;
};

struct ModelReasoning {
    // Effort keys, in the service's order.
    std::vector<std::string> choices;
    // The effort key proposed by default; callers use it only when it is among the levels, else
    // they start from the first level.
    std::string default_choice;

    // The efforts of `choices` that parse, in their order, duplicates kept, nothing sorted.
    [[nodiscard]] std::vector<ReasoningEffort> levels() const;

    bool operator==(ModelReasoning const&) const = default;
};

struct CatalogModel {
    // Identifies the model in settings and requests; callers match models by it.
    std::string key;
    std::string display_name;
    std::string description;
    std::optional<std::string> preview_description;
    std::string vendor_label;
    std::string group;
    ModelMetrics metrics;
    // None for a model without reasoning efforts.
    std::optional<ModelReasoning> reasoning;

    // The name model menus show: a three-word name of the form maker, family and version (in
    // either order of the last two) becomes "Family version"; any other comes back unchanged.
    [[nodiscard]] std::string short_name() const;

    bool operator==(CatalogModel const&) const = default;
};

struct ModelFeature {
    FeatureId id = FeatureId::unrecognised;
    std::string label;
    std::optional<std::string> default_model_key;
    // In the service's order.
    std::vector<CatalogModel> models;
    bool operator==(ModelFeature const&) const = default;
};

struct ModelCatalog {
    std::vector<ModelFeature> features;

    // A reply body: exactly one JSON value, white space after it allowed, every record strict.
    [[nodiscard]] static std::expected<ModelCatalog, DecodeError> read(std::string_view body);

    bool operator==(ModelCatalog const&) const = default;
};

}  // namespace api::model_catalog

namespace util::json {

// The efforts' value list (api/json/record.h), for the requests that name one.
template <typename E>
struct Names;
template <>
struct Names<api::model_catalog::ReasoningEffort> {
    static constexpr auto const& list = api::model_catalog::reasoning_effort_names;
};

}  // namespace util::json
