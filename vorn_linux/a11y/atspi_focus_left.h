#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vorn/a11y/a11y_tree.h"

namespace vorn_linux::atspi {

// What an update removed around the focus (a closed dialog with the button the focus was on, and
// everything else the dialog held): clients can still read it until the focus moves again. A reader
// takes its events in turn and handles the focus's move after the update that removed the node it
// left went out; it asks that node and its ancestors where the focus came from, and it may still
// hold events the window sent before the close about other nodes of the dialog (a status it
// showed). A node it finds gone ("Unknown object", a parent at index -1) spoils what it says. The
// removed branch is kept whole, as it stood, from the highest node of the focus's line that went.
// None of it is in the tree clients walk from the root.
class FocusLeft {
public:
    // What `update` takes away of `line` (the focused node of `before`, then each of its ancestors
    // up to the root) and of the branch it went with; none when the focused node stays in the tree.
    static std::optional<FocusLeft> of(vorn::A11yTree const& before, vorn::A11yTreeUpdate const& update,
                                       std::span<std::uint64_t const> line);

    vorn::A11yNode const* node(std::uint64_t id) const;
    std::optional<std::uint64_t> parent_of(std::uint64_t id) const;
    // Where the node stood among its parent's children.
    std::optional<std::size_t> index_in_parent(std::uint64_t id) const;

private:
    struct Kept {
        std::uint64_t id = 0;
        vorn::A11yNode node;
        std::uint64_t parent = 0;
        std::size_t index = 0;
    };
    Kept const* find(std::uint64_t id) const;

    std::vector<Kept> kept_;
};

}  // namespace vorn_linux::atspi
