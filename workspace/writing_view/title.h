#pragma once

#include <optional>
#include <variant>

#include "theme/type_scale.h"
#include "ui/text_field/text_field.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/element/element.h"

namespace vorn {
class Window;
}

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

// A click on the title, which starts renaming the page.
struct RenameAsked {};

// The title at the top of the page, drawn by the editor above the first block. A view of its own,
// so that the page reads it rather than the writing view: what else the writing view shows (the
// save status, the word count, the checks' state) changes often and draws the page no more.
class PageTitle {
public:
    explicit PageTitle(util::SharedString shown) : shown_(std::move(shown)) {}

    // The title shown, the field that takes its place while renaming, and whether a new title
    // waits for the service to confirm it.
    void show(util::SharedString shown, std::optional<vorn::Entity<ui::text_field::TextField>> field, bool confirming,
              vorn::Context<PageTitle>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<PageTitle>& cx);

private:
    util::SharedString shown_;
    std::optional<vorn::Entity<ui::text_field::TextField>> field_;
    bool confirming_ = false;
};

}  // namespace workspace::writing_view::title
