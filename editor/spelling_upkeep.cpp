// Checking the page's spelling in the background, and correcting and learning words.

#include <algorithm>

#include "document/utf16.h"
#include "editor/editor.h"
#include "editor/spellcheck.h"
#include "editor/viewport.h"
#include "util/log.h"

namespace editor {

namespace {

// Checks spelling in passes that wait for a pause in the asks, then send blocks to the background
// executor in batches. `check_spelling_soon` starts or postpones a pass; `check_task` sleeps until
// `spelling_wait` lets it go, takes its list from `unchecked_blocks` and gives the answers to
// `take_misspellings`. Correcting and learning both start from `selected_misspelling`, so they act
// only on a selection that covers a flagged word exactly. The passes share `spell_check_` and the
// blocks' `spelling`, which the tasks reach only through `update` on the weak editor handle.
constexpr std::chrono::milliseconds check_after{300};

// Plain strings cross to the background job: the shared strings of the blocks stay on the main
// thread.
struct Answer {
    std::size_t block = 0;
    // The checked text travels back with the answer, so that `take_misspellings` can compare it
    // with what the block holds by then.
    std::string text;
    std::expected<std::vector<spelling::Range>, spelling::SpellingError> ranges;
};

}  // namespace

std::vector<spellcheck::Work> Editor::unchecked_blocks() const
{
    std::vector<spellcheck::Work> work;
    for (std::size_t i = 0; i < blocks().size(); ++i) {
        blocks::Block const& block = blocks()[i];
        if (block.spelling.state != spellcheck::Misspellings::State::Checked && !block.text.empty()) {
            work.push_back({i, block.text});
        }
    }
    // Nearest to the view's anchor block first, so the part being read is answered earliest. With
    // the anchor at 5, blocks 3 to 7 come out as 5, 4, 6, 3, 7: the stable sort keeps the upper
    // block first on a tie. The two-way subtraction keeps the unsigned difference from wrapping.
    std::size_t const top = viewport_->anchor().block;
    auto distance = [top](spellcheck::Work const& w) { return w.block > top ? w.block - top : top - w.block; };
    std::ranges::stable_sort(work, {}, distance);
    return work;
}

namespace {

vorn::Task<std::vector<Answer>> check_batch(spelling::Spelling spelling,
                                            std::vector<std::pair<std::size_t, std::string>> batch)
{
    std::vector<Answer> out;
    out.reserve(batch.size());
    for (auto const& [block, text] : batch) {
        out.push_back({block, text, spelling.misspellings(text)});
    }
    co_return out;
}

vorn::Task<std::expected<void, spelling::SpellingError>> learn_job(spelling::Spelling spelling, std::string word)
{
    co_return spelling.learn(word);
}

vorn::Task<void> check_task(spelling::Spelling spelling, vorn::WeakEntity<Editor> self, vorn::AsyncApp cx)
{
    std::vector<spellcheck::Work> work;
    for (std::optional<vorn::Duration> wait = check_after; wait;) {
        co_await cx.background_executor().timer(*wait);
        bool const alive = !!self.update(cx, [&](Editor& editor, vorn::Context<Editor>& cx) {
            wait = editor.spelling_wait(cx->background_executor().now());
            // The pass takes the checker in force once it is due, as a task of the last change
            // would have.
            auto const* checker = cx->try_global<spellcheck::SpellChecker>();
            // Without a checker the list stays empty and the pass ends without checking anything.
            if (!wait && checker) {
                spelling = checker->spelling;
                work = editor.unchecked_blocks();
            }
        });
        if (!alive) {
            co_return;
        }
    }
    // Seventy blocks go as 32, 32 and 6. Each batch is stored and notified before the next is
    // sent, so marks can appear while later blocks still wait.
    for (std::size_t at = 0; at < work.size(); at += spellcheck::batch_size) {
        std::vector<std::pair<std::size_t, std::string>> batch;
        for (std::size_t i = at; i < std::min(work.size(), at + spellcheck::batch_size); ++i) {
            batch.emplace_back(work[i].block, std::string(work[i].text.view()));
        }
        std::vector<Answer> answers =
            co_await cx.background_executor().spawn(check_batch(spelling, std::move(batch)));
        bool stopped = false;
        bool const alive = !!self.update(cx, [&](Editor& editor, vorn::Context<Editor>& cx) {
            for (Answer const& answer : answers) {
                // `Stopped` ends the whole pass, and the blocks not yet answered keep their state;
                // any other error skips just its own block.
                if (!answer.ranges && answer.ranges.error() == spelling::SpellingError::Stopped) {
                    util::log::warn("editor::spellcheck", "spelling is no longer checked: {}",
                                    spelling::message(answer.ranges.error()));
                    stopped = true;
                    return;
                }
                // A check that failed leaves the block as it was, so a later check sends it
                // again rather than showing it as free of mistakes.
                if (!answer.ranges) {
                    util::log::warn("editor::spellcheck", "a block's spelling could not be checked: {}",
                                    spelling::message(answer.ranges.error()));
                    continue;
                }
                std::vector<TextRange> ranges;
                ranges.reserve(answer.ranges->size());
                for (spelling::Range const& r : *answer.ranges) {
                    ranges.push_back({TextIndex{r.start}, TextIndex{r.end}});
                }
                editor.take_misspellings(answer.block, answer.text, std::move(ranges));
            }
            cx.notify();
        });
        if (!alive || stopped) {
            co_return;
        }
    }
}

}  // namespace

void Editor::check_spelling_soon(vorn::Context<Editor>& cx)
{
    auto const* checker = cx->try_global<spellcheck::SpellChecker>();
    if (!checker) {
        return;
    }
    // Each ask moves the due time to 300 ms from now. While a pass still waits, that is all it
    // does: the sleeping task finds the later time when it wakes, and no second timer starts.
    vorn::Instant const due = cx->background_executor().now() + check_after;
    if (spell_check_ && spell_check_->waiting) {
        spell_check_->due = due;
        return;
    }
    // The record must exist before its task is stored in it and asks `spelling_wait`. `due` and
    // `wakes` start equal, so the first wake counts as on time unless another ask moved `due`.
    spell_check_.emplace(SpellCheck{vorn::Task<void>(), due, due, true});
    // The coroutine takes its handle as a parameter: a lambda's captures would go with the
    // closure once `spawn` returns.
    spell_check_->task = cx.spawn([spelling = checker->spelling](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) {
        return check_task(spelling, std::move(self), std::move(cx));
    });
}

std::optional<vorn::Duration> Editor::spelling_wait(vorn::Instant now)
{
    // A timer may wake a hair early, which is no reason to sleep again: only a due moved since
    // the sleep began is waited for.
    if (spell_check_->due > spell_check_->wakes) {
        spell_check_->wakes = spell_check_->due;
        return spell_check_->due > now ? spell_check_->due - now : vorn::Duration::zero();
    }
    spell_check_->waiting = false;
    return std::nullopt;
}

bool Editor::take_misspellings(std::size_t block, std::string_view text, std::vector<TextRange> ranges)
{
    // The page may have changed since the list was made, so an index can be gone or hold another
    // block. The answer counts only for identical text; otherwise the block keeps its state.
    if (block >= blocks().size() || blocks()[block].text.view() != text) {
        return false;
    }
    blocks_.blocks[block].spelling = {spellcheck::Misspellings::State::Checked, std::move(ranges)};
    return true;
}

std::optional<std::string> Editor::selected_misspelling() const
{
    if (blocks().empty()) {
        return std::nullopt;
    }
    // Ordering the ends makes a backward selection work like a forward one.
    document::Position const s = std::min(selection().anchor, selection().head);
    document::Position const e = std::max(selection().anchor, selection().head);
    auto const index = blocks().holding(s);
    if (!index) {
        return std::nullopt;
    }
    blocks::Block const& block = blocks()[*index];
    std::string_view const text = block.text;
    // Positions count UTF-16 units while the ranges count bytes: in "Café teh" the last word is
    // units 5 to 8 but bytes 6 to 9.
    auto const start = document::utf16::to_utf8(text, s - block.start);
    auto const end = e >= block.start ? document::utf16::to_utf8(text, e - block.start) : std::nullopt;
    if (!start || !end || block.spelling.state == spellcheck::Misspellings::State::Unchecked) {
        return std::nullopt;
    }
    TextRange const wanted{TextIndex{*start}, TextIndex{*end}};
    // Only an exact match counts, so a caret inside the word or a selection of part of it gives
    // nothing. Outdated ranges still qualify, since their word is unchanged.
    if (std::ranges::find(block.spelling.ranges, wanted) == block.spelling.ranges.end()) {
        return std::nullopt;
    }
    return std::string(text.substr(*start, *end - *start));
}

void Editor::correct_spelling(std::string_view replacement, vorn::Window& window, vorn::Context<Editor>& cx)
{
    // Looked up afresh, so that a replacement is not written over a selection that no longer
    // covers a flagged word.
    if (!selected_misspelling()) {
        return;
    }
    insert(selection().anchor, selection().head, replacement, window, cx);
}

void Editor::forget_misspelling(std::string_view word)
{
    for (blocks::Block& block : blocks_.blocks) {
        if (block.spelling.state == spellcheck::Misspellings::State::Unchecked) {
            continue;
        }
        std::string_view const text = block.text;
        // Compares bytes, so learning "teh" leaves "Teh" marked. The bounds are tested first
        // because `substr` throws when the start lies past the end of the text. The block's state
        // stays as it was, so nothing is checked again.
        std::erase_if(block.spelling.ranges, [&](TextRange r) {
            return r.start <= r.end && r.end.value <= text.size() &&
                   text.substr(r.start.value, r.end.value - r.start.value) == word;
        });
    }
}

namespace {

vorn::Task<void> learn_task(spelling::Spelling spelling, std::string word, vorn::WeakEntity<Editor> self,
                            vorn::AsyncApp cx)
{
    // The job gets a copy of the word, which is needed again below to clear its marks. If learning
    // fails, the marks stay.
    auto learned = co_await cx.background_executor().spawn(learn_job(spelling, word));
    if (!learned) {
        util::log::warn("editor::spellcheck", "a word could not be learned: {}", spelling::message(learned.error()));
        co_return;
    }
    bool const alive = !!self.update(cx, [&](Editor& editor, vorn::Context<Editor>& cx) {
        editor.forget_misspelling(word);
        cx.notify();
    });
    if (!alive) {
        util::log::debug("editor::spellcheck", "the editor closed while a word was learned");
    }
}

}  // namespace

void Editor::learn_spelling(vorn::Context<Editor>& cx)
{
    auto word = selected_misspelling();
    // A null checker stands for both cases, no flagged word selected and no checker running, so
    // `word` holds a value past the return.
    auto const* checker = word ? cx->try_global<spellcheck::SpellChecker>() : nullptr;
    if (!checker) {
        return;
    }
    // Detached, unlike the checking pass: no handle is kept in the editor, and the task copes with
    // the editor closing first.
    cx.spawn([spelling = checker->spelling, word = std::move(*word)](vorn::WeakEntity<Editor> self, vorn::AsyncApp cx) {
          return learn_task(spelling, word, std::move(self), std::move(cx));
      })
        .detach();
}


}  // namespace editor
