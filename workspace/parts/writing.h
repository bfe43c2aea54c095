#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "workspace/leaving.h"
#include "workspace/library/library.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::parts {

// The open page: its writing view, the pages read around it, and the calls that open it.
struct Writing {
    // The open page's view with the workspace's subscription to its events.
    struct OpenPage {
        vorn::Entity<writing_view::WritingView> view;
        vorn::Subscription subscription;
    };

    // The open page as a leave sees it.
    PageOnScreen page_on_screen(vorn::App& app) const;

    std::optional<OpenPage> open_page;
    std::optional<vorn::Task<void>> read_around_task;
    // A page this window just created, with the service's warnings about it, for its opening.
    std::optional<std::pair<library::PageId, std::vector<util::SharedString>>> created_page;
    std::optional<vorn::Task<void>> open_task;
};

}  // namespace workspace::parts
