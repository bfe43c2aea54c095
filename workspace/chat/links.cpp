// The chat panel's links, taken from the parts the workspace makes it with.
#include "workspace/chat/links.h"

#include "workspace/chat/panel_parts.h"

namespace workspace::chat {

// Takes the parts to pieces, moving each into the member that owns it, with the connection and
// channel on the heap; subscriptions are added afterwards through keep.
Links::Links(vorn::FocusHandle focus, PanelParts parts, vorn::Entity<composer::Composer> composer,
             vorn::Entity<markdown::images::AnswerImages> images)
    : focus_(std::move(focus)),
      connection_(std::make_unique<connection::Connection>(std::move(parts.connection))),
      realtime_(std::make_unique<realtime::Realtime>(std::move(parts.realtime))),
      project_id_(std::move(parts.project_id)),
      page_(std::move(parts.page)),
      page_number_(parts.page_number),
      composer_(std::move(composer)),
      ratings_(std::move(parts.ratings)),
      images_(std::move(images))
{
}

// A moved-from object holds null connection and channel pointers, so those two accessors must not
// be called on it.
Links::Links(Links&&) noexcept = default;
Links& Links::operator=(Links&&) noexcept = default;
// Defined here because unique_ptr needs the complete types to delete them.
Links::~Links() = default;

void Links::keep(vorn::Subscription subscription)
{
    subscriptions_.push_back(std::move(subscription));
}

}  // namespace workspace::chat
