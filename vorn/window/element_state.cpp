// Taking and putting back a window's per-element state, and its misuse stops.

#include "util/fatal.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"

namespace vorn {

namespace detail {

void element_state_type_mismatch(std::string_view type_name)
{
    util::fatal(fmt::format("invalid element state type for id, requested \"{}\"", type_name));
}

void reentrant_element_state()
{
    util::fatal("reentrant call to with_element_state for the same state type and element id");
}

void missing_element_state()
{
    util::fatal("you must return some state when you pass some element id");
}

}  // namespace detail

// Extracting removes the entry from its frame, so the caller must put it back. The key is recorded
// even when nothing is found.
ElementStates::node_type Window::take_element_state(ElementStateKey const& key)
{
    next_frame_->accessed_element_states.push_back(key);
    // The frame being built comes first: a second use of a key within one frame must get the state
    // the first use put back.
    for (Frame* frame : {next_frame_.get(), rendered_frame_.get()}) {
        if (auto found = frame->element_states.extract(key)) {
            return found;
        }
    }
    return {};
}

void Window::insert_element_state(ElementStates::node_type entry)
{
    auto inserted = next_frame_->element_states.insert(std::move(entry));
    // When the key is already present, insert hands the node back unused, and its value replaces
    // the one held there.
    if (!inserted.inserted) {
        inserted.position->second = std::move(inserted.node.mapped());
    }
}

void Window::insert_element_state(ElementStateKey key, ElementStateBox state)
{
    next_frame_->element_states.insert_or_assign(std::move(key), std::move(state));
}

}  // namespace vorn
