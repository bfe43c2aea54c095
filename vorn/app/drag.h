#pragma once

#include <memory>
#include <optional>

#include "vorn/base/callback.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"
#include "vorn/style/cursor_style.h"

namespace vorn {

class App;
class AnyView;
class Window;
struct ExternalDragPayload;

// A drag in progress inside the application: the dragged value (shared, with its type) and where
// the pointer holds it. The input and element layers carry its preview and cursor with it.
struct AnyDrag {
    std::shared_ptr<void> value;
    TypeId value_type = TypeId::of<void>();
    Point<Pixels> cursor_offset;
    // The view the window draws under the pointer while the drag lasts; none draws nothing.
    std::shared_ptr<AnyView const> view;
    // Builds what the platform gets when the drag leaves the window; used at most once.
    using PayloadBuilder = Callback<std::optional<ExternalDragPayload>(Window&, App&)>;
    std::shared_ptr<PayloadBuilder> payload_builder;
    std::optional<CursorStyle> cursor_style;

    template <typename V>
    static AnyDrag of(std::shared_ptr<V> value, Point<Pixels> cursor_offset = {})
    {
        return AnyDrag{std::move(value), TypeId::of<V>(), cursor_offset, nullptr, nullptr, std::nullopt};
    }
    template <typename V>
    V* value_as() const
    {
        return value_type == TypeId::of<V>() ? static_cast<V*>(value.get()) : nullptr;
    }
};

// The drag handed to the platform's drag operation: the window it came from, and the drag while
// the platform holds it (absent once it was taken back into the application).
struct PlatformDrag {
    WindowId window;
    std::optional<AnyDrag> drag;
};

}  // namespace vorn
