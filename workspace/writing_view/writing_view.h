#pragma once

#include <optional>

#include "api/pages.h"
#include "collab/session/session.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/page_contents/found.h"
#include "workspace/writing_view/event.h"

namespace vorn {
class Window;
}

// The view the workspace shows for the open page: the editor with its title and header, or the
// recovery screen when the page cannot be opened safely. It emits `WritingEvent`s.
namespace workspace::writing_view {

// What the workspace hands the view of the page it opens.
struct OpenPage {
    api::pages::Page page;
    // The first item of the breadcrumb above the page.
    util::SharedString project_title;
    connection::Connection connection;
    local::PageBackup backup;
    // When present, every editing state that opens joins the page's live room.
    std::optional<collab::session::Session> session;
};

class WritingView {
public:
    // Built inside the creation of its entity, in the window it shows in; the page opens with
    // `open_found` next.
    static WritingView create(OpenPage open, vorn::Window& window, vorn::Context<WritingView>& cx);

    api::pages::Page const& page() const { return page_; }
    util::SharedString const& shown_title() const { return shown_title_; }
    vorn::FocusHandle const& focus_handle() const { return focus_; }

private:
    WritingView(OpenPage open, vorn::FocusHandle focus, std::optional<vorn::FocusId> opener_focus);

    local::PageBackup backup_;
    connection::Connection connection_;
    api::pages::Page page_;
    util::SharedString project_title_;
    util::SharedString shown_title_;
    std::optional<collab::session::Session> session_;
    vorn::FocusHandle focus_;
    // What was focused when the page was asked for: the view may still move the focus from it.
    std::optional<vorn::FocusId> opener_focus_;
};

}  // namespace workspace::writing_view
