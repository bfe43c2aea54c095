// Inline proposals and held passages: text shown in the page before it is written there, and the
// passage an assist card works on. A refused change rings the bell and answers false.

#include "document/text.h"
#include "editor/commands/apply_text.h"
#include "editor/commands/text.h"
#include "editor/editor.h"
#include "editor/overlay_mapping.h"
#include "editor/proposal_state.h"

namespace editor {

using document::Position;

namespace {

// Applies a command's answer, refusing "nothing" and errors with the bell.
bool apply_answer(Editor& editor, std::expected<std::optional<commands::Edit>, document::ReplaceError> answer,
                  vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (!answer) {
        Editor::refused(answer.error(), window);
        return false;
    }
    if (!*answer) {
        Editor::bell(window);
        return false;
    }
    editor.apply(std::move(**answer), cx);
    return true;
}

}  // namespace

void Editor::set_preview_target(std::optional<document::Range> range, vorn::Context<Editor>& cx)
{
    std::optional<proposal::PreviewTarget> next;
    if (range && range->from < range->to) {
        if (auto text = document::text::text_between(document_, range->from, range->to, "", "")) {
            next = proposal::PreviewTarget{range->from, range->to, std::move(*text)};
        }
    }
    if (proposals_->set_preview_target(std::move(next))) {
        cx.notify();
    }
}

void Editor::hold_passage(Position from, Position to,
                          std::shared_ptr<std::function<vorn::AnyElement(vorn::Window&, vorn::App&)>> card,
                          vorn::Context<Editor>& cx)
{
    proposals_->hold(passage::Passage{from, to, std::move(card), std::make_shared<std::optional<vorn::Instant>>()});
    place_caret(to, cx);
    cx.notify();
}

void Editor::release_passage(vorn::Context<Editor>& cx)
{
    if (proposals_->release()) {
        cx.notify();
    }
}

bool Editor::replace_passage(std::string_view text, vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (!passage()) {
        return false;
    }
    auto answer = commands::apply_text::apply_text(document_, passage()->from, passage()->to, text);
    if (!answer || !*answer) {
        return apply_answer(*this, std::move(answer), window, cx);
    }
    // The passage stays held over what replaced it. Mapped as other overlays are, a passage
    // replaced whole would shrink to nothing and be let go, so its ends take in the new text.
    std::vector<document::Step> const steps = (**answer).transaction.steps();
    Position const from = mapping::map(steps, passage()->from, mapping::Rule::End);
    Position const to = mapping::map(steps, passage()->to, mapping::Rule::Start);
    passage::Passage held = *passage();
    apply(std::move(**answer), cx);
    if (from < to) {
        held.from = from;
        held.to = to;
        proposals_->hold(std::move(held));
    }
    return true;
}

bool Editor::replace_range(Position from, Position to, std::string_view text, vorn::Window& window,
                           vorn::Context<Editor>& cx)
{
    return apply_answer(*this, commands::apply_text::apply_text(document_, from, to, text), window, cx);
}

bool Editor::apply_proposal(Position from, Position to, std::string_view text, vorn::Window& window,
                            vorn::Context<Editor>& cx)
{
    if (text.empty()) {
        bell(window);
        return false;
    }
    return apply_answer(*this, commands::applies(commands::apply_text::apply_proposed_text(document_, from, to, text)),
                        window, cx);
}

void Editor::show_proposal(proposal::Proposal shown, vorn::Context<Editor>& cx)
{
    proposals_->show(std::move(shown));
    cx.notify();
}

bool Editor::accept_proposal(vorn::Window& window, vorn::Context<Editor>& cx)
{
    // The proposal is gone whatever follows: one that cannot be written is not shown again.
    std::optional<proposal::Proposal> const taken = proposals_->take_proposal();
    if (!taken) {
        return false;
    }
    proposal::Proposal const& shown = *taken;
    cx.notify();
    if (shown.text.empty()) {
        return false;
    }
    commands::MaybeEdit answer = std::optional<commands::Edit>{};
    switch (shown.kind) {
    case proposal::Proposal::Insert: {
        auto const marks = commands::proposal::text_style_around(document_, shown.from, shown.from);
        answer = commands::applies(commands::insert_text(document_, shown.from, shown.from, shown.text, marks));
        if (answer && *answer) {
            (*answer)->history_kind = commands::HistoryKind::Standalone;
        }
        break;
    }
    case proposal::Proposal::Replace:
        answer = commands::proposal::replace_range(document_, shown.from, shown.to, shown.text);
        break;
    default:
        answer = commands::applies(commands::proposal::insert_after_block(document_, shown.from, shown.text));
        break;
    }
    if (!answer) {
        refused(answer.error(), window);
        return false;
    }
    if (!*answer) {
        bell(window);
        return false;
    }
    std::vector<document::Range> inked;
    if (shown.fresh_ink) {
        inked = (*answer)->transaction.changed_ranges();
    }
    apply(std::move(**answer), cx);
    mark_fresh_ink(std::move(inked), cx);
    cx.emit(EditorEvent::ProposalAccepted);
    return true;
}

bool Editor::accept_shown_proposal(vorn::Window& window, vorn::Context<Editor>& cx)
{
    if (!proposal() || !proposal()->acceptable || proposal()->text.empty()) {
        return false;
    }
    return accept_proposal(window, cx);
}

void Editor::emphasize_proposal(bool on, vorn::Context<Editor>& cx)
{
    if (proposals_->emphasize(on, cx->background_executor().now())) {
        cx.notify();
    }
}

void Editor::withdraw_proposal(vorn::Context<Editor>& cx)
{
    if (proposals_->withdraw()) {
        cx.notify();
    }
}

}  // namespace editor
