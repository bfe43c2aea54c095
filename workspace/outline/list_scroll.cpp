// The scene list's scroll: which row it last brought into view, and the frame that follows.
#include "workspace/outline/list_scroll.h"

#include "vorn/elements/measured_list.h"
#include "vorn/elements/scroll_handle.h"

namespace workspace::outline {

ListScroll::ListScroll()
    : scroll_(std::make_unique<vorn::ScrollHandle>()), rows_(std::make_unique<vorn::MeasuredRows>(vorn::px(120.0f)))
{
}
ListScroll::ListScroll(ListScroll&&) noexcept = default;
ListScroll& ListScroll::operator=(ListScroll&&) noexcept = default;
ListScroll::~ListScroll() = default;

bool ListScroll::bring_in(std::size_t row, scenes::SceneKey const& key)
{
    if (revealed_ == key) {
        return false;
    }
    rows_->reveal(row);
    revealed_ = key;
    settling_ = true;
    return true;
}

void ListScroll::rekey(scenes::SceneKey const& local, scenes::SceneKey const& saved)
{
    if (revealed_ == local) {
        revealed_ = saved;
    }
}

}  // namespace workspace::outline
