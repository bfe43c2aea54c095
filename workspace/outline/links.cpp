// The outline's links, taken from the parts the workspace makes it with.
#include "workspace/outline/links.h"

#include "workspace/outline/outline_parts.h"

namespace workspace::outline {

// Moves the parts in, with a null pointer for an absent realtime channel; later changes come
// through show_page, which reports them, and keep, which only adds.
Links::Links(vorn::FocusHandle focus, OutlineParts parts)
    : focus_(std::move(focus)),
      connection_(std::make_unique<connection::Connection>(std::move(parts.connection))),
      realtime_(parts.realtime ? std::make_unique<realtime::Realtime>(std::move(*parts.realtime)) : nullptr),
      store_(std::make_unique<local::LocalStore>(std::move(parts.store))),
      project_id_(std::move(parts.project_id)),
      library_(std::move(parts.library)),
      writing_settings_(std::move(parts.writing_settings))
{
}

// Defaulted here because destroying the unique_ptr members needs complete types, which the header
// only forward-declares.
Links::Links(Links&&) noexcept = default;
Links& Links::operator=(Links&&) noexcept = default;
Links::~Links() = default;

bool Links::show_page(std::optional<std::pair<std::string, std::uint64_t>> page)
{
    // The whole pair is compared, so the same page going from 120 to 121 words counts as a change.
    if (open_page_ == page) {
        return false;
    }
    open_page_ = std::move(page);
    return true;
}

void Links::keep(vorn::Subscription subscription)
{
    subscriptions_.push_back(std::move(subscription));
}

}  // namespace workspace::outline
