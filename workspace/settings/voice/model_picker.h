#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/model_catalog.h"
#include "ui/text_field/text_field.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/scroll_handle.h"

// The popover of a feature's Model row: the catalog's models for the feature, narrowed by a
// filter, with a preview of one model's scores. It changes no setting; it reports the choice.
namespace workspace::settings::voice::model_picker {

struct ModelChosen {
    std::string key;
};

// The fixed text of a model the catalog describes no further.
inline constexpr std::string_view balanced_description =
    "Balanced general-purpose model for drafting and revision, with a profile that sits closer to the middle here.";
inline constexpr float width_px = 470.0f;

// The vendor as shown: the catalog's label trimmed, "Other" when blank.
std::string shown_vendor(api::model_catalog::CatalogModel const& model);

class ModelPicker {
public:
    ModelPicker(std::vector<api::model_catalog::CatalogModel> models, std::optional<std::string> selected, bool opens_left,
                vorn::Context<ModelPicker>& cx);

    // The models passing the filter, in catalog order.
    std::vector<api::model_catalog::CatalogModel const*> shown(vorn::App& app) const;
    // The same, as places in the catalog.
    std::vector<std::size_t> shown_indices(vorn::App& app) const;
    // The hovered model, else the selected one, searched among all the models.
    api::model_catalog::CatalogModel const* preview() const;

    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }
    vorn::Entity<ui::text_field::TextField> const& filter() const { return filter_; }
    std::optional<std::string> const& hovered() const { return hovered_; }
    bool opens_left() const { return opens_left_; }

    void hover(std::string const& key, vorn::Context<ModelPicker>& cx);
    void choose(std::string key, vorn::Context<ModelPicker>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<ModelPicker>& cx);

private:
    vorn::AnyElement render_option(std::size_t index, vorn::Window& window, vorn::Context<ModelPicker>& cx);
    vorn::AnyElement render_preview(api::model_catalog::CatalogModel const& model, vorn::Window& window, vorn::Context<ModelPicker>& cx);

    // A row's texts, made once: every keystroke in the filter draws a window's height of rows.
    struct RowTexts {
        util::SharedString key;
        util::SharedString name;
        util::SharedString label;
    };

    std::vector<api::model_catalog::CatalogModel> models_;
    // Each model's "{display_name} {vendor_label}" lower-cased, what the filter looks in; the
    // models never change while the picker is open.
    std::vector<std::string> haystacks_;
    std::vector<RowTexts> rows_;
    std::optional<std::string> selected_;
    std::optional<std::string> hovered_;
    vorn::Entity<ui::text_field::TextField> filter_;
    vorn::Subscription subscription_;
    bool opens_left_ = false;
    vorn::FocusHandle focus_handle_;
    // The list lays out only the rows in view: a catalog may list hundreds of models.
    vorn::ScrollHandle list_scroll_;
};

}  // namespace workspace::settings::voice::model_picker
