#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "vorn/base/runtime.h"
#include "vorn/element/element_id.h"

namespace vorn {

// Per-element state is kept under the element's global id and the state's type, so two kinds of
// state of one element never meet.
struct ElementStateKey {
    GlobalElementId id;
    TypeId type;
    friend bool operator==(ElementStateKey const&, ElementStateKey const&) = default;
};

struct ElementStateKeyHash {
    std::size_t operator()(ElementStateKey const& key) const noexcept
    {
        return std::hash<GlobalElementId>()(key.id) ^ (std::hash<TypeId>()(key.type) * 0x9e3779b97f4a7c15ull);
    }
};

// One element's state of one type, boxed without its type. The box holds an optional value: the
// value is taken out while the element works with it and put back into the same box.
class ElementStateBox {
public:
    template <typename S>
    static ElementStateBox make(S state)
    {
        return ElementStateBox(AnyBox::make<std::optional<S>>(std::move(state)));
    }

    // The slot of the value when the box holds state of type `S`.
    template <typename S>
    std::optional<S>* slot()
    {
        return box_.type() == TypeId::of<std::optional<S>>() ? static_cast<std::optional<S>*>(box_.get()) : nullptr;
    }

private:
    explicit ElementStateBox(AnyBox box) : box_(std::move(box)) {}
    AnyBox box_;
};

// The element states one frame holds; a state taken out travels in its map entry.
using ElementStates = std::unordered_map<ElementStateKey, ElementStateBox, ElementStateKeyHash>;

}  // namespace vorn
