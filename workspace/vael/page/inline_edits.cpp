// The companion's changes of the open page that the dispatcher makes during its call: clearing,
// formatting, replacing, and the editor's own operations. Each checks that the command names the
// open page, and where the command carries a revision, that the page is still as the companion
// saw it; then the save step gives the result.

#include <fmt/format.h>

#include "document/text.h"
#include "editor/agent/passages.h"
#include "editor/editor.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "workspace/vael/page/saving.h"
#include "workspace/vael/page/writing.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::vael::page {

namespace {

namespace run = api::vael::run;
namespace command = api::vael::command;
using actions::Carried;

// Carries out the companion's edits of the open page. Each command gets its page from
// vael_page_for, makes its change inside an editor update, and hands saving a request with one
// sentence for a saved page and one for a save that wasn't confirmed. Refusals, and outcomes that
// leave the document as it was, skip the save and return through ready_now as a finished task. The
// small helpers translate the command's enums into the editor's and document's own types.
vorn::Task<Carried> ready_now(Carried carried) { return vorn::Task<Carried>::ready(std::move(carried)); }

bool same_revision(Workspace const& workspace, std::string_view revision, vorn::App const& app)
{
    auto const document = workspace.vael_document(app);
    // Having no document counts as a changed page, so the callers refuse rather than edit.
    return document && document->revision == revision;
}

// The number tells the three headings apart; the other kinds pass 1.
editor::agent::format::BlockFormat block_of(command::TextBlock block)
{
    using B = editor::agent::format::BlockFormat;
    switch (block) {
    case command::TextBlock::paragraph:
        return {B::Kind::Paragraph, 1};
    case command::TextBlock::heading_1:
        return {B::Kind::Heading, 1};
    case command::TextBlock::heading_2:
        return {B::Kind::Heading, 2};
    case command::TextBlock::heading_3:
        return {B::Kind::Heading, 3};
    case command::TextBlock::quote:
        return {B::Kind::Quote, 1};
    case command::TextBlock::bullet_list:
        return {B::Kind::BulletList, 1};
    case command::TextBlock::numbered_list:
        return {B::Kind::OrderedList, 1};
    }
    // The switch has no default, so a compiler can warn when a new block is left out. A value
    // outside the enum becomes a plain paragraph.
    return {B::Kind::Paragraph, 1};
}

document::TextAlign align_of(command::TextAlignment align)
{
    switch (align) {
    case command::TextAlignment::left:
        return document::TextAlign::Left;
    case command::TextAlignment::center:
        return document::TextAlign::Center;
    case command::TextAlignment::right:
        return document::TextAlign::Right;
    case command::TextAlignment::justify:
        return document::TextAlign::Justify;
    }
    return document::TextAlign::Left;
}

editor::agent::passages::OccurrenceChoice choice_of(command::Occurrence const& occurrence)
{
    using C = command::Occurrence::Case;
    using O = editor::agent::passages::OccurrenceChoice;
    // Only a numbered occurrence reads occurrence.number. A kind outside the enum falls back to
    // unique, so it is never widened to all.
    switch (occurrence.kind) {
    case C::unique:
        return O::unique();
    case C::first:
        return O::first();
    case C::all:
        return O::all();
    case C::numbered:
        return O::nth(occurrence.number);
    }
    return O::unique();
}

}  // namespace

// Gives each mark once, in the order of first mention: italic followed by all gives italic, bold,
// underline, strike, highlight.
std::vector<document::Mark> marks_of(std::vector<command::TextMark> const& marks)
{
    std::vector<document::Mark> out;
    auto add = [&](document::Mark mark) {
        if (std::ranges::find(out, mark) == out.end()) {
            out.push_back(std::move(mark));
        }
    };
    for (auto mark : marks) {
        switch (mark) {
        case command::TextMark::bold:
            add(document::Mark::bold());
            break;
        case command::TextMark::italic:
            add(document::Mark::italic());
            break;
        case command::TextMark::underline:
            add(document::Mark::underline());
            break;
        case command::TextMark::strikethrough:
            add(document::Mark::strike());
            break;
        case command::TextMark::highlight:
            add(document::Mark::highlight());
            break;
        case command::TextMark::all:
            // "All" stands for these five marks and is spelled out here, so a mark added to the
            // cases above must be added to this list too. Going through add drops those already
            // named.
            for (auto each : {document::Mark::bold(), document::Mark::italic(), document::Mark::underline(), document::Mark::strike(),
                              document::Mark::highlight()}) {
                add(each);
            }
            break;
        }
    }
    return out;
}

editor::agent::format::PassageFormat passage_format(command::FormatText const& format)
{
    editor::agent::format::PassageFormat out;
    out.add = marks_of(format.add);
    out.remove = marks_of(format.remove);
    // Block and alignment are assigned only when the command names them. block_of and align_of
    // have no value for "unchanged", so calling them regardless would turn a request for bold
    // alone into one that also sets a paragraph style.
    if (format.block) {
        out.block = block_of(*format.block);
    }
    if (format.align) {
        out.alignment = align_of(*format.align);
    }
    return out;
}

vorn::Task<Carried> clear_page(run::Action const& action, command::ClearPage const& clear, Workspace& workspace, vorn::Window& window,
                               vorn::Context<Workspace>& cx)
{
    auto page = workspace.vael_page_for(clear.page_id, "Open the page before asking Vael to clear it.", window, cx);
    if (!page) {
        return ready_now(std::unexpected(std::move(page.error())));
    }
    // Compared before the editor is touched, so the refusal can truthfully say that nothing
    // changed.
    if (!same_revision(workspace, clear.revision, cx)) {
        return ready_now(std::unexpected(workspace.page_refusal(
            "The page changed after you asked Vael to clear it. Nothing changed.", "document_changed", window, cx)));
    }
    auto cleared = page->editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
        return e.clear_page(action.id.text, ec);
    });
    // The editor can refuse too. Its error becomes the command's refusal and no save is started.
    if (!cleared) {
        return ready_now(std::unexpected(workspace.agent_refusal(cleared.error(), window, cx)));
    }
    // The first member is a count of replacements; of the commands here only replace_text has one
    // to give.
    SaveRequest request{std::nullopt, "Cleared the page and saved it. You can use Undo to reverse it.",
                        "Cleared the page, but saving was not confirmed.", page->view};
    // The save gets a weak handle, so waiting for it doesn't keep the workspace alive.
    return saving(std::move(request), cx.weak_entity(), window, cx);
}

vorn::Task<Carried> format_text(run::Action const& action, command::FormatText const& format, Workspace& workspace,
                                vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto page = workspace.vael_page_for(format.page_id, "Open the page before asking Vael to format it.", window, cx);
    if (!page) {
        return ready_now(std::unexpected(std::move(page.error())));
    }
    std::vector<editor::agent::format::Passage> passages;
    for (std::size_t i = 0; i < format.passages.size(); ++i) {
        // Each passage travels with the position the command gives for the same index, so the two
        // must stay paired.
        passages.push_back({format.passages[i], format.position_of(i)});
    }
    auto formatted = page->editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
        return e.format_passages(action.id.text, passages, passage_format(format), ec);
    });
    if (!formatted) {
        return ready_now(std::unexpected(workspace.agent_refusal(formatted.error(), window, cx)));
    }
    // The count comes from the editor, not from the command's list: 1 reads "the passage", 3 reads
    // "3 passages". Both sentences of the save request share the phrase.
    auto const what = *formatted == 1 ? std::string("the passage") : fmt::format("{} passages", *formatted);
    SaveRequest request{std::nullopt, fmt::format("Formatted {} and saved the page. You can use Undo to reverse it.", what),
                        fmt::format("Formatted {}, but saving was not confirmed.", what), page->view};
    return saving(std::move(request), cx.weak_entity(), window, cx);
}

vorn::Task<Carried> replace_text(run::Action const& action, command::ReplaceText const& replace, Workspace& workspace,
                                 vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto page = workspace.vael_page_for(replace.page_id, "Open the page before asking Vael to replace text on it.", window, cx);
    if (!page) {
        return ready_now(std::unexpected(std::move(page.error())));
    }
    // The revision is optional here. The command names the text to find rather than offsets, so
    // without a revision it is applied to the page as it now stands.
    if (replace.revision && !same_revision(workspace, *replace.revision, cx)) {
        return ready_now(std::unexpected(workspace.page_refusal(
            "The page changed after Vael found the text. No edit was made; ask again to use the current text.", "document_changed",
            window, cx)));
    }
    auto replaced = page->editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
        return e.replace_passages(action.id.text, replace.find, replace.replacement, replace.match == command::TextMatching::whole_word,
                                  choice_of(replace.occurrence), ec);
    });
    if (!replaced) {
        return ready_now(std::unexpected(workspace.agent_refusal(replaced.error(), window, cx)));
    }
    // Built once for both outcomes, for example "3 occurrences of “sea” with “lake”".
    auto const what = fmt::format("{} {} of \u201c{}\u201d with \u201c{}\u201d", *replaced, *replaced == 1 ? "occurrence" : "occurrences",
                                  replace.find, replace.replacement);
    // Unlike the other commands, this one passes its count along with the sentences.
    SaveRequest request{*replaced, fmt::format("Replaced {} and saved the page. You can use Undo to reverse it.", what),
                        fmt::format("Replaced {}, but saving was not confirmed.", what), page->view};
    return saving(std::move(request), cx.weak_entity(), window, cx);
}

vorn::Task<Carried> editor_command(run::Action const& action, command::EditorCommand const& asked, Workspace& workspace,
                                   vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using Op = command::EditorOperation;
    constexpr std::string_view changed =
        "The page or selection changed after Vael observed it. No new edit was applied; ask Vael to use the current text.";
    constexpr std::string_view unsaved = "The edit is visible in your document, but saving was not confirmed.";
    auto page = workspace.vael_page_for(asked.page_id, "Open the requested page before asking Vael to edit it.", window, cx);
    if (!page) {
        return ready_now(std::unexpected(std::move(page.error())));
    }
    auto const& editor = page->editor.read(cx);
    auto const selection = editor.selection();
    // A selection made backwards has its head before its anchor. Anchor 12 and head 5 give from 5
    // and to 12, which can be compared with the command's ordered range.
    auto const from = std::min(selection.anchor, selection.head);
    auto const to = std::max(selection.anchor, selection.head);
    bool const selected = asked.from == from && asked.to == to;
    // The revision, the range and the selection must all hold before any operation runs. With a
    // content size of 40, a range of 5 to 41 is refused. Every operation but select, undo
    // included, must also name exactly the current selection; select is exempt because it is the
    // one that sets it.
    if (!same_revision(workspace, asked.revision, cx) || asked.from > asked.to || asked.to > editor.document().content_size() ||
        (asked.operation != Op::select && !selected)) {
        return ready_now(std::unexpected(workspace.page_refusal(changed, "document_changed", window, cx)));
    }
    switch (asked.operation) {
    case Op::select: {
        // The selection is made first, then scrolled into view, then the editor is focused.
        // Without a window input the focus step is skipped and the selection stands. The document
        // itself doesn't change, so nothing is saved.
        page->editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) { e.select_text(asked.from, asked.to, ec); });
        page->view.update(cx, [&](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& vc) {
            v.reveal_passage(asked.from, asked.to, vc);
        });
        if (auto* input = window.input()) {
            input->focus(page->editor.read(cx).focus_handle(), cx);
        }
        return ready_now(workspace.page_observed("Selected the requested text.", window, cx));
    }
    case Op::insert:
    case Op::replace: {
        // Insert and replace share the code below; an insert is a replacement of an empty range,
        // such as 5 to 5. A range with text in it is refused here, since the insert would
        // overwrite that text.
        if (asked.operation == Op::insert && asked.from != asked.to) {
            return ready_now(std::unexpected(workspace.page_refusal("Insert requires a cursor. Select Replace to change existing text.",
                                                                    "document_changed", window, cx)));
        }
        // Read before put_text, as afterwards the range no longer holds the old text, which the
        // record below needs.
        auto const former = document::text::text_between(editor.document(), asked.from, asked.to, "\n\n", "");
        auto put = page->editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
            return e.put_text(asked.from, asked.to, asked.text, ec);
        });
        if (!put) {
            return ready_now(std::unexpected(workspace.agent_refusal(put.error(), window, cx)));
        }
        // An error and a false differ: the error is a refusal, while false means the text was
        // already there, so nothing is recorded or saved.
        if (!*put) {
            return ready_now(workspace.page_observed("The requested text already matches the document; no change was made.", window, cx));
        }
        // Recorded once the edit is in the document and before the save starts, so an unconfirmed
        // save doesn't lose the record. If the former text couldn't be read, an empty string
        // stands in for it.
        record_vael_text(action, *page, asked.text, former ? *former : std::string(), workspace, cx);
        SaveRequest request{std::nullopt, "Applied the edit and saved the page. You can use Undo to reverse it.", std::string(unsaved),
                            page->view};
        return saving(std::move(request), cx.weak_entity(), window, cx);
    }
    case Op::undo: {
        bool const undone =
            page->editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) { return e.undo_latest(ec); });
        // Having nothing to undo is reported as an observation, not a refusal, and starts no save.
        if (!undone) {
            return ready_now(workspace.page_observed("There is no editor change to undo.", window, cx));
        }
        SaveRequest request{std::nullopt, "Undid the latest editor change and saved the page.", std::string(unsaved), page->view};
        return saving(std::move(request), cx.weak_entity(), window, cx);
    }
    case Op::rewrite:
    case Op::caret:
    case Op::page_draft:
    case Op::checks:
        break;
    }
    return ready_now(std::unexpected(actions::not_yet()));
}

}  // namespace workspace::vael::page
