// The workspace opens the page options when the open page's options button asks.

#include <chrono>

#include "ui/popup_opening.h"
#include "vorn/window_input/window_input.h"
#include "workspace/page_options/page_options.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

// Where the menu arrives from: a little smaller and lower, growing out of the button's corner.
constexpr ui::motion::Pose options_entrance{0.0f, 0.95f, 2.0f, ui::motion::Origin::TopRight};

std::uint64_t words_of(writing_view::WritingView const& view, vorn::App& app)
{
    auto const* draft = view.draft();
    if (draft == nullptr) {
        return 0;
    }
    // The blocks keep their own counts.
    auto const& blocks = app.read_entity(draft->editor).blocks();
    std::uint64_t words = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        words += blocks[i].words;
    }
    return words;
}

}  // namespace

void Workspace::open_page_options(vorn::Bounds<vorn::Pixels> button, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (!writing_->open_page) {
        return;
    }
    auto const& view = cx.read_entity(writing_->open_page->view);
    api::pages::Page const& page = view.page();
    // The page's own time in the listing: the project's would date an edit of another page.
    util::DateTime edited_at{std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())};
    if (auto listed = views_->listed_page(Place::Page{page.project_id, page.id}, cx)) {
        edited_at = listed->updated_at;
    }
    // The menu's "Share" opens on this project's link: another project's is dropped, this one's read.
    cx.update_entity(*panels_->sharing, [&](sharing::Sharing& sharing, vorn::Context<sharing::Sharing>& c) { sharing.follow(page.project_id, c); });
    // Its Import and Export are refused while nothing is known of the service's transfers, so the
    // answer is asked for now, as the other menus offering them do, and is in before either is chosen.
    static_cast<void>(transfers_lock(cx));
    auto const placement = ui::menu_slot::Placement::below_end(button);
    // The menu gives the focus back to the options button that opened it (a control inside the
    // workspace, so the chosen row's action still travels up to it): what the row opens, the
    // Export dialog, then gives the focus back there too, not to the workspace as a whole.
    vorn::FocusHandle return_focus = focus_handle_;
    if (vorn::WindowInput* input = window.input(); input && input->contains_focused(focus_handle_.id(), cx)) {
        return_focus = input->focused(cx).value_or(focus_handle_);
    }
    page_options::Opening opening{page.project_id,
                                  page.id,
                                  edited_at,
                                  cx.read_entity(session_->account).name().value_or("Account"),
                                  words_of(view, cx),
                                  minimal_mode,
                                  std::move(return_focus),
                                  panels_->anchors,
                                  placement};
    std::uint64_t const before = panels_->menu_slot.generation;
    open_popup(menus::MenuOwner::PageOptions{}, placement, options_entrance,
               [&](vorn::Window&, vorn::Context<Workspace>& cx) {
                   return cx.new_entity<page_options::PageOptions>(
                       [&](vorn::Context<page_options::PageOptions>& c) { return page_options::PageOptions(std::move(opening), c); });
               },
               window, cx);
    // A press on the button that just closed the menu does not open it again.
    if (panels_->menu_slot.generation != before) {
        show_options_open(true, cx);
    }
}

}  // namespace workspace
