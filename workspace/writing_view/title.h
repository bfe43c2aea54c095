#pragma once

#include <optional>
#include <variant>

#include "theme/type_scale.h"
#include "ui/text_field/text_field.h"
#include "vorn/app/app.h"

// Renaming the page in place: the title at the top of the page turns into a field holding the
// page's title; Enter or a click elsewhere saves it, Escape keeps the old one.
namespace workspace::writing_view::title {

inline constexpr char const* target = "workspace::writing_view::title";

struct Showing {};
struct Renaming {
    vorn::Entity<ui::text_field::TextField> field;
    theme::TypeStyle style;
    vorn::Subscription events;
    vorn::Subscription blurred;
};
// The new title shows while its request is under way; a dropped task never applies its answer.
struct Saving {
    vorn::Task<void> task;
};
using Title = std::variant<Showing, Renaming, Saving>;

// The page title's type style, larger in a wide window.
theme::TypeStyle page_title_style(float content_width);

}  // namespace workspace::writing_view::title
