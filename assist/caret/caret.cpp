// The continuation at the caret: opening, its place, the editor's events and its steps.

#include "assist/caret/caret.h"

#include "assist/caret/plan.h"
#include "assist/host/host_request.h"
#include "editor/proposal.h"
#include "editor/tools.h"
#include "ui/focus_events.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/window/window.h"

namespace assist::caret {

// Controls the continuation for one editor: attach builds the controller, subscribes it to the
// editor and installs the callback that draws it. Editor changes pass through check_place, which
// caches whether the caret's place is blocked, and can_open reads that cache. Editor events settle
// the finished run, recording it on acceptance and dropping it on dismissal or withdrawal. Row
// selection and pointer hover meet in follow_emphasis, which passes one flag to the editor. The
// editor is held weakly, so methods that need it upgrade the handle first and do without it when
// it is gone.
VevuzUvorad::VevuzUvorad(Assistant assistant, vorn::WeakEntity<editor::Editor> editor, vorn::FocusHandle focus, actions::ActionKeys keys)
    : assistant_(std::move(assistant)), focus_(std::move(focus)), keys_(std::move(keys)), editor_(std::move(editor))
{
}

vorn::WeakEntity<VevuzUvorad> VevuzUvorad::attach(vorn::Entity<editor::Editor> const& editor, Assistant assistant, vorn::Window& window, vorn::App& app)
{
    auto controller = app.new_entity<VevuzUvorad>([&](vorn::Context<VevuzUvorad>& cx) {
        // The host handle is copied here because assistant is moved into the controller before the
        // settings request is emitted.
        auto host = assistant.host;
        actions::ActionKeys keys{cx.focus_handle(), std::nullopt};
        keys.blurred = ui::focus_events::after_blur(keys.focus, window, cx, [](VevuzUvorad& self, vorn::Window&, vorn::Context<VevuzUvorad>& cx) {
            // The rows lose their highlight; the list (main or revision) stays as it was.
            self.selected_ = rows::none;
            self.follow_emphasis(cx);
            cx.notify();
        });
        VevuzUvorad made(std::move(assistant), editor.downgrade(), cx.focus_handle(), std::move(keys));
        made.editor_events_ = cx.subscribe_in(editor, window,
                                              [](VevuzUvorad& self, vorn::Entity<editor::Editor> const&, editor::EditorEvent const& event,
                                                 vorn::Window&, vorn::Context<VevuzUvorad>& cx) { self.editor_event(event, cx); });
        made.editor_changes_ = cx.observe(editor, [](VevuzUvorad& self, vorn::Entity<editor::Editor> const& editor, vorn::Context<VevuzUvorad>& cx) {
            self.check_place(cx.read_entity(editor), cx);
        });
        host.update(cx, [](host::AssistHost&, vorn::Context<host::AssistHost>& hcx) { hcx.emit(host::HostRequest{host::requests::RefreshSettings{}}); });
        return made;
    });
    auto weak = controller.downgrade();
    auto focus = app.read_entity(controller).focus_;
    // The callback captures the strong handle and is handed to the editor, which keeps the
    // controller alive after this function returns. A strong handle back to the editor would close
    // an ownership cycle.
    auto render = std::make_shared<std::function<vorn::AnyElement(editor::caret_tools::CaretSpot, vorn::Window&, vorn::App&)>>(
        [controller](editor::caret_tools::CaretSpot spot, vorn::Window& window, vorn::App& app) {
            return controller.update(app, [&](VevuzUvorad& self, vorn::Context<VevuzUvorad>& cx) { return self.render_at(spot, window, cx); });
        });
    editor.update(app, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.set_caret_tools(editor::caret_tools::CaretTools{std::move(render), std::move(focus)}, cx);
        cx.notify();
    });
    // The first check need not wait for the editor's next change.
    controller.update(app, [&](VevuzUvorad& self, vorn::Context<VevuzUvorad>& cx) { self.check_place(editor.read(app), cx); });
    return weak;
}

void VevuzUvorad::check_place(editor::Editor const& editor, vorn::Context<VevuzUvorad>& cx)
{
    auto const selection = editor.selection();
    // A range selection leaves the last verdict as it was, so can_open keeps answering from the
    // caret last examined.
    if (!selection.empty()) {
        return;
    }
    document::Node const& root = editor.document().root();
    document::Position const p = selection.head;
    // The same position is not enough, since an edit elsewhere can change the surroundings.
    // Identity of the root is tried first, and the comparison by value runs only when the pointers
    // differ.
    if (place_check_.blocked && p == place_check_.caret && place_check_.root &&
        (place_check_.root->get() == root.get() || *place_check_.root == root)) {
        return;
    }
    bool const blocked = analysis::interrupts(analysis::Reader(root), p);
    bool const first = !place_check_.blocked.has_value();
    // An unset optional differs from both true and false, so the first check counts as a change
    // too. Both flags must be read before place_check_ is overwritten.
    bool const changed = place_check_.blocked != blocked;
    place_check_ = PlaceCheck{root, p, blocked};
    if (first || changed) {
        cx.notify();
    }
}

void VevuzUvorad::editor_event(editor::EditorEvent event, vorn::Context<VevuzUvorad>& cx)
{
    switch (event) {
    case editor::EditorEvent::ProposalAccepted:
        // Only a run that reached its final text is recorded. Moving it out and resetting the
        // field first means that one finished run cannot be recorded twice.
        if (finished_) {
            Finished accepted = std::move(*finished_);
            finished_.reset();
            util::SharedString const model = cx.read_entity(assistant_.host).writing_model;
            std::optional<std::string> writer;
            // An empty model name is passed on as no writer, not as an empty string.
            if (!model.view().empty()) {
                writer = std::string(model.view());
            }
            assistant_.record(host::AppliedKind::Continuation, std::move(writer), std::move(accepted.text), std::string(), cx);
        }
        revising_ = false;
        cx.notify();
        break;
    case editor::EditorEvent::ProposalDismissed:
    case editor::EditorEvent::ProposalWithdrawn:
        // The generation goes as well as the finished text, so streaming() is false from here on.
        finished_.reset();
        generation_.reset();
        revising_ = false;
        cx.notify();
        break;
    default:
        break;
    }
}

bool VevuzUvorad::can_open(vorn::App const& app) const
{
    // A place not yet examined counts as open. With the editor gone, this verdict alone decides;
    // otherwise a proposal already in the page also prevents opening.
    bool const blocked = place_check_.blocked.value_or(false);
    auto const editor = editor_.upgrade();
    if (!editor) {
        return !blocked;
    }
    return !editor->read(app).proposal() && !blocked;
}

void VevuzUvorad::step(bool forward, vorn::Context<VevuzUvorad>& cx)
{
    // The rows are computed afresh for each step, so a selection made in an earlier list may no
    // longer be among them. It is then treated like no selection: forward enters at the first row,
    // backward at the last.
    auto const shown = rows();
    auto const at = std::ranges::find(shown, selected_);
    if (shown.empty()) {
        selected_ = rows::none;
    } else if (selected_ == rows::none || at == shown.end()) {
        selected_ = forward ? shown.front() : shown.back();
    } else {
        std::size_t const i = static_cast<std::size_t>(at - shown.begin());
        std::size_t const n = shown.size();
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with
        // three rows, back from 0 gives (0 + 3 - 1) % 3 = 2.
        selected_ = shown[forward ? (i + 1) % n : (i + n - 1) % n];
    }
    follow_emphasis(cx);
    cx.notify();
}

void VevuzUvorad::follow_emphasis(vorn::Context<VevuzUvorad>& cx)
{
    // Either source is enough, so moving the pointer off the accept row keeps the emphasis while
    // that row is still selected.
    bool const on = accept_hovered_ || selected_ == rows::accept;
    if (auto const editor = editor_.upgrade()) {
        editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.emphasize_proposal(on, ecx); });
    }
}

void VevuzUvorad::set_accept_hovered(bool hovered, vorn::Context<VevuzUvorad>& cx)
{
    accept_hovered_ = hovered;
    follow_emphasis(cx);
}

void VevuzUvorad::withdraw(vorn::Context<VevuzUvorad>& cx)
{
    // The controller's state is cleared here and not left to the ProposalWithdrawn event, so it is
    // also cleared when the editor is gone.
    generation_.reset();
    finished_.reset();
    revising_ = false;
    if (auto const editor = editor_.upgrade()) {
        editor->update(cx, [](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.withdraw_proposal(ecx); });
    }
    cx.notify();
}

void VevuzUvorad::open_voice_settings(vorn::Context<VevuzUvorad>& cx)
{
    assistant_.host.update(cx, [](host::AssistHost&, vorn::Context<host::AssistHost>& hcx) {
        hcx.emit(host::HostRequest{host::requests::OpenVoiceSettings{}});
    });
}

void VevuzUvorad::accept(vorn::Window& window, vorn::Context<VevuzUvorad>& cx)
{
    // finished_ is left in place on purpose: editor_event needs its text when the editor reports
    // ProposalAccepted, and clearing it here would lose the record.
    if (auto const editor = editor_.upgrade()) {
        editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
            e.accept_proposal(window, ecx);
            // The window may have no input, in which case the proposal is still accepted and only
            // the focus stays where it was.
            if (auto* input = window.input()) {
                input->focus(e.focus_handle(), ecx);
            }
        });
    }
}

}  // namespace assist::caret
