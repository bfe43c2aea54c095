// What the canvas is made with and keeps to its end.

#include "workspace/canvas/links.h"

#include <utility>

#include "ui/anchors.h"
#include "workspace/canvas/chat.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"

namespace workspace::canvas {

// The connection and store move to the heap, so their accessors dereference pointers that stay set
// until this object is moved from.
Links::Links(api::projects::ProjectId project_id, connection::Connection connection, local::LocalStore store, vorn::FocusHandle focus,
             vorn::Entity<chat::CanvasChat> chat)
    : project_id_(std::move(project_id)),
      connection_(std::make_unique<connection::Connection>(std::move(connection))),
      store_(std::make_unique<local::LocalStore>(std::move(store))),
      focus_(std::move(focus)),
      chat_(std::move(chat)),
      anchors_(std::make_unique<ui::anchors::Anchors>())
{
}

// Defaulted here because destroying the unique_ptr members needs complete types, which the header
// only forward-declares.
Links::Links(Links&&) noexcept = default;
Links& Links::operator=(Links&&) noexcept = default;
Links::~Links() = default;

// Takes ownership: the subscription is held until this object is destroyed or another is
// move-assigned over it.
void Links::keep(vorn::Subscription subscription)
{
    subscriptions_.push_back(std::move(subscription));
}

}  // namespace workspace::canvas
