// The stand-in's model catalog.

#include "testing/service/model_catalog_area.h"

#include "testing/service/json_replies.h"

namespace standin {

namespace {

Json metrics(int creative, int longform, int intelligence, int speed, int cost)
{
    return Json{{"creative_writing", creative}, {"longform_writing", longform}, {"intelligence", intelligence},
                {"speed", speed}, {"cost", cost}};
}

Json model(std::string key, std::string name, std::string description, std::string vendor, std::string group, Json scores)
{
    return Json{{"key", std::move(key)},           {"display_name", std::move(name)}, {"description", std::move(description)},
                {"preview_description", nullptr}, {"vendor_label", std::move(vendor)}, {"group", std::move(group)},
                {"metrics", std::move(scores)},   {"reasoning", nullptr}};
}

Json catalog()
{
    Json quill = model("orlith-quill-2", "Orlith Quill 2", "Careful with long scenes and a writer's voice.", "Orlith", "featured",
                       metrics(5, 5, 4, 3, 3));
    quill["preview_description"] = "Careful and voice-true.";
    quill["reasoning"] = Json{{"choices", Json::array({"low", "medium", "high"})}, {"default", "medium"}};
    Json const ledger = model("orlith-ledger-1", "Orlith Ledger 1", "Quick answers about the page.", "Orlith", "Fast",
                              metrics(3, 2, 3, 5, 1));
    Json const sonnet = model("claude-sonnet-4-5", "Claude Sonnet 4.5", "A strong all-round reader.", "Claude", "Other makers",
                              metrics(4, 4, 5, 4, 4));
    return Json{{"features", Json::array({
                                 Json{{"id", "vevuz-uvorad"},
                                      {"label", "Vevuz Uvorad"},
                                      {"default_model_key", "orlith-ledger-1"},
                                      {"models", Json::array({ledger, quill})}},
                                 Json{{"id", "chat"},
                                      {"label", "Chat"},
                                      {"default_model_key", "orlith-quill-2"},
                                      {"models", Json::array({quill, ledger, sonnet})}},
                                 Json{{"id", "dari-vuzar"},
                                      {"label", "Dari Vuzar"},
                                      {"default_model_key", "orlith-quill-2"},
                                      {"models", Json::array({ledger, quill})}},
                             })}};
}

}  // namespace

Json const& model_catalog()
{
    static Json const published = catalog();
    return published;
}

std::string model_display_name(std::string_view key)
{
    for (auto const& feature : model_catalog()["features"]) {
        for (auto const& model : feature["models"]) {
            if (model["key"] == key) {
                return model["display_name"].get<std::string>();
            }
        }
    }
    return std::string(key);
}

void ModelCatalogArea::install(Service& service)
{
    service.route("GET", api_path("settings/models/catalog"), signed_in(service, [](Exchange const&) { return ok(model_catalog()); }));
}

}  // namespace standin
