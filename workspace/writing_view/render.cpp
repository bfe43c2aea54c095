#include "editor/skeleton.h"
#include "theme/theme.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/writing_view.h"

// What the view draws of its content: the page-loading placeholder once a read is slow, the
// editor, or the recovery screen's texts.
namespace workspace::writing_view {

namespace {

// The page title's type size and line height, so that the placeholder's title bar is as tall as
// the title it stands for.
constexpr float title_rems = 3.0f;
constexpr float title_line_height = 1.2084f;

util::SharedString problem_of(recovery_screen::RecoveryScreen const& screen)
{
    if (screen.problem) {
        return *screen.problem;
    }
    if (auto const* unloaded = std::get_if<recovery_screen::Unloaded>(&screen.retained)) {
        return unloaded->problem;
    }
    return "This page has a local draft that cannot be opened safely. Both versions have been retained.";
}

}  // namespace

vorn::AnyElement WritingView::render(vorn::Window&, vorn::Context<WritingView>& cx)
{
    auto const& palette = theme::ActiveTheme::theme(cx).palette();
    auto root = vorn::div().id("writing-view").size_full().bg(palette.surface).track_focus(focus_);
    if (auto const* loading = std::get_if<Loading>(&content_)) {
        auto area = vorn::div().id("page-loading").size_full();
        if (loading->slow) {
            area = std::move(area).child(editor::skeleton::DocumentSkeleton(title_rems, title_line_height));
        }
        return vorn::into_any_element(std::move(root).child(std::move(area)));
    }
    if (auto const* open = draft()) {
        return vorn::into_any_element(std::move(root).child(vorn::AnyView(open->editor)));
    }
    auto const& screen = *std::get<Recovery>(content_).screen;
    auto column = vorn::div().id("recovery-screen").flex().flex_col().gap(vorn::rems(0.5f)).p(vorn::rems(2.0f))
                      .text_color(palette.text)
                      .child(problem_of(screen));
    if (screen.notice) {
        column = std::move(column).child(vorn::div().id("recovery-notice").text_color(palette.text_secondary).child(*screen.notice));
    }
    return vorn::into_any_element(std::move(root).child(std::move(column)));
}

}  // namespace workspace::writing_view
