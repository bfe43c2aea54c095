// The companion's formatting of quoted passages: marks first, then the blocks holding them, all in
// one change that never toggles a format off.

#include <algorithm>

#include "editor/agent/changes.h"
#include "editor/agent/format.h"
#include "editor/commands/block_range.h"
#include "editor/commands/formatting.h"
#include "editor/commands/lists.h"
#include "editor/editor.h"
#include "util/log.h"

namespace editor {

using agent::AgentError;
using document::Position;
using Type = document::NodeKind::Type;

namespace agent::format::can_mark {

// Formats the passages quoted from the page and applies the result as a single change.
// format_passages checks that the editor is ready, formatted() places the passages and builds one
// transaction, and the editor applies it only when the document differs. Mark steps run first
// because they move no positions; block commands follow, from the end of the page backwards,
// because they can. A refusal on the way returns before the change is applied, so the page keeps
// its state. The walk here is the gate before each added mark, and one qualifying piece of inline
// content is enough to pass it.
bool visit(document::Node const& node, Position content_start, Position from, Position to, document::Mark const& mark)
{
    bool const inline_parent = node->is(Type::Paragraph) || node->is(Type::Heading);
    Position offset = content_start;
    for (document::Node const& child : node->children()) {
        Position const start = offset;
        Position const end = start + child->size();
        offset = end;
        // The range is half open and children come in document order. For 5..8, a child covering
        // 2..5 is skipped below, and one starting at 8 ends the walk.
        if (start >= to) {
            break;
        }
        if (end <= from) {
            continue;
        }
        if (child->is_text() || child->is(Type::HardBreak)) {
            // Content in code still passes when it already has a mark of this kind, which lets a
            // code mark be put on text that is code already.
            if (inline_parent &&
                (child->marks().find(mark.kind()) || !child->marks().find(document::MarkKind::Code))) {
                return true;
            }
        } else if (!child->is_leaf() && visit(child, start + 1, from, to, mark)) {
            // The recursion starts at start + 1 because a container's content begins after its
            // opening token.
            return true;
        }
    }
    return false;
}

}  // namespace agent::format::can_mark

namespace {

// Passages in the same or neighbouring top-level blocks, merged into one range. last_index is the
// top-level block where the passage merged last starts.
struct Run {
    Position from = 0;
    Position to = 0;
    std::size_t last_index = 0;
};

// Looks at one position only. Callers pass the start of their range, so the start decides for the
// whole range; a position that does not resolve counts as having no such ancestor.
bool has_ancestor(document::Document const& doc, Position position, Type type)
{
    auto resolved = document::position::resolve(doc, position);
    if (!resolved) {
        return false;
    }
    return std::ranges::any_of(resolved->levels(), [&](document::Level const& l) { return l.node->is(type); });
}

std::vector<commands::block_range::Touched> touched(document::Document const& doc, Position from, Position to)
{
    std::vector<commands::block_range::Touched> out;
    commands::block_range::collect_touched(doc.root(), 0, from, to, out);
    return out;
}

// Appends a block command's steps to the change; the range the edit leaves selected, or none when
// the command had nothing to do.
[[nodiscard]] std::expected<std::optional<document::Range>, AgentError> take(document::Transaction& transaction,
                                                               commands::MaybeEdit result)
{
    if (!result) {
        return std::unexpected(agent::unformattable(result.error()));
    }
    // An empty result means the command had nothing to do, which is not a refusal.
    if (!*result) {
        return std::nullopt;
    }
    // The command computed these steps from the transaction's current document, so they must be
    // replayed in order before other steps are added. If one fails, the earlier ones stay in the
    // transaction, and the caller has to abandon it.
    for (document::Step const& step : (*result)->transaction.steps()) {
        if (auto stepped = transaction.step(step); !stepped) {
            return std::unexpected(agent::unformattable(stepped.error()));
        }
    }
    // The head may lie before the anchor: anchor 12 and head 4 give the range 4..12.
    Position const a = (*result)->anchor;
    Position const h = (*result)->head;
    return document::Range{std::min(a, h), std::max(a, h)};
}

[[nodiscard]] std::expected<std::optional<document::Range>, AgentError> block_format(document::Transaction& transaction,
                                                                       agent::format::BlockFormat const& format,
                                                                       document::Range range)
{
    using agent::format::BlockFormat;
    using commands::formatting::TextblockKind;
    // A function rather than a stored reference, because each step taken gives the transaction a
    // new current document.
    auto const& doc = [&]() -> document::Document const& { return transaction.doc(); };
    switch (format.kind) {
    case BlockFormat::Kind::Paragraph: {
        // Out of the list, out of the quote, then a plain paragraph: each step works on what the
        // one before left.
        std::optional<document::Range> last;
        // Runs one command and moves range to what it left selected, so the next command gets
        // positions that fit the changed document. last stays empty if no command had work to do.
        auto step = [&](commands::MaybeEdit result) -> std::expected<void, AgentError> {
            auto made = take(transaction, std::move(result));
            if (!made) {
                return std::unexpected(made.error());
            }
            if (*made) {
                range = **made;
                last = **made;
            }
            return {};
        };
        if (has_ancestor(doc(), range.from, Type::ListItem)) {
            if (auto done = step(commands::lists::lift_list_items(doc(), range.from, range.to)); !done) {
                return std::unexpected(done.error());
            }
        }
        // The same command puts a quote on and takes it off, so without this check a paragraph
        // outside a quote would gain one.
        if (has_ancestor(doc(), range.from, Type::Blockquote)) {
            if (auto done = step(commands::formatting::toggle_quote(doc(), range.from, range.to)); !done) {
                return std::unexpected(done.error());
            }
        }
        // One touched block that is not a paragraph is enough to run the command; if all are
        // paragraphs already, it is skipped.
        if (std::ranges::any_of(touched(doc(), range.from, range.to),
                                [](auto const& t) { return !t.node->is(Type::Paragraph); })) {
            if (auto done = step(commands::formatting::toggle_textblock_kind(doc(), range.from, range.to,
                                                                             TextblockKind::Paragraph, 0));
                !done) {
                return std::unexpected(done.error());
            }
        }
        return last;
    }
    case BlockFormat::Kind::Heading:
        // The command toggles, so it must not run when all touched blocks are headings of this
        // level. With level 2 asked for, a level 2 and a level 3 heading together still run it. A
        // range touching no block passes the test too, and nothing is done.
        if (std::ranges::all_of(touched(doc(), range.from, range.to), [&](auto const& t) {
                return t.node->is(Type::Heading) && t.node->kind().level() == format.level;
            })) {
            return std::nullopt;
        }
        return take(transaction, commands::formatting::toggle_textblock_kind(doc(), range.from, range.to,
                                                                             TextblockKind::Heading, format.level));
    case BlockFormat::Kind::Quote:
        // An existing quote is left alone, since toggling here would take it off.
        if (has_ancestor(doc(), range.from, Type::Blockquote)) {
            return std::nullopt;
        }
        return take(transaction, commands::formatting::toggle_quote(doc(), range.from, range.to));
    case BlockFormat::Kind::BulletList:
    case BlockFormat::Kind::OrderedList: {
        bool const ordered = format.kind == BlockFormat::Kind::OrderedList;
        // An enclosing list of the wanted type at whatever depth counts as done. A list of the
        // other type does not, and goes on to the command.
        if (has_ancestor(doc(), range.from, ordered ? Type::OrderedList : Type::BulletList)) {
            return std::nullopt;
        }
        return take(transaction, commands::lists::toggle_list(doc(), range.from, range.to, ordered));
    }
    }
    return std::nullopt;
}

}  // namespace

namespace agent {

std::expected<Built, AgentError> formatted(document::Document const& doc, std::vector<format::Passage> const& quoted,
                                           format::PassageFormat const& request)
{
    // The passages are all placed in the unchanged document before the first step, so one that
    // cannot be placed refuses the whole request.
    std::vector<document::Range> ranges;
    for (auto const& passage : quoted) {
        auto match = passages::placed(doc, passage.text, passage.start);
        if (!match) {
            return std::unexpected(match.error());
        }
        ranges.push_back({match->from, match->to});
    }

    auto refuse = [] { return std::unexpected(AgentError::plain(AgentError::Kind::Unformattable)); };
    // Pages store headings of levels 1 to 6 only: another level would not survive saving.
    if (request.block && request.block->kind == format::BlockFormat::Kind::Heading &&
        (request.block->level < 1 || request.block->level > 6)) {
        return refuse();
    }
    document::Transaction transaction(doc);
    // Marks change no sizes, so the ranges found in the original document hold for every passage.
    // Steps are still built from the transaction's document, to see the marks set so far.
    for (document::Range const& r : ranges) {
        for (document::Mark const& mark : request.remove) {
            auto step = document::Step::remove_mark(transaction.doc(), r.from, r.to, mark);
            if (!step) {
                return std::unexpected(unformattable(document::ReplaceError::of(step.error())));
            }
            if (auto stepped = transaction.step(std::move(*step)); !stepped) {
                return std::unexpected(unformattable(stepped.error()));
            }
        }
        for (document::Mark const& mark : request.add) {
            // The address comes from the service: a link that could run script when opened is
            // refused, as pasted and typed addresses are.
            if (auto const* link = mark.as_link(); link && link->href && !document::is_allowed_link_uri(*link->href)) {
                util::log::warn("editor::agent", "Vael's formatting asked for a link that is not allowed: {}",
                                *link->href);
                return refuse();
            }
            // Checked against the marks put on so far, so the order of `add` matters. On plain
            // text, bold then code passes, but code then bold is refused, because the text is in
            // code by the time bold is checked.
            if (!format::can_mark::visit(transaction.doc().root(), 0, r.from, r.to, mark)) {
                return refuse();
            }
            auto step = document::Step::add_mark(transaction.doc(), r.from, r.to, mark);
            if (!step) {
                return std::unexpected(unformattable(document::ReplaceError::of(step.error())));
            }
            if (auto stepped = transaction.step(std::move(*step)); !stepped) {
                return std::unexpected(unformattable(stepped.error()));
            }
        }
    }

    if (request.block || request.alignment) {
        // Passages in one top-level block or in neighbouring ones are formatted as one range.
        std::vector<document::Range> ordered = ranges;
        // Merging compares each passage only with the latest run, so the passages must be in page
        // order, which the quoted order need not be.
        std::ranges::stable_sort(ordered, {}, &document::Range::from);
        std::vector<Run> runs;
        for (document::Range const& r : ordered) {
            // The original document serves here, since only mark steps have run and positions are
            // unchanged.
            auto resolved = document::position::resolve(doc, r.from);
            if (!resolved) {
                continue;
            }
            std::size_t const index = resolved->index(0);
            // Passages starting in top-level blocks 2, 3 and 5 give two runs, 2 to 3 and 5 alone,
            // because 5 is beyond 3 + 1.
            if (!runs.empty() && index <= runs.back().last_index + 1) {
                // A passage that starts later may end earlier: 10..40 followed by 15..20 must keep
                // 40.
                runs.back().to = std::max(runs.back().to, r.to);
                runs.back().last_index = index;
            } else {
                runs.push_back({r.from, r.to, index});
            }
        }
        // Last run first: block commands can change sizes, and a change further down leaves the
        // positions of the runs above it valid.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            document::Range range{run->from, run->to};
            if (request.block) {
                auto made = block_format(transaction, *request.block, range);
                if (!made) {
                    return std::unexpected(made.error());
                }
                if (*made) {
                    // Alignment must work on the range as the block command left it. When that had
                    // nothing to do, the run's own range still fits.
                    range = **made;
                }
            }
            if (request.alignment) {
                auto made = take(transaction, commands::formatting::set_alignment(transaction.doc(), range.from,
                                                                                  range.to, *request.alignment));
                if (!made) {
                    return std::unexpected(made.error());
                }
            }
        }
    }

    // The count is of passages quoted, not of steps made, so it is the same when some already had
    // the formatting.
    return Built{std::move(transaction), quoted.size()};
}

}  // namespace agent

std::expected<std::size_t, AgentError> Editor::format_passages(std::string_view key,
                                                               std::vector<agent::format::Passage> const& passages,
                                                               agent::format::PassageFormat const& format,
                                                               vorn::Context<Editor>& cx)
{
    if (auto ready = ready_for_agent_change(cx); !ready) {
        return std::unexpected(ready.error());
    }
    auto built = agent::formatted(document_, passages, format);
    if (!built) {
        return std::unexpected(built.error());
    }
    document::Transaction& transaction = built->transaction;
    document::Node const& result = transaction.doc().root();
    // A request the page already satisfies, such as bold on bold text, is reported as done without
    // applying a change.
    if (result.same(document_.root()) || result == document_.root()) {
        return passages.size();
    }
    // Both ends of the selection are mapped before the transaction is moved into the edit below.
    Position const anchor = transaction.map(selection().anchor, true);
    Position const head = transaction.map(selection().head, true);
    apply_agent_change(key,
                       commands::Edit{std::move(transaction), std::nullopt, anchor, head, commands::HistoryKind::Standalone},
                       cx);
    return passages.size();
}

}  // namespace editor
