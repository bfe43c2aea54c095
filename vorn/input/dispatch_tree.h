#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "vorn/base/callback.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/input/action.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/events.h"
#include "vorn/input/key_context.h"
#include "vorn/input/keymap.h"

namespace vorn {

class App;
class Window;

using DispatchNodeId = std::size_t;
using DispatchPath = boost::container::small_vector<DispatchNodeId, 32>;
using FocusPath = boost::container::small_vector<FocusId, 8>;

// Listeners are shared so a dispatcher can copy a node's list before calling it: a listener may
// then register or drop listeners while the walk goes on.
using KeyListener = std::shared_ptr<Callback<void(EventRef, DispatchPhase, Window&, App&)> const>;
using ModifiersChangedListener = std::shared_ptr<Callback<void(ModifiersChangedEvent const&, Window&, App&)> const>;
using ActionListener = std::shared_ptr<Callback<void(Action const&, DispatchPhase, Window&, App&)> const>;

struct DispatchActionListener {
    TypeId action_type;
    ActionListener listener;
};

// One prepainted element's place in the frame's tree of keyboard and action dispatch.
struct DispatchNode {
    std::optional<DispatchNodeId> parent;
    std::vector<KeyListener> key_listeners;
    std::vector<DispatchActionListener> action_listeners;
    std::vector<ModifiersChangedListener> modifiers_changed_listeners;
    std::optional<KeyContext> key_context;
    std::optional<FocusId> focus;
    std::optional<EntityId> view;
};

// A keystroke that left a pending sequence and must be handled again, with its own bindings.
struct Replay {
    Keystroke keystroke;
    BindingList bindings;
};
using ReplayList = boost::container::small_vector<Replay, 1>;

struct KeyDispatchOutcome {
    std::vector<KeyContext> contexts;
    TypedKeystrokes pending;
    BindingList bindings;
    ReplayList replays;
    // The pending sequence completes a binding while also starting a longer one.
    bool prefix_has_binding = false;
};

// The tree of one frame through which keystrokes, modifier changes and actions travel. Elements
// open one node each while they prepaint and attach contexts and listeners while they paint.
class DispatchTree {
public:
    DispatchTree(std::shared_ptr<KeymapCell> keymap, std::shared_ptr<ActionRegistry const> actions);

    // ---- building ----
    DispatchNodeId push_node();
    void pop_node();
    // Reopens a node recorded at prepaint so that paint-time registrations reach it.
    void set_active_node(DispatchNodeId id);
    void set_key_context(KeyContext context);
    void set_focus_id(FocusId id);
    void set_view_id(EntityId id);
    void on_key_event(KeyListener listener);
    void on_modifiers_changed(ModifiersChangedListener listener);
    void on_action(TypeId action_type, ActionListener listener);
    void clear();
    std::optional<DispatchNodeId> active_node_id() const;
    // Where the nodes of a reused view went, and whether the focused element is among them.
    struct ReusedSubtree {
        DispatchNodeId old_start = 0;
        DispatchNodeId new_start = 0;
        bool contains_focus = false;
    };
    // Copies the nodes [start, end) of `source` (the last frame's tree) under the active node,
    // keeping their shape: node ids inside the range move by the new start minus the old one.
    // With `outside`, a node whose parent lies before the range goes under that parent's new id
    // instead (a stretch of the last frame copied after the stretches before it).
    using NodeMap = std::function<DispatchNodeId(DispatchNodeId)>;
    ReusedSubtree reuse_subtree(DispatchNodeId start, DispatchNodeId end, DispatchTree const& source,
                                std::optional<FocusId> focus, NodeMap const* outside = nullptr);
    // Closes every open node, as the end of a prepaint leaves them.
    void close_nodes();

    // ---- queries ----
    DispatchNode const& node(DispatchNodeId id) const;
    std::size_t len() const { return nodes_.size(); }
    std::optional<DispatchNodeId> focusable_node_id(FocusId id) const;
    // The node the view was last marked on in this frame.
    std::optional<DispatchNodeId> view_node_id(EntityId view) const;
    DispatchPath dispatch_path(DispatchNodeId target) const;
    FocusPath focus_path(FocusId id) const;
    bool focus_contains(FocusId parent, FocusId child) const;
    bool is_action_available(Action const& action, DispatchNodeId target) const;
    // The key contexts along `path`, root first.
    std::vector<KeyContext> context_stack(std::span<DispatchNodeId const> path) const;

    struct BindingsForInput {
        BindingList bindings;
        bool pending = false;
        std::vector<KeyContext> contexts;
    };
    BindingsForInput bindings_for_input(std::span<Keystroke const> input, std::span<DispatchNodeId const> path) const;
    KeyDispatchOutcome dispatch_key(TypedKeystrokes pending, Keystroke const& keystroke,
                                    std::span<DispatchNodeId const> path) const;
    std::pair<TypedKeystrokes, ReplayList> replay_prefix(TypedKeystrokes input,
                                                         std::span<DispatchNodeId const> path) const;
    ReplayList flush_dispatch(TypedKeystrokes input, std::span<DispatchNodeId const> path) const;

    std::shared_ptr<KeymapCell> const& keymap() const { return keymap_; }
    std::shared_ptr<ActionRegistry const> const& actions() const { return actions_; }

private:
    DispatchNode& active_node();

    std::vector<DispatchNodeId> open_nodes_;
    std::vector<KeyContext> open_contexts_;
    std::vector<EntityId> open_views_;
    std::vector<DispatchNode> nodes_;
    std::unordered_map<FocusId, DispatchNodeId> node_by_focus_;
    std::unordered_map<EntityId, DispatchNodeId> node_by_view_;
    std::shared_ptr<KeymapCell> keymap_;
    std::shared_ptr<ActionRegistry const> actions_;
};

}  // namespace vorn
