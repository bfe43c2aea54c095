#pragma once

#include <optional>
#include <string>

#include "ui/icon/icon_name.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"
#include "vorn/element/element_id.h"

// One scene's row in the list: its number, its two fields, its failure line and, for a saved
// scene, its delete and rewrite actions.
namespace workspace::outline::scene_row {

// A row's tab stops, kept by the framework under the scene's element ids, and whether focus or
// an edit is inside the row.
struct SceneFocus {
    vorn::FocusHandle number;
    vorn::FocusHandle title;
    vorn::FocusHandle description;
    vorn::FocusHandle delete_;
    vorn::FocusHandle rewrite;
    vorn::FocusHandle add_here;
    bool within = false;
};

struct Action {
    util::SharedString label;
    std::string aria;
    vorn::ElementId id;
    std::optional<ui::icon::IconName> icon;  // none: busy, a spinner
    bool disabled = false;
    vorn::FocusHandle const* focus = nullptr;
};

inline constexpr std::string_view rewrite_label = "Rewrite scene";
inline constexpr std::string_view rewriting_label = "Rewriting scene";

}  // namespace workspace::outline::scene_row
