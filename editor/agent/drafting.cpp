// The companion's writing: text written at once where it asks, and the live draft shown as typed
// while it composes.

#include <algorithm>

#include "editor/agent/changes.h"
#include "editor/agent/write.h"
#include "editor/commands/apply_text.h"
#include "editor/commands/text.h"
#include "editor/editor.h"
#include "editor/companion_surface.h"
#include "util/log.h"

namespace editor {

using agent::AgentError;
using agent::write::Spot;
using document::Position;

namespace {

// Builds the companion's text as one edit, or shows it first as a draft that leaves the document
// alone. `write_text` has `agent::written` find a spot and `written_at` build the steps for that
// kind of spot, then applies the edit and marks the fresh ink. `show_draft` gets its spots through
// `draft_place`, but just for the first placed chunk of a paragraph; later chunks append to the
// same part. The live draft sits in `companion_`, where `draft_settles_in` and `draft_head` read
// it.
std::unexpected<AgentError> unplaced() { return std::unexpected(AgentError::plain(AgentError::Kind::Unplaced)); }

// Builds the edit for one resolved spot without touching the page. A step that fails gives an
// error in place of the edit, so a half-built transaction is never handed back.
[[nodiscard]] std::expected<commands::Edit, AgentError> written_at(document::Document const& doc, Spot spot, std::string_view text)
{
    switch (spot.kind) {
    case Spot::Kind::BetweenBlocks: {
        auto edit = commands::proposal::insert_after_block(doc, spot.position, text);
        if (!edit) {
            return std::unexpected(agent::unplaced(edit.error()));
        }
        return std::move(*edit);
    }
    case Spot::Kind::BlankPage: {
        // The new paragraphs take the place of the blank ones: written after them, then everything
        // before them removed in the same change.
        std::size_t const old_size = doc.content_size();
        // Inserting at the old end leaves 0 to `old_size` covering just the old blocks, so the
        // next step can remove them by those same numbers.
        auto edit = commands::proposal::insert_after_block(doc, old_size, text);
        if (!edit) {
            return std::unexpected(agent::unplaced(edit.error()));
        }
        if (auto stepped = edit->transaction.step(document::Step::replace(0, old_size, {})); !stepped) {
            return std::unexpected(agent::unplaced(stepped.error()));
        }
        // The removal shifts what follows it down: with 4 positions of blank paragraphs gone, a
        // caret at 9 belongs at 5.
        edit->anchor -= old_size;
        edit->head -= old_size;
        return std::move(*edit);
    }
    case Spot::Kind::InText: break;
    }
    Position at = spot.position;
    std::optional<commands::Edit> spaced;
    // After a word a space goes in first, with the marks resolved at that place, and the text
    // follows it: a spot at 12 puts the space at 12 and the text at 13.
    if (agent::write::follows_word(doc, at)) {
        auto resolved = document::position::resolve(doc, at);
        if (!resolved) {
            return std::unexpected(agent::unplaced(document::ReplaceError::of(resolved.error())));
        }
        auto space = commands::insert_text(doc, at, at, " ", resolved->marks());
        if (!space) {
            return std::unexpected(agent::unplaced(space.error()));
        }
        spaced = std::move(*space);
        at += 1;
    }
    // `at` already counts the space, so the text has to be built on the document that holds it.
    document::Document const& base = spaced ? spaced->transaction.doc() : doc;
    auto edit = commands::proposal::replace_range(base, at, at, text);
    if (!edit) {
        return std::unexpected(agent::unplaced(edit.error()));
    }
    // No edit, even without an error, is a refusal here; `put_text` reports the same result as
    // false.
    if (!*edit) {
        return unplaced();
    }
    if (!spaced) {
        return std::move(**edit);
    }
    // These steps were built on the document with the space, so they can follow it unchanged in
    // that transaction, and both become one change. The anchor and head come from the later edit
    // because they are positions in the final document.
    for (document::Step const& step : (*edit)->transaction.steps()) {
        if (auto stepped = spaced->transaction.step(step); !stepped) {
            return std::unexpected(agent::unplaced(stepped.error()));
        }
    }
    spaced->anchor = (*edit)->anchor;
    spaced->head = (*edit)->head;
    return std::move(*spaced);
}

}  // namespace

namespace agent {

std::expected<commands::Edit, AgentError> written(document::Document const& doc, Position anchor, Position head,
                                                  write::Placement placement,
                                                  std::optional<std::string_view> anchor_passage, std::string_view text)
{
    if (text.empty()) {
        return std::unexpected(AgentError::plain(AgentError::Kind::Unplaced));
    }
    auto spot = write::spot(doc, anchor, head, placement, anchor_passage);
    if (!spot) {
        return std::unexpected(spot.error());
    }
    auto edit = written_at(doc, *spot, text);
    if (!edit) {
        return std::unexpected(edit.error());
    }
    // Overrides whatever the builders set, so that each kind of spot yields the same history kind
    // and no stored marks.
    edit->history_kind = commands::HistoryKind::Standalone;
    edit->stored_marks.reset();
    return edit;
}

}  // namespace agent

std::expected<void, AgentError> Editor::write_text(std::string_view key, agent::write::Placement placement,
                                                   std::optional<std::string_view> anchor, std::string_view text,
                                                   vorn::Context<Editor>& cx)
{
    // Comes before anything is built: it refuses while a proposal is open and otherwise ends the
    // live draft, which stays ended even if the edit below fails.
    if (auto ready = ready_for_agent_change(cx); !ready) {
        return std::unexpected(ready.error());
    }
    auto edit = agent::written(document_, selection().anchor, selection().head, placement, anchor, text);
    if (!edit) {
        return std::unexpected(edit.error());
    }
    // Read before the edit is moved away by the next line.
    std::vector<document::Range> inked = edit->transaction.changed_ranges();
    apply_agent_change(key, std::move(*edit), cx);
    mark_fresh_ink(std::move(inked), cx);
    return {};
}

// Turns a request into a range for a draft part, changing nothing. `placed` is looked at first,
// and once it fails `quoted` is not tried.
std::optional<agent::draft::DraftPlace> Editor::draft_place(agent::draft::PlaceRequest const& place) const
{
    using agent::draft::DraftPart;
    if (place.placed) {
        auto spot = agent::write::spot(document_, selection().anchor, selection().head, place.placed->placement,
                                       place.placed->anchor ? std::optional<std::string_view>(*place.placed->anchor)
                                                            : std::nullopt);
        if (!spot) {
            util::log::debug("editor::agent::draft", "the draft has no place: {}", spot.error().message());
            return std::nullopt;
        }
        switch (spot->kind) {
        case Spot::Kind::InText:
            return agent::draft::DraftPlace{spot->position, spot->position, DraftPart::Kind::InText,
                                            agent::write::follows_word(document_, spot->position) ? " " : ""};
        case Spot::Kind::BetweenBlocks:
            return agent::draft::DraftPlace{spot->position, spot->position, DraftPart::Kind::BetweenBlocks, ""};
        case Spot::Kind::BlankPage: return agent::draft::DraftPlace{0, 0, DraftPart::Kind::BetweenBlocks, ""};
        }
    }
    if (place.quoted) {
        auto const matches = agent::passages::find_passage(document_, place.quoted->passage);
        std::optional<agent::passages::PassageMatch> match;
        // With a start, a match has to begin exactly there; without one, the passage has to occur
        // exactly once. For matches at 5 and 40, no start gives no place, 40 gives the second
        // match and 41 gives none.
        if (place.quoted->start) {
            auto found = std::ranges::find_if(matches, [&](auto const& m) { return m.from == *place.quoted->start; });
            if (found != matches.end()) {
                match = *found;
            }
        } else if (matches.size() == 1) {
            match = matches.front();
        }
        if (!match) {
            return std::nullopt;
        }
        return agent::draft::DraftPlace{match->from, match->to, DraftPart::Kind::InText, ""};
    }
    return std::nullopt;
}

agent::draft::LiveDraft& Editor::draft_for(std::string_view id) { return companion_->draft_for(id); }

void Editor::show_draft(std::string_view id, std::uint32_t paragraph, std::string_view chunk,
                        agent::draft::PlaceRequest const& place, vorn::Context<Editor>& cx)
{
    vorn::Instant const now = cx->background_executor().now();
    agent::draft::LiveDraft& live = draft_for(id);
    auto part = std::ranges::find_if(live.parts, [&](auto const& p) { return p.paragraph == paragraph; });
    if (part == live.parts.end()) {
        // Without a place the chunk is dropped and no part is made, so the next chunk of this
        // paragraph tries again with the place it brings.
        auto const at = draft_place(place);
        if (!at) {
            return;
        }
        if (live.reveal) {
            reveal(blocks().nearest_text_position(at->from));
        }
        agent::draft::DraftPart fresh;
        fresh.arrivals.text = at->prefix;
        fresh.from = at->from;
        fresh.to = at->to;
        fresh.paragraph = paragraph;
        fresh.kind = at->kind;
        live.parts.push_back(std::move(fresh));
        // Adding a part can move the others in memory, so the iterator is taken afresh.
        part = live.parts.end() - 1;
    }
    part->arrivals.text.append(chunk);
    // Records the total length so far, not the chunk's own: a prefix of one space, then chunks of
    // 2 and 4 bytes, give 3 and 7. `typed` relies on this when it takes an arrival's length as the
    // amount to show.
    part->arrivals.times.push_back({now, part->arrivals.text.size()});
    cx.notify();
}

void Editor::clear_draft(vorn::Context<Editor>& cx)
{
    companion_->end_draft();
    cx.notify();
}

// How long until the last part settles; zero without a draft, without arrivals, or once that
// moment has passed.
vorn::Duration Editor::draft_settles_in(vorn::App const& app) const
{
    auto const& draft = companion_->draft();
    if (!draft) {
        return vorn::Duration::zero();
    }
    vorn::Instant const now = app.background_executor().now();
    std::optional<vorn::Instant> settles;
    for (auto const& part : draft->parts) {
        if (part.arrivals.times.empty()) {
            continue;
        }
        // The last arrival is the earliest a part can settle; with motion on, its last typing step
        // may come later. Parts settling at 300 and 500 ms, asked at 200 ms, leave 300 ms.
        vorn::Instant at = part.arrivals.times.back().at;
        if (!app.reduced_motion) {
            if (auto last = part.arrivals.type_until(std::nullopt).last_step) {
                at = std::max(at, *last);
            }
        }
        settles = settles ? std::max(*settles, at) : at;
    }
    return settles && *settles > now ? *settles - now : vorn::Duration::zero();
}

std::optional<agent::draft::Head> Editor::draft_head() const
{
    auto const& draft = companion_->draft();
    if (!draft || !frame()) {
        return std::nullopt;
    }
    frame::Frame const& drawn = *frame();
    std::optional<frame::DraftHead> head;
    for (frame::PlacedBlock const& block : drawn.placed) {
        if (!block.draft) {
            continue;
        }
        frame::DraftHead const& h = block.draft->head;
        // Several placed blocks can carry a draft head: the greater status wins, and between
        // equals the greater paragraph number, so paragraph 3 beats paragraph 2.
        if (!head || h.status > head->status || (h.status == head->status && h.paragraph > head->paragraph)) {
            head = h;
        }
    }
    if (head) {
        return agent::draft::Head{{vorn::px(head->x), vorn::px(head->y)},
                                  {{vorn::px(drawn.column.x), vorn::px(head->y)},
                                   {vorn::px(drawn.column.width), vorn::px(head->height)}},
                                  true};
    }
    // Reached when no drawn block carries a draft head; the caret then stands in, with `typing`
    // false.
    if (draft->cursor) {
        if (auto caret = drawn.caret_bounds(blocks(), *draft->cursor)) {
            return agent::draft::Head{caret->origin, *caret, false};
        }
    }
    return std::nullopt;
}

}  // namespace editor
