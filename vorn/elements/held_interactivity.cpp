// Taking and returning the pooled block that holds an element's interactivity.

#include <new>
#include <type_traits>

#include "vorn/elements/div_interactivity.h"
#include "vorn/element/element_blocks.h"

namespace vorn {

static_assert(std::is_nothrow_default_constructible_v<Interactivity>);

Interactivity const& HeldInteractivity::empty()
{
    static Interactivity const none;
    return none;
}

Interactivity* HeldInteractivity::acquire()
{
    // Default-initialised: every member has its own initialiser, so the block is not zeroed first.
    return new (element_blocks::take(sizeof(Interactivity))) Interactivity;
}

void HeldInteractivity::release(Interactivity* value) noexcept
{
    if (value) {
        value->~Interactivity();
        element_blocks::give(value, sizeof(Interactivity));
    }
}

}  // namespace vorn
