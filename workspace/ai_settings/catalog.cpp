// Finding a feature's entry in the model catalog.

#include "workspace/ai_settings/catalog.h"

#include <algorithm>
#include <ranges>

namespace workspace::ai_settings {

api::model_catalog::ModelFeature const* find_feature(api::model_catalog::ModelCatalog const& catalog,
                                                     api::model_catalog::FeatureId id)
{
    auto const found = std::ranges::find(catalog.features | std::views::reverse, id, &api::model_catalog::ModelFeature::id);
    return found == std::ranges::end(catalog.features | std::views::reverse) ? nullptr : &*found;
}

}  // namespace workspace::ai_settings
