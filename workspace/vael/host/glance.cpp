// The look a walkthrough takes at the workspace's window.

#include "api/vael/context_builder.h"
#include "editor/editor.h"
#include "ui/vael_target.h"
#include "companion/guidance/glance.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

// Stops at the first text: a written page answers at its first paragraph.
bool page_has_text(document::Node const& node)
{
    // Only emptiness is tested, so a text node holding a single space counts as text.
    if (node->is_text()) {
        return !node->text().empty();
    }
    // Goes depth first through the children; a node that is not text and has no children adds
    // nothing, so a page of empty paragraphs is reported as empty.
    for (std::size_t i = 0; i < node->child_count(); ++i) {
        if (page_has_text(node->child(i))) {
            return true;
        }
    }
    return false;
}

}  // namespace

vael::guidance::instructions::Glance Workspace::vael_glance(vorn::Window const& window, vorn::App const& app) const
{
    vael::guidance::instructions::Glance glance;
    std::vector<api::vael::context::DrawnTarget> drawn;
    for (auto const& target : ui::vael_target::VaelTargets::last(window, app)) {
        std::optional<std::string_view> label;
        if (target.label) {
            label = std::string_view(*target.label);
        }
        drawn.push_back({target.id, label});
    }
    glance.targets = api::vael::context::observed(drawn);
    // With no open page, page_empty and selected keep the defaults Glance gives them.
    if (auto editor = vael_editor(app)) {
        auto const& e = editor->read(app);
        glance.page_empty = !page_has_text(e.document().root());
        // Compared for difference only, so direction does not matter: 5 to 9 and 9 to 5 are
        // selections, 5 to 5 is a caret.
        glance.selected = e.selection().anchor != e.selection().head;
    }
    return glance;
}

}  // namespace workspace
