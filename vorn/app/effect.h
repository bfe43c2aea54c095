#pragma once

#include <functional>
#include <optional>
#include <variant>

#include "vorn/base/callback.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/runtime.h"
#include "vorn/base/window_handle.h"

namespace vorn {

class App;

// One queued reaction to a state change, run by the effect flush when the outermost update ends.
namespace effect {

// The entity's state changed; its observers run.
struct NotifyEntity {
    EntityId emitter;
};
// The entity emitted an event; its subscribers for that event type run.
struct EmitEvent {
    EntityId emitter;
    TypeId event_type;
    AnyBox event;
};
// Every window draws again completely.
struct RefreshAllWindows {};
// A global of this type was set or changed.
struct NotifyGlobal {
    TypeId global_type;
};
// A callback run at its turn.
struct Deferred {
    Callback<void(App&)> callback;
};
// An entity was created, inside the given window when there is one.
struct NewEntity {
    AnyEntity entity;
    TypeId entity_type;
    std::optional<WindowId> window;
};

}  // namespace effect

using Effect = std::variant<effect::NotifyEntity, effect::EmitEvent, effect::RefreshAllWindows, effect::NotifyGlobal,
                            effect::Deferred, effect::NewEntity>;

}  // namespace vorn
