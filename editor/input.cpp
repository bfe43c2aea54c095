// The editor as the platform's text input sees it.

#include "editor/input.h"

#include "editor/editor.h"
#include "editor/frame.h"
#include "editor/input_rules.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"

namespace editor {

using document::Position;

namespace {

// Answers the platform's text input by running a function on the editor through a weak handle,
// with an empty result once the editor is gone. Queries read the document, the selection or the
// frame; edits first settle their target here and then insert the text. The target is the range
// the platform names, else the composition in progress, else the selection. Plain insertion goes
// on to look for a Markdown shortcut, while composed text is marked instead.
document::Range chosen(Editor const& e, std::optional<vorn::Utf16Range> range)
{
    if (range) {
        document::Range r = Editor::whole_characters(e.document(), range->start, range->end);
        return {e.blocks().nearest_text_position(r.from), e.blocks().nearest_text_position(r.to)};
    }
    if (e.marked_range()) {
        return *e.marked_range();
    }
    // Anchor and head keep their direction, so the result can run backwards; the composition code
    // takes the smaller end as its start.
    return {e.selection().anchor, e.selection().head};
}

// The editor's answer, or the empty one when the editor is gone.
template <typename F>
auto answer(vorn::WeakEntity<Editor> const& editor, vorn::App& app, F&& f)
{
    using R = std::invoke_result_t<F, Editor&, vorn::Context<Editor>&>;
    auto result = editor.update(app, std::forward<F>(f));
    if (!result) {
        // An empty optional for the queries, 0 for the edits. The edits return that 0 because a
        // value is moved out of the result below, which void could not give.
        return R{};
    }
    return R(std::move(*result));
}

class EditorInput final : public vorn::InputHandler {
public:
    explicit EditorInput(vorn::WeakEntity<Editor> editor) : editor_(std::move(editor)) {}

    std::optional<vorn::Utf16Selection> selected_text_range(bool, vorn::Window&, vorn::App& app) override
    {
        return answer(editor_, app, [](Editor& e, vorn::Context<Editor>&) {
            auto const [a, h] = std::pair(e.selection().anchor, e.selection().head);
            // The range is ordered and the flag carries the direction: anchor 9 and head 4 give 4
            // to 9 with true, and a bare caret gives false.
            return std::optional(vorn::Utf16Selection{{std::min(a, h), std::max(a, h)}, h < a});
        });
    }

    std::optional<vorn::Utf16Range> marked_text_range(vorn::Window&, vorn::App& app) override
    {
        return answer(editor_, app, [](Editor& e, vorn::Context<Editor>&) -> std::optional<vorn::Utf16Range> {
            if (!e.marked_range()) {
                return std::nullopt;
            }
            return vorn::Utf16Range{e.marked_range()->from, e.marked_range()->to};
        });
    }

    std::optional<std::string> text_for_range(vorn::Utf16Range range, std::optional<vorn::Utf16Range>& actual,
                                              vorn::Window&, vorn::App& app) override
    {
        return answer(editor_, app, [&](Editor& e, vorn::Context<Editor>&) -> std::optional<std::string> {
            document::Range const r = Editor::whole_characters(e.document(), range.start, range.end);
            auto text = e.document().input_text(r.from, r.to);
            if (!text) {
                util::log::error("editor::input", "reading text for input failed: {}", text.error().message());
                return std::nullopt;
            }
            // The range read can differ from the one asked for, so it is reported back; on a
            // failed read `actual` keeps what it held.
            actual = vorn::Utf16Range{r.from, r.to};
            return std::move(*text);
        });
    }

    void replace_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text, vorn::Window& window,
                               vorn::App& app) override
    {
        answer(editor_, app, [&](Editor& e, vorn::Context<Editor>& cx) {
            e.touch();
            document::Range const r = chosen(e, range);
            if (!e.insert(r.from, r.to, text, window, cx)) {
                return 0;
            }
            auto rule = input_rules::rule_at(e.document(), e.selection().head);
            if (!rule) {
                util::log::debug("editor::input_rules", "a Markdown shortcut does not apply here: {}", rule.error());
            } else if (*rule) {
                // The shortcut is a second edit, made on the document the insertion left and
                // marked Standalone for the history, rather than a part of the insertion.
                e.apply(std::move(**rule), cx);
                e.note_input_rule();
            }
            return 0;
        });
    }

    void replace_and_mark_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text,
                                        std::optional<vorn::Utf16Range> selected, vorn::Window& window,
                                        vorn::App& app) override
    {
        answer(editor_, app, [&](Editor& e, vorn::Context<Editor>& cx) {
            e.touch();
            document::Range const r = chosen(e, range);
            if (!e.insert(r.from, r.to, text, window, cx)) {
                return 0;
            }
            // The new text starts here whichever way the chosen range ran; the offsets below count
            // from this position.
            Position const s = std::min(r.from, r.to);
            // The caret the input method puts inside its composition is a move like any other;
            // the composition is marked after it, since a move ends the one before.
            if (selected) {
                e.select(s + selected->start, s + selected->end, cx);
            }
            // Empty text leaves nothing to mark, as when the input method clears its composition.
            if (!text.empty()) {
                // Positions count UTF-16 units, not bytes: "é" is two bytes of UTF-8 but moves the
                // end by one.
                e.mark_composition(document::Range{s, s + util::utf8::utf16_length(text)});
            }
            cx.notify();
            return 0;
        });
    }

    void unmark_text(vorn::Window&, vorn::App& app) override
    {
        answer(editor_, app, [](Editor& e, vorn::Context<Editor>& cx) {
            e.mark_composition(std::nullopt);
            cx.notify();
            return 0;
        });
    }

    std::optional<vorn::Bounds<vorn::Pixels>> bounds_for_range(vorn::Utf16Range range, vorn::Window&,
                                                               vorn::App& app) override
    {
        return answer(editor_, app, [&](Editor& e, vorn::Context<Editor>&) -> std::optional<vorn::Bounds<vorn::Pixels>> {
            if (!e.frame()) {
                return std::nullopt;
            }
            auto const start = e.frame()->caret_bounds(e.blocks(), range.start);
            if (!start) {
                return std::nullopt;
            }
            auto const end = e.frame()->caret_bounds(e.blocks(), range.end);
            // A range that ends on another row, or where no caret is found, collapses to zero
            // width at its start: from x 100 to x 160 on one row the width is 60, across rows it
            // is 0.
            float right = end && end->origin.y == start->origin.y ? end->origin.x.value : start->origin.x.value;
            right = std::max(right, start->origin.x.value);
            return vorn::Bounds<vorn::Pixels>{start->origin, {vorn::px(right - start->origin.x.value), start->size.height}};
        });
    }

    std::optional<std::size_t> character_index_for_point(vorn::Point<vorn::Pixels> point, vorn::Window&,
                                                         vorn::App& app) override
    {
        return answer(editor_, app, [&](Editor& e, vorn::Context<Editor>&) -> std::optional<std::size_t> {
            if (!e.frame()) {
                return std::nullopt;
            }
            return e.frame()->position_for_point(e.blocks(), point.x.value, point.y.value);
        });
    }

    bool accepts_text_input(vorn::Window&, vorn::App&) override { return true; }
    bool prefers_ime_for_printable_keys(vorn::Window&, vorn::App&) override { return true; }

private:
    // Weak, so that a handler the platform still holds does not keep the editor alive.
    vorn::WeakEntity<Editor> editor_;
};

}  // namespace

std::unique_ptr<vorn::InputHandler> input_handler(vorn::WeakEntity<Editor> editor)
{
    return std::make_unique<EditorInput>(std::move(editor));
}

}  // namespace editor
