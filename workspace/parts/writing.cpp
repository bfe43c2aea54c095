// The page on screen.

#include "workspace/parts/writing.h"

#include <variant>

namespace workspace::parts {

PageOnScreen Writing::page_on_screen(vorn::App& app) const
{
    if (!open_page) {
        return {};
    }
    auto const& view = app.read_entity(open_page->view);
    // A page still loading, recovering or failed to load has nothing of the writer's to save.
    auto const* draft = view.draft();
    return {view.page().id, draft != nullptr && !std::holds_alternative<autosave::Saved>(draft->autosave.status)};
}

}  // namespace workspace::parts
