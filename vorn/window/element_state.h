#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vorn/app/any_box.h"
#include "vorn/app/type_id.h"
#include "vorn/element/element_id.h"

namespace vorn {

// Which state of which element: the element's global id and the state's type.
struct ElementStateKey {
    GlobalElementId id;
    TypeId type;
    friend bool operator==(ElementStateKey const&, ElementStateKey const&) = default;
};

struct ElementStateKeyHash {
    std::size_t operator()(ElementStateKey const& key) const noexcept
    {
        return std::hash<GlobalElementId>{}(key.id) ^ (std::hash<TypeId>{}(key.type) * 0x9e3779b97f4a7c15ull);
    }
};

// The per-element state a window keeps from one frame to the next. A frame takes each state it
// uses out of the frame being built or, on first use in that frame, out of the rendered one, and
// puts it back into the frame being built; when the frame is finished the states nobody used are
// dropped with the old rendered frame.
class ElementStateStore {
public:
    // Takes the key's state out; none on first use. Taking a key already out (a nested use of
    // the same state) stops the program.
    std::optional<AnyBox> take(ElementStateKey const& key);
    void insert(ElementStateKey key, AnyBox state);
    // Ends the frame being built: it becomes the rendered one, and a new frame starts empty.
    void finish_frame();

private:
    using Table = std::unordered_map<ElementStateKey, AnyBox, ElementStateKeyHash>;
    Table rendered_;
    Table next_;
    std::unordered_set<ElementStateKey, ElementStateKeyHash> taken_;
};

}  // namespace vorn
