#include <algorithm>

#include "util/utf8.h"
#include "vorn/window_input/window_input.h"
#include "workspace/parts/parts.h"
#include "workspace/parts/writing_record.h"

// The workspace's side of the writing record: the view made on arrival with what the library
// knows of the project and its pages, and its events followed.
namespace workspace {

void Workspace::show_writing_record(Place::WritingRecord const& place, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const& library = cx.read_entity(views_->library);
    std::string title = "Untitled project";
    if (auto const* projects = library.projects().known()) {
        auto const found = std::ranges::find_if(*projects, [&](library::Project const& p) { return p.id == place.project; });
        if (found != projects->end()) {
            if (std::string_view const trimmed = util::utf8::trim_white_space(found->title); !trimmed.empty()) {
                title = std::string(trimmed);
            }
        }
    }
    // A page the open project's listing does not hold shows the project's record instead.
    std::optional<std::string> page = place.page;
    bool page_missing = false;
    if (page) {
        auto const& open = library.open();
        auto const* pages = open && open->project == place.project ? open->pages.known() : nullptr;
        bool const listed = pages && std::ranges::any_of(*pages, [&](library::Page const& p) { return p.id == *page; });
        if (!listed) {
            page.reset();
            page_missing = true;
        }
    }
    // Back goes to the page of the record shown, or to its project when that is the project's.
    Place const back = page ? Place{Place::Page{place.project, *page}} : Place{Place::Project{place.project}};
    auto view = cx.new_entity<writing_record::WritingRecordView>([&](vorn::Context<writing_record::WritingRecordView>& c) {
        return writing_record::WritingRecordView(session_->connection, place.project, std::move(page), std::move(title), page_missing, c);
    });
    auto subscription = cx.subscribe_in(
        view, window,
        [back](Workspace& w, vorn::Entity<writing_record::WritingRecordView> const&, writing_record::WritingRecordEvent const& event,
               vorn::Window& window, vorn::Context<Workspace>& cx) {
            switch (event) {
            case writing_record::WritingRecordEvent::BackToEditor: w.navigate(back, window, cx); break;
            case writing_record::WritingRecordEvent::SessionEnded: w.end_session(cx); break;
            }
        });
    if (vorn::WindowInput* input = window.input()) {
        input->focus(cx.read_entity(view).focus_handle(), cx);
    }
    record_->shown = parts::WritingRecord::Shown{std::move(view), std::move(subscription)};
}

std::optional<vorn::Entity<writing_record::WritingRecordView>> Workspace::writing_record_view() const
{
    if (!record_->shown) {
        return std::nullopt;
    }
    return record_->shown->view;
}

}  // namespace workspace
