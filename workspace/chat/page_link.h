#pragma once

#include <string>

#include "vorn/app/app.h"

namespace workspace::writing_view {
class WritingView;
}

namespace workspace::chat {

// The page beside the chat.
struct PageLink {
    std::string page_id;
    vorn::WeakEntity<writing_view::WritingView> writing_view;
};

}  // namespace workspace::chat
