#pragma once

#include <string>
#include <string_view>

#include "testing/service/library.h"
#include "testing/service/service.h"

// The model catalog the service publishes under settings/models/catalog: three features, the
// continuation at the caret ("vevuz-uvorad", two models), the chat (three models, the featured
// one offering reasoning efforts) and the drafting of pages ("dari-vuzar", the caret's two models,
// the careful one its default). Tests script a 404, a body that is no JSON, a repeated key,
// 5xx, drops and delays through `Service::script`.
namespace standin {

class ModelCatalogArea : public Area {
public:
    void install(Service& service) override;
};

// The catalog as the route answers it.
Json const& model_catalog();

// The display name the catalog gives the model `key`, else the key itself.
std::string model_display_name(std::string_view key);

}  // namespace standin
