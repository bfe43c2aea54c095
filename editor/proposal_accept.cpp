#include "editor/commands/apply_text.h"
#include "editor/editor.h"

namespace editor {

bool Editor::accept_shown_proposal(vorn::Context<Editor>& cx)
{
    if (!proposal || !proposal->acceptable) {
        return false;
    }
    proposal::Proposal const shown = std::move(*proposal);
    auto edit = shown.kind == proposal::Proposal::Paragraphs
                    ? commands::proposal::insert_after_block(document, shown.from, shown.text)
                    : commands::apply_text::apply_proposed_text(document, shown.from,
                                                                shown.kind == proposal::Proposal::Replace ? shown.to
                                                                                                          : shown.from,
                                                                shown.text);
    if (!edit) {
        // The proposal stays shown: the writer can still take it some other way.
        return false;
    }
    proposal.reset();
    apply(std::move(*edit), cx);
    cx.emit(EditorEvent::ProposalAccepted);
    return true;
}

}  // namespace editor
