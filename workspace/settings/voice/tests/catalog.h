#pragma once

#include <nlohmann/json.hpp>

#include "testing/service/model_catalog_area.h"

namespace workspace::testing {

// The stand-in's catalog with a dari vuzaring entry after the others, which it does not publish:
// the caret's models under another feature, Orlith Quill 2 its default.
inline nlohmann::ordered_json voice_catalog_with_pages()
{
    nlohmann::ordered_json catalog = standin::model_catalog();
    nlohmann::ordered_json page = catalog["features"][0];
    page["id"] = "dari-vuzar";
    page["label"] = "Dari Vuzar";
    page["default_model_key"] = "orlith-quill-2";
    catalog["features"].push_back(std::move(page));
    return catalog;
}

}  // namespace workspace::testing
