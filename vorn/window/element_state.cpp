#include "vorn/window/element_state.h"

#include "util/fatal.h"

namespace vorn {

std::optional<AnyBox> ElementStateStore::take(ElementStateKey const& key)
{
    if (!taken_.insert(key).second) {
        util::fatal("reentrant call to with_element_state for the same state type and element id");
    }
    for (Table* table : {&next_, &rendered_}) {
        if (auto found = table->find(key); found != table->end()) {
            AnyBox state = std::move(found->second);
            table->erase(found);
            return state;
        }
    }
    return std::nullopt;
}

void ElementStateStore::insert(ElementStateKey key, AnyBox state)
{
    taken_.erase(key);
    next_.insert_or_assign(std::move(key), std::move(state));
}

void ElementStateStore::finish_frame()
{
    rendered_ = std::exchange(next_, {});
    taken_.clear();
}

}  // namespace vorn
