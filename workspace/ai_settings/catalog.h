#pragma once

#include "api/model_catalog.h"

namespace workspace::ai_settings {

// The catalog's entry of a feature. When the service lists a feature twice the later entry wins,
// so the workspace and the settings pane offer the same models.
api::model_catalog::ModelFeature const* find_feature(api::model_catalog::ModelCatalog const& catalog,
                                                     api::model_catalog::FeatureId id);

}  // namespace workspace::ai_settings
